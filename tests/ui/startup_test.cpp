// The application's preparations before its window exists: the preview's sandbox as root, and
// the refusal to start without a display.

#include "app/startup.h"

#include <QTest>
#include <unistd.h>

// Checks how PrepareEnvironment() reads the process environment and changes it before the
// application starts. init() runs ahead of each test and each data row and clears the display,
// platform and sandbox variables, so nothing from the shell or an earlier row decides a result.
// QTEST_APPLESS_MAIN creates no application object, so the preparations run at the stage they are
// meant for.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void turnsSandboxOffAsRoot();
    void keepsASandboxSettingGiven();
    void displayDecidesWhetherToStart_data();
    void displayDecidesWhetherToStart();
};

void StartupTest::init() {
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

void StartupTest::turnsSandboxOffAsRoot() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QVERIFY(larkspan::app::PrepareEnvironment());
    // Root gets "1"; for another user the variable must still be unset, which qgetenv returns as
    // an empty array.
    QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
             geteuid() == 0 ? QByteArray("1") : QByteArray());
    // Qt heeds this attribute only when it is set before the application object is created.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
}

void StartupTest::keepsASandboxSettingGiven() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
    QVERIFY(larkspan::app::PrepareEnvironment());
    QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("0"));
}

void StartupTest::displayDecidesWhetherToStart_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("starts");
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << false;
    QTest::newRow("X display") << QByteArray("DISPLAY") << QByteArray(":0") << true;
    QTest::newRow("Wayland display")
        << QByteArray("WAYLAND_DISPLAY") << QByteArray("wayland-0") << true;
    QTest::newRow("offscreen platform")
        << QByteArray("QT_QPA_PLATFORM") << QByteArray("offscreen") << true;
    QTest::newRow("xcb platform without display")
        << QByteArray("QT_QPA_PLATFORM") << QByteArray("xcb") << false;
}

void StartupTest::displayDecidesWhetherToStart() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, starts);
    // The first row names no variable and so keeps the environment as init() left it.
    if (!variable.isEmpty()) {
        qputenv(variable.constData(), value);
    }
    QCOMPARE(larkspan::app::PrepareEnvironment(), starts);
}

QTEST_APPLESS_MAIN(StartupTest)
#include "startup_test.moc"
