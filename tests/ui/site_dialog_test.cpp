// The Site dialog on a copy of the site fixture, driven by clicks: listing the pages that hold
// markers, updating them, Cancel between two pages, and a page fault that stops everything.

#include "generator/template_registry.h"
#include "project/project_file.h"
#include "ui/message_boxes.h"
#include "ui/site_dialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <map>
#include <memory>

using namespace larkspan;

namespace {

namespace fs = std::filesystem;

// In the order in which the dialog must list them, as the listing test compares whole lists. The
// six names also account for the number 6 in the expected summaries.
const char* const kPages[] = {"about.html",           "index.html",
                              "products/index.html",  "products/laptops/index.html",
                              "products/phones.html", "search.html"};

// Reads raw bytes, so CRLF line ends survive for the comparisons. A file that cannot be opened
// gives an empty array, the same as an empty file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page with the text between each pair of markers taken out.
QByteArray withoutMarkedText(QByteArray page) {
    for (const char* part : {"head", "body"}) {
        const QByteArray open = QByteArray("<!-- larkspan:") + part + " -->";
        const auto start = page.indexOf(open);
        if (start >= 0) {
            const auto begin = start + open.size();
            // The markers themselves stay. With the opening head marker at 100, 22 bytes long,
            // begin is 122; a closing marker at 180 then means 58 bytes are removed.
            page.remove(begin, page.indexOf(QByteArray("<!-- /larkspan:") + part + " -->") - begin);
        }
    }
    return page;
}

} // namespace

// init and cleanup run around each test, so a test may rewrite pages in its own copy of the site
// without affecting the next. original_ keeps the bytes from before the dialog opened, the
// yardstick for what has changed.
class SiteDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();
    void listsThePagesHoldingMarkers();
    void updateWritesEveryPageThenNothing();
    void cancelLeavesEveryPageOldOrNew();
    void pageFaultStopsEverything();
    void showInPreviewTakesAListedPage();

private:
    QString page(const char* name) const {
        return folder_->filePath(QStringLiteral("site/")) + QLatin1String(name);
    }
    QStringList listed(int column) const;
    template <class Widget> Widget* find(const char* name) const {
        return dialog_->findChild<Widget*>(QLatin1String(name));
    }
    // A simulated mouse click has no effect on a disabled button, so the order of clicks in the
    // tests matters: Update needs a Check before it.
    void click(const char* name) const {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ui::SiteDialog> dialog_;
    std::map<QString, QByteArray> original_;
    QStringList messages_;
};

void SiteDialogTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // The copy puts menu.larkspan.json at the top of the temporary folder and the pages in site
    // below it, as page() expects.
    fs::copy(LARKSPAN_SITE_FIXTURE_DIR, folder_->path().toStdString(), fs::copy_options::recursive);
    for (const char* name : kPages) {
        original_[QLatin1String(name)] = readFile(page(name));
    }
    const QString projectFile = folder_->filePath(QStringLiteral("menu.larkspan.json"));
    const Project project = LoadProject(projectFile.toStdString());
    dialog_ = std::make_unique<ui::SiteDialog>(project, *FindTemplate("navbar"), projectFile);
    messages_.clear();
    // Messages are collected so that tests can require that none appeared. The hook captures this,
    // which is why cleanup removes it.
    ui::setMessageHook([this](const ui::ShownMessage& message) { messages_ << message.text; });
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
}

void SiteDialogTest::cleanup() {
    ui::setMessageHook({});
    dialog_.reset();
    folder_.reset();
}

QStringList SiteDialogTest::listed(int column) const {
    QStringList texts;
    auto* pages = find<QTreeWidget>("SitePages");
    for (int i = 0; i < pages->topLevelItemCount(); ++i) {
        texts << pages->topLevelItem(i)->text(column);
    }
    return texts;
}

