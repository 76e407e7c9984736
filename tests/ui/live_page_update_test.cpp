// Updating the preview's document in place, against a fresh load of the same page in a real
// web view, offscreen: the same DOM and computed styles for every template, the menu's script
// working on the new markup, and a load whenever an update in place does not apply.

#include "generator/template_registry.h"
#include "preview/live_page_update.h"
#include "preview/preview.h"
#include "ui_test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <csignal>
#include <sys/types.h>

using larkspan::FieldKind;
using larkspan::FieldValues;
using larkspan::MenuItem;
using larkspan::MenuItemList;
using larkspan::MenuTemplate;
using larkspan::preview::LivePageUpdate;
using larkspan::preview::PageParts;
using larkspan::preview::SplitPage;
using larkspan::test::runJs;

namespace {

// Every element in document order with its attributes and every computed style property, and
// the document's texts: what a reader and the eye get from the page.
const QString kSnapshotScript = QStringLiteral(R"((function () {
  var out = [document.title, document.body.innerText, document.documentElement.textContent];
  var all = document.querySelectorAll("*");
  for (var i = 0; i < all.length; ++i) {
    var e = all[i];
    var attrs = Array.from(e.attributes, function (a) { return a.name + "=" + a.value; });
    attrs.sort();
    var style = getComputedStyle(e);
    var props = [];
    for (var j = 0; j < style.length; ++j) {
      props.push(style[j] + ":" + style.getPropertyValue(style[j]));
    }
    out.push(e.tagName + " [" + attrs.join(" ") + "] {" + props.join(";") + "}");
  }
  return out;
})())");

// Returns the script's array as strings with fixed places: index 0 holds the title, 1 the body's
// rendered text, 2 the text content of the whole document, and the elements follow from index 3.
// The tests rely on that order when they look for a text in entry 2.
QStringList snapshot(QWebEngineView* view) {
    return runJs(view, kSnapshotScript, 20000).toStringList();
}

// The 1 given as a third value puts Laptops and Phones a level below Products, so the page has a
// submenu.
MenuItemList firstItems() {
    return MenuItemList({{"Home", "/"},
                         {"Products", "/products/"},
                         {"Laptops", "/products/laptops/", 1},
                         {"Phones", "/products/phones/", 1},
                         {"Contact", "/contact/"}});
}

// Differs from firstItems() in the ways that matter for an update: an ampersand that has to be
// escaped in markup, a changed submenu entry, a renamed last item, one item more (six against
// five) and a character that takes two bytes in UTF-8.
MenuItemList secondItems() {
    return MenuItemList({{"Home", "/"},
                         {"Products & more", "/products/"},
                         {"Laptops", "/products/laptops/", 1},
                         {"Tablets", "/products/tablets/", 1},
                         {"Support", "/support/"},
                         {"Caf\xC3\xA9", "/cafe/"}});
}

// The template's defaults, and values that change its style sheet and its markup: every
// colour another one, the second item current, right to left where the template has a
// direction.
FieldValues changedValues(const MenuTemplate& menuTemplate) {
    FieldValues values = menuTemplate.defaults();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Values and fields go together by index: values[i] belongs to fields()[i]. Fields that
        // match none of the branches below keep their default.
        const larkspan::Field& field = menuTemplate.fields()[i];
        if (field.kind == FieldKind::kColour) {
            values[i] = "#204060";
        } else if (field.kind == FieldKind::kSelectedItem) {
            values[i] = "2";
        } else if (field.name == "direction") {
            values[i] = "rtl";
        }
    }
    return values;
}

