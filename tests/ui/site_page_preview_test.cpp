// The preview showing a page of the project's site with the menu in it, as Update Pages would
// write it: on a copy of the site fixture, in the real engine.

#include "pages_test_support.h"
#include "ui/project_session.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <memory>

using namespace larkspan;

namespace {

namespace fs = std::filesystem;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class SitePagePreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();
    void showsThePageWithItsCurrentItem();
    void aFaultyPageLeavesTheTemplatesPage();
    void turningItOffShowsTheTemplatesPage();
    void thePageReadsNothingButItsSitesAssets();
    void rootRelativeAddressesAreTheSitesRoot();

private:
    QString page(const char* name) const {
        return QDir::cleanPath(folder_->filePath(QStringLiteral("site/")) + QLatin1String(name));
    }
    QString checkLine() const { return window_->form->checkLine()->text(); }
    QWebEngineView* view() const { return window_->form->preview(); }
    bool showsPhonesPage() const {
        return test::previewBodyText(view()).contains(QStringLiteral("Text of the page “Phones”"));
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<test::ShownWindow> window_;
};

void SitePagePreviewTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    fs::copy(LARKSPAN_SITE_FIXTURE_DIR, folder_->path().toStdString(), fs::copy_options::recursive);
    // A style sheet of the site, linked by a relative address as sites do.
    writeFile(page("products/site.css"), "h1 { color: rgb(1, 2, 3); }\n");
    QByteArray phones = readFile(page("products/phones.html"));
    phones.replace("<title>Phones</title>",
                   "<title>Phones</title>\n<link rel=\"stylesheet\" href=\"site.css\">");
    writeFile(page("products/phones.html"), phones);
    window_ = std::make_unique<test::ShownWindow>();
    QVERIFY(window_->form->session()->openFile(
        folder_->filePath(QStringLiteral("menu.larkspan.json"))));
    QVERIFY(!window_->find<QAction>("ViewSitePagePreview")->isEnabled());
    window_->form->showSitePage(page("products/phones.html"));
    QVERIFY(test::waitUntil([this] { return showsPhonesPage(); }));
}

void SitePagePreviewTest::cleanup() {
    window_.reset();
    folder_.reset();
}

void SitePagePreviewTest::showsThePageWithItsCurrentItem() {
    // The item whose link names the page ("products/phones.html", from the site root) is
    // current, and the page's own parts around the markers are there.
    QCOMPARE(test::runJs(view(), QStringLiteral("document.querySelector('[aria-current=\"page\"]')"
                                                ".textContent.trim()"))
                 .toString(),
             QStringLiteral("Phones"));
    QCOMPARE(test::runJs(view(), QStringLiteral("document.title")).toString(),
             QStringLiteral("Phones"));
    // Its style sheet loads by its address relative to the page.
    QVERIFY(test::waitUntil([this] {
        return test::runJs(view(), QStringLiteral(
                                       "getComputedStyle(document.querySelector('main h1')).color"))
                   .toString() == QStringLiteral("rgb(1, 2, 3)");
    }));
    QVERIFY2(checkLine().startsWith(
                 QStringLiteral("Preview: the site page products/phones.html with the ")),
             qPrintable(checkLine()));
    auto* action = window_->find<QAction>("ViewSitePagePreview");
    QVERIFY(action->isEnabled() && action->isChecked());
    // A rebuild shows the page again with the menu as it now is.
    // Nothing on disk changes: the preview is built in memory.
    const QByteArray before = readFile(page("products/phones.html"));
    window_->form->rebuild(*FindTemplate("navbar"));
    QVERIFY(test::waitUntil([this] { return showsPhonesPage(); }));
    QCOMPARE(readFile(page("products/phones.html")), before);
}

void SitePagePreviewTest::aFaultyPageLeavesTheTemplatesPage() {
    writeFile(page("products/phones.html"), "<body>\n<!-- larkspan:body -->\n</body>\n");
    window_->form->rebuild(*FindTemplate("navbar"));
    QVERIFY(test::waitUntil([this] { return !showsPhonesPage(); }));
    QVERIFY2(checkLine().startsWith(
                 QStringLiteral("The site page products/phones.html cannot be shown: ")),
             qPrintable(checkLine()));
    QVERIFY2(checkLine().contains(QStringLiteral("is never closed")), qPrintable(checkLine()));
    // The template's own page is shown instead.
    QVERIFY(test::waitUntil(
        [this] { return test::previewLocation(view()).startsWith(QStringLiteral("file:")); }));
    QVERIFY(test::previewHtml(view()).contains(QStringLiteral("class=\"navbar\"")));
}