void SiteDialogTest::listsThePagesHoldingMarkers() {
    // The project's site folder, relative to the project file.
    QCOMPARE(find<QLineEdit>("SiteFolder")->text(), QStringLiteral("site"));
    QCOMPARE(find<QLineEdit>("SiteBaseUrl")->text(), QStringLiteral("https://example.org"));
    QFile plain(page("plain.html"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("<!DOCTYPE html>\n<title>No menu</title>\n");
    // Closing flushes the text to disk before the dialog reads the folder; otherwise it could find
    // an empty page.
    plain.close();
    // Marker text that is no comment of the markup makes no marked page, as for --inject.
    QFile scripted(page("scripted.html"));
    QVERIFY(scripted.open(QIODevice::WriteOnly));
    scripted.write("<!DOCTYPE html>\n<script>var m = '<!-- larkspan:body -->';</script>\n");
    scripted.close();
    QVERIFY(!find<QPushButton>("SiteUpdate")->isEnabled());
    click("SiteCheck");
    QStringList names;
    for (const char* name : kPages) {
        names << QLatin1String(name);
    }
    QCOMPARE(listed(0), names);
    QCOMPARE(listed(1), QStringList(6, QStringLiteral("will change")));
    QCOMPARE(find<QLabel>("SiteSummary")->text(), QStringLiteral("6 of 6 pages will change."));
    QVERIFY(find<QPushButton>("SiteUpdate")->isEnabled());
    QVERIFY(messages_.isEmpty());
    // Listing writes nothing.
    for (const auto& [name, bytes] : original_) {
        QCOMPARE(readFile(page(name.toUtf8().constData())), bytes);
    }
}

// Checks last that a link counts as the current page although its host is partly in capitals and
// it carries a port and a fragment.
void SiteDialogTest::updateWritesEveryPageThenNothing() {
    click("SiteCheck");
    click("SiteUpdate");
    QVERIFY(messages_.isEmpty());
    // The list now reports the pages as they stand after writing: a second update would have
    // nothing to do, hence the disabled button below.
    QCOMPARE(listed(1), QStringList(6, QStringLiteral("up to date")));
    QCOMPARE(find<QLabel>("SiteSummary")->text(),
             QStringLiteral("6 pages updated. 0 of 6 pages will change."));
    QCOMPARE(find<QProgressBar>("SiteProgress")->value(), 6);
    QVERIFY(!find<QPushButton>("SiteUpdate")->isEnabled());
    for (const auto& [name, bytes] : original_) {
        const QByteArray now = readFile(page(name.toUtf8().constData()));
        QVERIFY2(now.contains("<nav class=\"navbar\""), qPrintable(name));
        QCOMPARE(withoutMarkedText(now), withoutMarkedText(bytes));
    }
    // The products page marks its own item.
    QVERIFY(readFile(page("products/index.html"))
                .contains("href=\"https://EXAMPLE.org:443/products/#top\" aria-current=\"page\""));
}

void SiteDialogTest::cancelLeavesEveryPageOldOrNew() {
    click("SiteCheck");
    // Clicked from the event loop the update runs between two pages.
    QTimer::singleShot(0, this, [this] {
        QVERIFY(find<QPushButton>("SiteCancel")->isEnabled());
        click("SiteCancel");
    });
    // The timer is queued before this click. mouseClick() returns only when the update is over,
    // and the timer can fire meanwhile only if the update lets events through between pages.
    // Without that, Cancel would come too late and six pages would be written.
    click("SiteUpdate");
    QVERIFY(!find<QPushButton>("SiteCancel")->isEnabled());
    int updated = 0;
    for (const auto& [name, bytes] : original_) {
        const QByteArray now = readFile(page(name.toUtf8().constData()));
        // Same bytes as before: the page was not updated. A page that differs must be complete,
        // not cut off halfway.
        if (now == bytes) {
            continue;
        }
        ++updated;
        // The last line end must match the page's own style: CRLF if the page contains one, else a
        // single LF.
        QVERIFY2(now.contains("</nav>") &&
                     now.endsWith("</html>" + QByteArray(now.contains("\r\n") ? "\r\n" : "\n")),
                 qPrintable(name));
        QCOMPARE(withoutMarkedText(now), withoutMarkedText(bytes));
    }
    // The cancel takes effect after the first page is written, so one is new and five remain.
    QCOMPARE(updated, 1);
    QCOMPARE(find<QLabel>("SiteSummary")->text(),
             QStringLiteral("1 page updated, the others left as they were (cancelled). 5 of 6 "
                            "pages will change."));
    QCOMPARE(find<QProgressBar>("SiteProgress")->value(), 1);
    QCOMPARE(listed(1).count(QStringLiteral("up to date")), 1);
}

void SiteDialogTest::pageFaultStopsEverything() {
    QFile broken(page("products/broken.html"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<body>\n<!-- larkspan:body -->\n</body>\n");
    broken.close();
    click("SiteCheck");
    QCOMPARE(listed(0), QStringList{QStringLiteral("products/broken.html:2")});
    QCOMPARE(listed(1),
             QStringList{QStringLiteral(
                 "<!-- larkspan:body --> is never closed (<!-- /larkspan:body --> missing)")});
    QCOMPARE(
        find<QLabel>("SiteSummary")->text(),
        QStringLiteral("1 problem in the pages; no page can be updated until they are mended."));
    QVERIFY(!find<QPushButton>("SiteUpdate")->isEnabled());
    for (const auto& [name, bytes] : original_) {
        QCOMPARE(readFile(page(name.toUtf8().constData())), bytes);
    }
    // A line naming a problem is no page to show.
    auto* pages = find<QTreeWidget>("SitePages");
    pages->setCurrentItem(pages->topLevelItem(0));
    QVERIFY(!find<QPushButton>("SiteShowInPreview")->isEnabled());
}

void SiteDialogTest::showInPreviewTakesAListedPage() {
    QVERIFY(!find<QPushButton>("SiteShowInPreview")->isEnabled());
    click("SiteCheck");
    auto* pages = find<QTreeWidget>("SitePages");
    const QList<QTreeWidgetItem*> rows =
        pages->findItems(QStringLiteral("products/phones.html"), Qt::MatchExactly, 0);
    QCOMPARE(rows.size(), 1);
    // The rectangle is in viewport coordinates, so the click has to go to the viewport, not to the
    // tree itself.
    const QRect row = pages->visualItemRect(rows.front());
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(find<QPushButton>("SiteShowInPreview")->isEnabled());
    click("SiteShowInPreview");
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->previewPage(), QDir::cleanPath(page("products/phones.html")));
    // Showing a page writes nothing.
    for (const auto& [name, bytes] : original_) {
        QCOMPARE(readFile(page(name.toUtf8().constData())), bytes);
    }
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(SiteDialogTest)
#include "site_dialog_test.moc"
