/*
 * Every warning and question goes through Show, which records the box and counts it before
 * deciding whether to show it. A preset from SetNextAnswer answers one box and is then cleared, so
 * the next box is shown again. LastShown and ShownCount read this file-scope state, which all
 * windows share.
 */
#include "ui/MessageBox.h"

#include <QMessageBox>

namespace brv::ui {

namespace {

TMessageAnswer NextAnswer = TMessageAnswer::None;
TShownMessage LastMessage;
int MessageCount = 0;

} // namespace

void TMessageBox::Warning(QWidget* parent, const QString& caption, const QString& text)
{
    Show(parent, {TMessageKind::Warning, caption, text});
}

TMessageAnswer TMessageBox::Question(QWidget* parent, const QString& caption, const QString& text)
{
    return Show(parent, {TMessageKind::Question, caption, text});
}

void TMessageBox::SetNextAnswer(TMessageAnswer answer)
{
    NextAnswer = answer;
}

const TShownMessage& TMessageBox::LastShown()
{
    return LastMessage;
}

int TMessageBox::ShownCount()
{
    return MessageCount;
}

TMessageAnswer TMessageBox::Show(QWidget* parent, const TShownMessage& message)
{
    LastMessage = message;
    ++MessageCount;
    // A preset answer takes the place of the dialog, even for a warning, whose OK is then never
    // shown.
    if (NextAnswer != TMessageAnswer::None) {
        const TMessageAnswer answer = NextAnswer;
        NextAnswer = TMessageAnswer::None;
        return answer;
    }
    // Texts may hold CR bytes as line breaks; the box shows them as breaks.
    QString text = message.Text;
    // Example: the text "a\rb" is shown as two lines, "a" and "b".
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (message.Kind == TMessageKind::Warning) {
        QMessageBox::warning(parent, message.Caption, text, QMessageBox::Ok);
        return TMessageAnswer::Ok;
    }
    const QMessageBox::StandardButton button = QMessageBox::question(
        parent, message.Caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return button == QMessageBox::No ? TMessageAnswer::No : TMessageAnswer::Yes;
}

} // namespace brv::ui
