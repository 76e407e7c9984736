#include "app/help_and_version.h"
#include "app/preview_drawn_probe.h"
#include "app/preview_self_check.h"
#include "app/startup.h"
#include "ui/main_window.h"
#include "ui/project_session.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <optional>

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = larkspan::app::AnswerHelpOrVersion(argc, argv)) {
        return *status;
    }
    if (!larkspan::app::PrepareEnvironment()) {
        return 1;
    }
    const bool selfCheck = larkspan::app::AsksForPreviewSelfCheck(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Larkspan"));
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("org.larkspan.Larkspan"));
    larkspan::ui::MainWindow window;
    if (larkspan::app::AsksToQuitWhenPreviewDrawn(argc, argv)) {
        auto* probe = new larkspan::app::PreviewDrawnProbe(window.preview(), true);
        QObject::connect(&window, &larkspan::ui::MainWindow::previewShown, probe,
                         &larkspan::app::PreviewDrawnProbe::pageShown);
    }
    window.show();
    if (selfCheck) {
        return larkspan::app::RunPreviewSelfCheck(window);
    }
    // The first argument that is no option names a project to open; Qt took its own options.
    // Without one, work kept from a session that ended without closing is offered back.
    const QStringList arguments = QApplication::arguments();
    QString project;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(QLatin1Char('-'))) {
            project = arguments[i];
            break;
        }
    }
    window.session()->start(project);
    return app.exec();
}
