#include "app/startup.h"
#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (!larkspan::app::PrepareEnvironment()) {
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Larkspan"));
    larkspan::ui::MainWindow window;
    window.show();
    return app.exec();
}