void SitePagePreviewTest::thePageReadsNothingButItsSitesAssets() {
    // A style sheet beside the site's folder, and a file of the site a script asks for.
    writeFile(folder_->filePath(QStringLiteral("outside.css")), "h1 { color: rgb(9, 9, 9); }\n");
    writeFile(page("products/data.txt"), "site data");
    QByteArray phones = readFile(page("products/phones.html"));
    phones.replace("<link rel=\"stylesheet\" href=\"site.css\">",
                   "<link rel=\"stylesheet\" href=\"site.css\">\n"
                   "<link rel=\"stylesheet\" href=\"../../outside.css\">\n"
                   "<script>try { const x = new XMLHttpRequest(); x.open('GET', 'data.txt', false);"
                   " x.send(); document.title = 'read ' + x.responseText; }"
                   " catch (e) { document.title = 'xhr blocked'; }</script>");
    writeFile(page("products/phones.html"), phones);
    window_->form->showSitePage(page("products/phones.html"));
    QVERIFY(test::waitUntil([this] {
        return test::runJs(view(), QStringLiteral("document.readyState + ' ' + document.title"))
                   .toString() == QStringLiteral("complete xhr blocked");
    }));
    // Every style sheet has loaded or failed by then: the site's applies, the other not.
    QCOMPARE(test::runJs(view(), QStringLiteral(
                                     "getComputedStyle(document.querySelector('main h1')).color"))
                 .toString(),
             QStringLiteral("rgb(1, 2, 3)"));
}

void SitePagePreviewTest::rootRelativeAddressesAreTheSitesRoot() {
    // Sites link their style sheets from their root ("/site.css"): as served, that is the
    // site's folder, here and in a folder inside it. A root-relative address naming a file
    // outside the folder by its full path stays refused.
    writeFile(page("root.css"), "main h1 { background-color: rgb(4, 5, 6); }\n");
    writeFile(page("products/deep.css"), "main h1 { border-top-color: rgb(7, 8, 9); }\n");
    const QString outside = folder_->filePath(QStringLiteral("outside.css"));
    writeFile(outside, "main h1 { outline-color: rgb(9, 9, 9); }\n");
    QByteArray phones = readFile(page("products/phones.html"));
    phones.replace("<link rel=\"stylesheet\" href=\"site.css\">",
                   "<link rel=\"stylesheet\" href=\"/root.css\">\n"
                   "<link rel=\"stylesheet\" href=\"/products/deep.css\">\n"
                   "<link rel=\"stylesheet\" href=\"" +
                       QUrl::fromLocalFile(outside).path().toUtf8() + "\">");
    writeFile(page("products/phones.html"), phones);
    window_->form->showSitePage(page("products/phones.html"));
    const auto style = [this](const char* property) {
        return test::runJs(view(),
                           QStringLiteral("getComputedStyle(document.querySelector('main h1'))"
                                          ".getPropertyValue('%1')")
                               .arg(QLatin1String(property)))
            .toString();
    };
    QVERIFY(test::waitUntil([&] {
        return test::runJs(view(), QStringLiteral("document.readyState")).toString() ==
                   QStringLiteral("complete") &&
               style("background-color") == QStringLiteral("rgb(4, 5, 6)");
    }));
    // Every style sheet has loaded or failed once the page is complete.
    QCOMPARE(style("border-top-color"), QStringLiteral("rgb(7, 8, 9)"));
    QVERIFY(style("outline-color") != QStringLiteral("rgb(9, 9, 9)"));
}

void SitePagePreviewTest::turningItOffShowsTheTemplatesPage() {
    auto* action = window_->find<QAction>("ViewSitePagePreview");
    action->trigger();
    QVERIFY(!action->isChecked());
    QVERIFY(!action->isEnabled());
    QVERIFY(test::waitUntil([this] { return !showsPhonesPage(); }));
    QVERIFY(!checkLine().contains(QStringLiteral("site page")));
    // Another project forgets the page chosen in this one's site.
    window_->form->showSitePage(page("products/phones.html"));
    QVERIFY(test::waitUntil([this] { return showsPhonesPage(); }));
    QVERIFY(window_->form->session()->openFile(
        folder_->filePath(QStringLiteral("menu.larkspan.json"))));
    QVERIFY(!action->isChecked());
    QVERIFY(test::waitUntil([this] { return !showsPhonesPage(); }));
}

QTEST_MAIN(SitePagePreviewTest)
#include "site_page_preview_test.moc"
