#pragma once
// A one-line label whose first run of blanks is drawn at least a given width wide, so that
// another control can lie over the blanks without covering a word, whatever the width of a
// blank in the font at hand. The text itself stays as it was given.

#include <QLabel>

namespace brv::ui {

class TGapLabel : public QLabel
{
public:
    explicit TGapLabel(const QString& text, QWidget* parent = nullptr);

    /// Draws the run of blanks at least width pixels wide.
    void SetGapWidth(int width);
    /// Where the run of blanks lies, in the label's coordinates.
    QRect GapRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Extra() const;

    qsizetype FGapStart = 0;
    qsizetype FGapLength = 0;
    int FGapWidth = 0;
};

} // namespace brv::ui
