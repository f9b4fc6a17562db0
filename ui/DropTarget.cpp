/*
 * Turns drops on one window into a call with a local path. An application-wide event filter sees
 * drag and drop events meant for any widget of that window, picks the first local file URL and
 * answers the event itself, so the widget under the mouse never handles it. Drops that carry no
 * local path pass through unchanged.
 */
#include "ui/DropTarget.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace brv::ui {

namespace {

// Empty when nothing local was dropped; non-local URLs ahead of a local one are skipped.
QString DroppedPath(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return QDir::toNativeSeparators(url.toLocalFile());
        }
    }
    return {};
}

} // namespace

TDropTarget::TDropTarget(QWidget* window, std::function<void(const QString&)> take)
    : QObject(window)
    , FWindow(window)
    , FTake(std::move(take))
{
    window->setAcceptDrops(true);
    // Seen before the widget under the mouse, which could be a text box that takes drops itself.
    qApp->installEventFilter(this);
}

bool TDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != FWindow) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DroppedPath(drop->mimeData());
    if (path.isEmpty()) {
        return false;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move are accepted only so that the copy cursor shows; the path is handed over on
    // the drop alone.
    if (type == QEvent::Drop) {
        FTake(path);
    }
    return true;
}

} // namespace brv::ui