QByteArray pageOf(const MenuTemplate& menuTemplate, const MenuItemList& items,
                  const FieldValues& values) {
    const larkspan::GeneratedCode code = menuTemplate.generate(items, values);
    // A string_view does not own its characters. The QByteArray made from pointer and length takes
    // a deep copy, so the result stays valid after code is gone.
    const std::string_view text = code.page.text();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A failed check here returns from this helper alone: the test is marked as failed, but the caller
// goes on. The QFile is closed, and its buffer flushed, when the function ends, so the content is
// on disk before a view is told to load it.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

// Each test runs on a web view of its own and a LivePageUpdate bound to it. The pages go through
// show(), which answers true for an update in place and false for a load. Since a new view holds
// no page yet, the first show() of a test is expected to load, and the tests then check what the
// next one does.
class LivePageUpdateTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void updateInPlaceShowsWhatALoadShows_data();
    void updateInPlaceShowsWhatALoadShows();
    void menuKeysWorkAfterAnUpdate();
    void otherwiseTheFileIsLoaded_data();
    void otherwiseTheFileIsLoaded();
    void splitsOnlyAPlainPage_data();
    void splitsOnlyAPlainPage();

private:
    // Shows page through the update under test and waits until it says so.
    bool show(const QByteArray& page, const QString& source);

    // The spaces in the directory's name are part of the test: as a URL the path has them encoded
    // as %20, so a comparison or load that mixes up path and URL fails. The X's are replaced by a
    // unique suffix, and the directory is shared by all rows.
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/larkspan live XXXXXX")};
    QString path_;
    QWebEngineView* view_ = nullptr;
    LivePageUpdate* update_ = nullptr;
};

void LivePageUpdateTest::init() {
    QVERIFY(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("temp.html"));
    view_ = new QWebEngineView;
    // Computed styles hold sizes in pixels, so two views can be compared only at the same size;
    // the comparison test copies this one to its second view.
    view_->resize(900, 500);
    view_->show();
    update_ = new LivePageUpdate(view_);
}

// Runs after every row, also a failed one, so that no page or update count carries over to the
// next.
void LivePageUpdateTest::cleanup() {
    delete view_;
    view_ = nullptr;
}

bool LivePageUpdateTest::show(const QByteArray& page, const QString& source) {
    // The file has to be complete before the update is asked for, because a load reads it from
    // disk.
    writeFile(path_, page);
    // The wait below counts signals that arrive after it starts, so pageShown has to be emitted
    // after update_->show() has returned. When it does not come within 20 seconds a warning is
    // logged, and the result still tells which way was chosen.
    QSignalSpy shown(update_, &LivePageUpdate::pageShown);
    const bool inPlace = update_->show(path_, page, source);
    if (!shown.wait(20000)) {
        qWarning("pageShown never came");
    }
    return inPlace;
}

void LivePageUpdateTest::updateInPlaceShowsWhatALoadShows_data() {
    QTest::addColumn<QString>("id");
    for (const MenuTemplate& menuTemplate : larkspan::Templates()) {
        QTest::newRow(menuTemplate.id().c_str()) << QString::fromStdString(menuTemplate.id());
    }
}

// Shows the first page by a load and the second in place, then loads the same file into a second
// view and compares the two snapshots entry by entry.
void LivePageUpdateTest::updateInPlaceShowsWhatALoadShows() {
    QFETCH(QString, id);
    const MenuTemplate& menuTemplate = *larkspan::FindTemplate(id.toStdString());
    QVERIFY(!show(pageOf(menuTemplate, firstItems(), menuTemplate.defaults()), id));
    const QByteArray second = pageOf(menuTemplate, secondItems(), changedValues(menuTemplate));
    QVERIFY(show(second, id));
    QCOMPARE(update_->updatesSinceLoad(), 1);
    // An update in place leaves the view's address at the file, as a load of it would.
    QCOMPARE(view_->url(), QUrl::fromLocalFile(path_));

    QWebEngineView fresh;
    fresh.resize(view_->size());
    fresh.show();
    QSignalSpy loaded(&fresh, &QWebEngineView::loadFinished);
    // The file already holds the second page, since show() writes it even when the view is updated
    // in place.
    larkspan::preview::ShowPreviewFile(&fresh, path_);
    QVERIFY(loaded.wait(20000));
    QVERIFY(loaded.first().first().toBool());

    const QStringList updated = snapshot(view_);
    const QStringList expected = snapshot(&fresh);
    // Two failed scripts would give two empty lists, which compare as equal; this makes sure that
    // there is something to compare.
    QVERIFY(expected.size() > 10);
    // The new texts are there (the notes of an update gone wrong would be, too).
    QVERIFY2(expected.at(2).contains(QStringLiteral("Support")), qPrintable(expected.at(2)));
    // The common entries are compared before the lengths, so that a failure shows the first
    // differing element and not just two counts.
    for (qsizetype i = 0; i < std::min(updated.size(), expected.size()); ++i) {
        QCOMPARE(updated.at(i), expected.at(i));
    }
    QCOMPARE(updated.size(), expected.size());
}

