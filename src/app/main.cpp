#include "app/startup.h"
#include "ui/tform1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (!larkspan::app::PrepareEnvironment()) {
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Larkspan"));
    TForm1 form;
    form.show();
    return app.exec();
}
