/*
 * Filters the whole application's events for drags and drops aimed at one window and passes each
 * to takeDrop(). That either accepts a single local file, refuses what the preview must not get,
 * or leaves the event to its widget. Only the final drop opens the file, from a fresh turn of the
 * event loop.
 */
#include "ui/project_file_drops.h"

#include "ui/project_session.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace larkspan::ui {

ProjectFileDrops::ProjectFileDrops(QWidget* window, QWidget* preview, ProjectSession* session)
    : QObject(window), window_(window), preview_(preview), session_(session) {
    qApp->installEventFilter(this);
}

QString ProjectFileDrops::droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().constFirst().isLocalFile()) {
        return {};
    }
    return data->urls().constFirst().toLocalFile();
}

void ProjectFileDrops::openAfterDrop(const QString& path) {
    // With session_ as the context object, the pending call is dropped if the session is destroyed
    // first.
    QTimer::singleShot(0, session_, [this, path] { session_->openFile(path); });
}

bool ProjectFileDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target != nullptr && target->window() == window_ && takeDrop(target, event)) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ProjectFileDrops::takeDrop(QWidget* target, QEvent* event) {
    // Drag-enter and drag-move events derive from QDropEvent, so one cast serves all three types
    // let through by eventFilter().
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = droppedFile(drop->mimeData());
    if (path.isEmpty()) {
        // The preview would navigate to any other dropped address.
        if ((target == preview_ || preview_->isAncestorOf(target)) && drop->mimeData()->hasUrls()) {
            drop->ignore();
            return true;
        }
        return false;
    }
    // Copy, not move: after a move the source program may delete its file.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        openAfterDrop(path);
    }
    return true;
}

} // namespace larkspan::ui
