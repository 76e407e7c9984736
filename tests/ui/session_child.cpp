// A window in a process of its own, for tests that need another Larkspan process: it opens the
// project named on the command line (or starts untitled), types the second argument, if any,
// into the horizontal template's class field as the user would, says "ready" on standard
// output once the edit is made, and runs until it is killed.

#include "ui/main_window.h"
#include "ui/project_session.h"
#include "ui/template_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    larkspan::ui::MainWindow window;
    window.show();
    window.session()->start(arguments.value(1));
    if (const QString typed = arguments.value(2); !typed.isEmpty()) {
        larkspan::ui::TemplatePage* page = window.templatePage("horizontal");
        window.showPage(page);
        auto* field = qobject_cast<QLineEdit*>(page->fieldControl("className"));
        if (field == nullptr) {
            return 2;
        }
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