void LivePageUpdateTest::menuKeysWorkAfterAnUpdate() {
    const MenuTemplate& dropdown = *larkspan::FindTemplate("dropdown");
    QVERIFY(!show(pageOf(dropdown, firstItems(), dropdown.defaults()), QStringLiteral("dropdown")));
    QVERIFY(show(pageOf(dropdown, secondItems(), dropdown.defaults()), QStringLiteral("dropdown")));

    // Tab from the page's start to the first submenu button, as a keyboard user does.
    const QString isOnButton = QStringLiteral(
        "document.activeElement.matches('li > button[aria-controls]') &&"
        " document.activeElement.parentNode.textContent.indexOf('Products & more') >= 0");
    view_->activateWindow();
    view_->setFocus();
    // Key events go to the focus proxy, the child widget that takes the web view's input, so it
    // must exist and have the focus before the first Tab.
    QTRY_VERIFY(view_->focusProxy() != nullptr && view_->focusProxy()->hasFocus());
    bool reached = false;
    for (int tab = 0; tab < 8 && !reached; ++tab) {
        QTest::keyClick(view_->focusProxy(), Qt::Key_Tab);
        // The page handles a key in another process, after keyClick() has returned. Each Tab
        // therefore gets up to half a second to move the focus before the next one is sent.
        reached = larkspan::test::waitUntil([&] { return runJs(view_, isOnButton).toBool(); }, 500);
    }
    QVERIFY(reached);
    const QString expanded = QStringLiteral("document.activeElement.getAttribute('aria-expanded')");
    QCOMPARE(runJs(view_, expanded).toString(), QStringLiteral("false"));
    QTest::keyClick(view_->focusProxy(), Qt::Key_Space);
    QTRY_COMPARE(runJs(view_, expanded).toString(), QStringLiteral("true"));
    // The submenu shows the new markup's entries.
    QTRY_VERIFY(larkspan::test::previewBodyText(view_).contains(QStringLiteral("Tablets")));
    QTest::keyClick(view_->focusProxy(), Qt::Key_Escape);
    QTRY_COMPARE(runJs(view_, expanded).toString(), QStringLiteral("false"));
    // After Escape the focus must still be on the button, or a keyboard user would lose the place
    // in the menu.
    QVERIFY(runJs(view_, isOnButton).toBool());
}

void LivePageUpdateTest::otherwiseTheFileIsLoaded_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("another template") << QStringLiteral("source");
    QTest::newRow("a page over the size for updates") << QStringLiteral("large");
    QTest::newRow("a caption holding a body tag") << QStringLiteral("tag");
    QTest::newRow("the renderer ended") << QStringLiteral("renderer");
    QTest::newRow("the view left the file") << QStringLiteral("navigated");
}

