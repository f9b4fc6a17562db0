#pragma once
// Controls drawn in the desktop's look where Qt places things otherwise: Qt puts a group box's
// title inside the frame, these boxes carry a control of their own across the frame line.

#include <QGroupBox>
#include <QPointer>

namespace brv::ui {

/// A caption-less group box whose title is a control of its own (a radio button, say): the control
/// lies across the frame's top edge, 8 pixels from the left, and the frame line is cleared from
/// 2 pixels before to 2 pixels after it. The box's layout starts below the control.
class TXPGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TXPGroupBox(QWidget* parent = nullptr);

    /// Makes control, which becomes a child of the box, its title.
    void SetCaptionControl(QWidget* control);
    QWidget* CaptionControl() const { return FCaptionControl; }

    /// Where the frame's top edge lies: half the title's height less one pixel.
    int FrameTop() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PlaceCaption();

    QPointer<QWidget> FCaptionControl;
};

} // namespace brv::ui
