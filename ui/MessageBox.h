#pragma once
// The program's one way to show a message box. Tests preset the answer of the next box; a preset
// box is not shown, only recorded, so a test can read what the user would have seen.

#include <QString>

class QWidget;

namespace brv::ui {

/// The kind of box: its icon and its buttons.
enum class TMessageKind
{
    Warning,  // warning icon, OK only
    Question, // question icon, Yes and No
};

/// The button that closed a box.
enum class TMessageAnswer
{
    None, // no preset answer is pending
    Ok,
    Yes,
    No,
};

/// What a box showed, as the last call recorded it.
struct TShownMessage
{
    TMessageKind Kind = TMessageKind::Warning;
    QString Caption;
    QString Text;
};

class TMessageBox
{
public:
    /// A modal warning with the caption and text, OK only.
    static void Warning(QWidget* parent, const QString& caption, const QString& text);

    /// A modal question with Yes and No; Yes is the default button.
    static TMessageAnswer Question(QWidget* parent, const QString& caption, const QString& text);

    /// The next box returns this answer at once instead of being shown.
    static void SetNextAnswer(TMessageAnswer answer);

    /// The last box asked for, shown or answered by a preset.
    static const TShownMessage& LastShown();

    /// How many boxes were asked for since the process started.
    static int ShownCount();

private:
    static TMessageAnswer Show(QWidget* parent, const TShownMessage& message);
};

} // namespace brv::ui
