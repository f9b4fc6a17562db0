#pragma once
// The main window's status bar: two sunken panels, the first 150 pixels wide, the second taking
// the rest. Panel 0 is either a text panel or owner-drawn; when owner-drawn, its drawing handler
// paints it (the run's progress bar).
//
// Rectangles handed to the drawing follow the rule of the progress drawing: the right and bottom
// edges lie outside (a panel of width w covers x = left .. left + w - 1).

#include <array>
#include <functional>

#include <QFrame>
#include <QStatusBar>

class QPainter;

namespace brv::ui {

/// One panel of the status bar: a text, or a picture painted by the bar's drawing handler.
class TStatusPanel : public QFrame
{
    Q_OBJECT

public:
    using TDrawHandler = std::function<void(QPainter&, int, const QRect&)>;

    TStatusPanel(int index, QWidget* parent);

    void SetText(const QString& text);
    QString Text() const { return FText; }
    void SetOwnerDraw(bool ownerDraw);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetDrawHandler(TDrawHandler handler) { FDrawHandler = std::move(handler); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FIndex;
    QString FText;
    bool FOwnerDraw = false;
    TDrawHandler FDrawHandler;
};

/// The status bar with its two panels.
class TStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int FirstPanelWidth = 150;

    explicit TStatusBar(QWidget* parent = nullptr);

    TStatusPanel* Panel(int index) const { return FPanels.at(static_cast<std::size_t>(index)); }
    /// Sets the handler that paints an owner-drawn panel: (painter, panel index, rectangle).
    void SetDrawHandler(const TStatusPanel::TDrawHandler& handler);
    /// Paints the panels now, without waiting for the event loop.
    void RepaintNow();

private:
    std::array<TStatusPanel*, 2> FPanels{};
};

/// The progress drawing of a panel: a bar from the left edge for fileIndex of fileCount files,
/// with "fileIndex/fileCount" centred on the panel, in highlight colours over the bar and in
/// normal colours over the rest. Draws nothing while fileCount is 0.
void DrawProgressPanel(
    QPainter& painter, const QRect& rect, int fileIndex, int fileCount, const QPalette& palette);

} // namespace brv::ui
