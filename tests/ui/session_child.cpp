// A window in a process of its own, for tests that need another Larkspan process: it opens the
// project named on the command line (or starts untitled), types the second argument, if any,
// into the horizontal template's class field as the user would, says "ready" on standard
// output once the edit is made, and runs until it is killed. Each line then read from standard
// input, "TEMPLATE FIELD TEXT", is typed into that field over what it holds, key by key, and
// answered with "typed N" (N counting the lines).

#include "ui/main_window.h"
#include "ui/project_session.h"
#include "ui/template_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Types text into the field as the user would: all of it selected, then one key per character.
bool typeInto(larkspan::ui::MainWindow& window, const QString& templateId, const QString& name,
              const QString& text) {
    larkspan::ui::TemplatePage* page = window.templatePage(templateId.toStdString());
    if (page == nullptr) {
        return false;
    }
    window.showPage(page);
    auto* field = qobject_cast<QLineEdit*>(page->fieldControl(name.toStdString()));
    if (field == nullptr) {
        return false;
    }
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    larkspan::ui::MainWindow window;
    window.show();
    window.session()->start(arguments.value(1));
    if (const QString typed = arguments.value(2); !typed.isEmpty()) {
        if (!typeInto(window, QStringLiteral("horizontal"), QStringLiteral("className"), typed)) {
            return 2;
        }
    }
    std::puts("ready");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    int lines = 0;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() != 3 || !typeInto(window, parts[0], parts[1], parts[2])) {
                std::exit(3);
            }
            std::printf("typed %d\n", ++lines);
            std::fflush(stdout);
        }
    });
    return app.exec();
}
