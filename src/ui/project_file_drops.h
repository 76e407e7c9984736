#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace larkspan::ui {

class ProjectSession;

// A project file dropped anywhere on a window opens in its session: on any of its controls,
// the preview included, which would otherwise navigate to what is dropped on it. Other drops on
// the preview are refused; elsewhere they go where they would have gone.
class ProjectFileDrops : public QObject {
    Q_OBJECT

public:
    // Watches every drop of the application meant for window's controls.
    ProjectFileDrops(QWidget* window, QWidget* preview, ProjectSession* session);

    // The one local file dropped, or "" when the drop holds anything else.
    static QString droppedFile(const QMimeData* data);
    // Opens path once the drop has ended, so that a question box does not run inside it.
    void openAfterDrop(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the event was taken.
    bool takeDrop(QWidget* target, QEvent* event);

    QWidget* window_;
    QWidget* preview_;
    ProjectSession* session_;
};

} // namespace larkspan::ui
