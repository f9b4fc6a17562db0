#pragma once
// Files and folders dropped anywhere on a window, its text boxes included: a local path is taken
// whole by the window instead of being typed into the box under the mouse.

#include <functional>

#include <QObject>
#include <QString>

class QWidget;

namespace brv::ui {

/// Hands the first local path dropped on window (or any widget in it) to take.
class TDropTarget : public QObject
{
    Q_OBJECT

public:
    TDropTarget(QWidget* window, std::function<void(const QString&)> take);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FWindow;
    std::function<void(const QString&)> FTake;
};

} // namespace brv::ui
