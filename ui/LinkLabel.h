#pragma once
// A text that behaves as a link: hand cursor, underlined text in its link colour, purple while the
// left button is held on it, the link colour again when the button is released, and a click
// signal. Other buttons change nothing.

#include <QColor>
#include <QLabel>

namespace brv::ui {

/// Navy, the colour of the program's links.
inline constexpr QRgb NavyLinkColor = qRgb(0, 0, 128);
/// Blue, the link colour of the help-error dialog.
inline constexpr QRgb BlueLinkColor = qRgb(0, 0, 255);
/// Purple, a link while the left button is held on it.
inline constexpr QRgb PressedLinkColor = qRgb(128, 0, 128);

class TLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLinkLabel(const QString& text = QString(), QWidget* parent = nullptr);

    /// The colour the link returns to on release (navy unless set).
    void SetLinkColor(QColor color);
    QColor LinkColor() const { return FLinkColor; }

    /// The colour the text is drawn in now.
    QColor FontColor() const;
    void SetFontColor(QColor color);

signals:
    /// The left button was pressed and released over the link.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor FLinkColor;
    bool FPressed = false;
};

} // namespace brv::ui