// Each row breaks one condition for an update in place. The page must then be loaded and the count
// start again at 0, and the page after it must be updated in place.
void LivePageUpdateTest::otherwiseTheFileIsLoaded() {
    QFETCH(QString, change);
    const MenuTemplate& horizontal = *larkspan::FindTemplate("horizontal");
    QVERIFY(!show(pageOf(horizontal, firstItems(), horizontal.defaults()),
                  QStringLiteral("horizontal")));
    MenuItemList items = secondItems();
    QString source = QStringLiteral("horizontal");
    if (change == QLatin1String("source")) {
        // Only the source changes: the page below is still made by the horizontal template, so it
        // is the source that decides for the load.
        source = QStringLiteral("vertical");
    } else if (change == QLatin1String("large")) {
        std::vector<MenuItem> many;
        // Counts on at least 40 bytes of page for each entry. Were the limit 4000 bytes, the loop
        // would stop at 100 entries, as 100 * 40 is no longer below it.
        for (int i = 0; many.size() * 40 < LivePageUpdate::kMaxInPlaceBytes; ++i) {
            many.push_back({"Entry " + std::to_string(i), "/e/" + std::to_string(i)});
        }
        items = MenuItemList(std::move(many));
    } else if (change == QLatin1String("tag")) {
        // Written verbatim by this template: the browser reads a second body start tag.
        items.Append({"<body class=x>", "/b"});
    } else if (change == QLatin1String("renderer")) {
        QSignalSpy ended(view_, &QWebEngineView::renderProcessTerminated);
        const qint64 pid = view_->page()->renderProcessPid();
        // kill() with a pid of 0 would signal the test's own process group, so a renderer that is
        // not running has to stop the test here.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        QVERIFY(ended.wait(15000));
    } else if (change == QLatin1String("navigated")) {
        QSignalSpy loaded(view_, &QWebEngineView::loadFinished);
        view_->setHtml(QStringLiteral("<p>elsewhere</p>"));
        QVERIFY(loaded.wait(15000));
    }
    const QByteArray page = pageOf(horizontal, items, changedValues(horizontal));
    // Created after the changes above, so that the load caused by setHtml() is not counted as the
    // update's own.
    QSignalSpy loads(view_, &QWebEngineView::loadStarted);
    QVERIFY(!show(page, source));
    QVERIFY(!loads.isEmpty());
    QCOMPARE(update_->updatesSinceLoad(), 0);
    const QString shownText = change == QLatin1String("large") ? QStringLiteral("Entry 0")
                                                               : QStringLiteral("Products & more");
    QTRY_VERIFY(larkspan::test::previewBodyText(view_).contains(shownText));
    // The next page of the same template is swapped in place again.
    QVERIFY(show(pageOf(horizontal, firstItems(), horizontal.defaults()), source));
}

void LivePageUpdateTest::splitsOnlyAPlainPage_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("skeleton");
    // The line breaks after the end tags of body and html count as body content, as in an HTML
    // parser: one break before the body's end tag and two after make the three at the end of the
    // expected body. The skeleton keeps its tags, attributes and breaks with head and body
    // emptied.
    QTest::newRow("plain") << QByteArray(
                                  "<html lang=en>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n"
                                  "<body dir=rtl>\r\n<p>x</p>\r\n</body>\r\n</html>\r\n")
                           << true << QByteArray("\r\n<title>T</title>\r\n")
                           << QByteArray("\r\n<p>x</p>\r\n\r\n\r\n")
                           << QByteArray("<html lang=en>\r\n<head></head>\r\n<body dir=rtl>"
                                         "</body>\r\n</html>\r\n");
    QTest::newRow("upper case tags")
        << QByteArray("<HTML><HEAD></HEAD><BODY>b</BODY></HTML>") << true << QByteArray()
        << QByteArray("b") << QByteArray("<HTML><HEAD></HEAD><BODY></BODY></HTML>");
    // The tag name has to be matched whole: "<header" begins with "<head", yet it is no second
    // head.
    QTest::newRow("header is no head")
        << QByteArray("<head></head><body><header>h</header></body>") << true << QByteArray()
        << QByteArray("<header>h</header>") << QByteArray("<head></head><body></body>");
    QTest::newRow("a second body") << QByteArray("<head></head><body><body></body>") << false
                                   << QByteArray() << QByteArray() << QByteArray();
    // An end tag may have a space before its bracket, and must be counted all the same.
    QTest::newRow("a second head end") << QByteArray("<head></head></head ><body></body>") << false
                                       << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("no head") << QByteArray("<body></body>") << false << QByteArray() << QByteArray()
                             << QByteArray();
    QTest::newRow("body before head") << QByteArray("<body></body><head></head>") << false
                                      << QByteArray() << QByteArray() << QByteArray();
}

void LivePageUpdateTest::splitsOnlyAPlainPage() {
    QFETCH(QByteArray, page);
    QFETCH(bool, split);
    const std::optional<PageParts> parts = SplitPage(page);
    QCOMPARE(parts.has_value(), split);
    // A refused page has no parts to compare; its three empty columns just fill the row.
    if (split) {
        QTEST(parts->head, "head");
        QTEST(parts->body, "body");
        QTEST(parts->skeleton, "skeleton");
    }
}

LARKSPAN_UI_TEST_MAIN(LivePageUpdateTest)
#include "live_page_update_test.moc"
