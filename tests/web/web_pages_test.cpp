// The pages of the templates that write HTML5 pages (picked from the registry by that
// capability) in a real browser engine, Qt WebEngine, offscreen: axe-core finds no violations; real
// key events walk the menus; the default colours keep their contrast in every state; nothing
// scrolls sideways at 320 px; the menus work without script and under a Content-Security-Policy
// that allows their script by its hash.
//
// Run with LARKSPAN_COLOUR_SCHEME=dark and QTWEBENGINE_CHROMIUM_FLAGS=--force-dark-mode, the
// same checks run against the dark colours; with LARKSPAN_FORCED_COLOURS=1 and
// QTWEBENGINE_CHROMIUM_FLAGS=--force-high-contrast, under forced colours (ctest does all three).

#include "generator/menu_theme.h"
#include "generator/page_checks.h"
#include "generator/safe_markup.h"
#include "generator/template_registry.h"
#include "project/project_file.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Both paths are compile-time definitions supplied by the build, so the binary is tied to the tree
// it was built for. A wrong path raises no error here: readFile() and caseNames() give empty
// results for it, and initTestCase() turns those into a failure with a message.
const QString kCasesDir = QStringLiteral(LARKSPAN_WEB_CASES_DIR);
const QString kAxePath = QStringLiteral(LARKSPAN_AXE_PATH);
// The ids of the registry's templates that have the capability test.
QStringList templatesWhere(const std::function<bool(const larkspan::TemplateCapabilities&)>& test) {
    // The ids keep the registry's order, so the data rows built from them come out in that order
    // too.
    QStringList ids;
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        if (test(menuTemplate.capabilities())) {
            ids << QString::fromStdString(menuTemplate.id());
        }
    }
    return ids;
}

// This list is filled during static initialisation, before main() and before a QApplication
// exists, so the registry has to be usable that early. It must also stay below templatesWhere()
// and above the data functions that loop over it.
const QStringList kTemplates = templatesWhere(
    [](const larkspan::TemplateCapabilities& c) { return c.page == larkspan::PageKind::kHtml5; });

// An unreadable file and an empty one both give an empty array. Callers that need the file test
// for isEmpty() themselves, as initTestCase() does for axe-core.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QDir::Name sorts the files, which keeps the row order stable between machines. The generated
// case "forty_by_five_by_five" has no place in this list unless a file of that name exists, so
// tests that want it name it themselves.
QStringList caseNames() {
    QStringList names;
    for (const QString& file :
         QDir(kCasesDir).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // Five characters are the length of ".json": "two_levels.json" becomes "two_levels", the
        // form loadCase() takes.
        names << file.chopped(5);
    }
    return names;
}

// A menu as large sites grow them: 40 top entries, each with 5 groups of 5 links, some captions
// one long word.
larkspan::Project fortyByFiveByFive() {
    // The default project supplies the settings; its items are replaced as a whole below. The
    // result has 40 top entries, 40 × 5 = 200 groups and 200 × 5 = 1000 pages, 1240 items in all.
    larkspan::Project project = larkspan::DefaultProject();
    std::vector<larkspan::MenuItem> items;
    for (int t = 1; t <= 40; ++t) {
        const std::string top = "/section-" + std::to_string(t) + "/";
        // The last value is the nesting depth. Nesting comes from depth and order alone, so a
        // parent has to be pushed before its children: section (0), then a group (1), then that
        // group's pages (2).
        items.push_back({"Section " + std::to_string(t), top, 0});
        for (int g = 1; g <= 5; ++g) {
            const std::string group = top + "group-" + std::to_string(g) + "/";
            // The first group of each section gets the long word, which cannot wrap at a space.
            // For t = 3 and g = 1 the caption is "Internationalisationsarbeitsgruppe 3.1" and the
            // link "/section-3/group-1/"; for g = 2 it is "Group 3.2".
            items.push_back({(g == 1 ? "Internationalisationsarbeitsgruppe " : "Group ") +
                                 std::to_string(t) + "." + std::to_string(g),
                             group, 1});
            for (int l = 1; l <= 5; ++l) {
                // The pages hang on the group's link: t = 3, g = 2, l = 5 gives "Page 5 of group
                // 2" at "/section-3/group-2/5/". The links stay unique although the captions
                // repeat from section to section.
                items.push_back({"Page " + std::to_string(l) + " of group " + std::to_string(g),
                                 group + std::to_string(l) + "/", 2});
            }
        }
    }
    project.items = larkspan::MenuItemList(std::move(items));
    return project;
}

larkspan::Project loadCase(const QString& name) {
    // This one name stands for the menu built in code and is tested before the disk is looked at,
    // so a file of the same name would never be read.
    if (name == QLatin1String("forty_by_five_by_five")) {
        return fortyByFiveByFive();
    }
    // The case name goes along as the second argument. A missing file reaches the parser as empty
    // text, since readFile() reports no error of its own.
    return larkspan::ParseProject(
        readFile(kCasesDir + QLatin1Char('/') + name + QStringLiteral(".json")).toStdString(),
        name.toStdString());
}

QByteArray pageOf(const QString& templateId, const larkspan::Project& project) {
    // The pointer is dereferenced unchecked: templateId must be an id from the registry. The ids
    // passed in come either from the registry itself or from the four names written out in the
    // tests.
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    // The settings are read through SettingsFor(), so a test that wants other values stores them
    // in project.settings under the template's id before it calls this. Changing a FieldValues
    // copy alone would have no effect on the page.
    const larkspan::GeneratedCode code =
        menuTemplate.generate(project.items, larkspan::SettingsFor(project, menuTemplate));
    return QByteArray::fromStdString(larkspan::LinesToText(code.page));
}

// The href the page gives an item: its link, or "#" for a link that would run script.
QString expectedHref(const larkspan::MenuItem& item) {
    return larkspan::HasScriptingScheme(item.link) ? QStringLiteral("#")
                                                   : QString::fromStdString(item.link);
}

// The variable says what the run is meant to be; it does not switch the engine. initTestCase()
// compares it with what the page's media query reports, so a run with the variable set but the
// engine flag forgotten stops there.
bool darkRun() {
    return qEnvironmentVariable("LARKSPAN_COLOUR_SCHEME") == QLatin1String("dark");
}

// Run with a pointer that cannot hover, as on a touch screen.
bool noHoverRun() {
    // As with the colour scheme, this records an expectation. restingThePointerOpensASubmenu()
    // checks it against the page's own "(hover: hover)" query before it relies on it.
    return qEnvironmentVariable("LARKSPAN_NO_HOVER") == QLatin1String("1");
}

bool forcedColoursRun() {
    return qEnvironmentVariable("LARKSPAN_FORCED_COLOURS") == QLatin1String("1");
}

// Functions the checks call in the page, installed in every document before its own scripts.
const char* const kHelpers = R"JS(
window.larkspanTest = (function () {
  function parse(colour) {
    var parts = colour.match(/[\d.]+/g).map(Number);
    return {r: parts[0], g: parts[1], b: parts[2], a: parts.length > 3 ? parts[3] : 1};
  }
  function luminance(c) {
    var weights = [0.2126, 0.7152, 0.0722];
    return [c.r, c.g, c.b].reduce(function (sum, value, i) {
      value /= 255;
      value = value <= 0.04045 ? value / 12.92 : Math.pow((value + 0.055) / 1.055, 2.4);
      return sum + weights[i] * value;
    }, 0);
  }
  function ratio(a, b) {
    var x = luminance(a), y = luminance(b);
    return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
  }
  var canvas = matchMedia("(prefers-color-scheme: dark)").matches ? {r: 0, g: 0, b: 0, a: 1}
                                                                  : {r: 255, g: 255, b: 255, a: 1};
  function over(top, bottom) {
    var a = top.a;
    return {r: top.r * a + bottom.r * (1 - a), g: top.g * a + bottom.g * (1 - a),
            b: top.b * a + bottom.b * (1 - a), a: 1};
  }
  // What the page paints behind el: the computed backgrounds of the root and of every element
  // down to el, each laid over those beneath it, the first over the browser's canvas.
  function background(el) {
    var layers = [];
    for (; el; el = el.parentElement) {
      layers.push(parse(getComputedStyle(el).backgroundColor));
    }
    return layers.reduceRight(function (under, colour) { return over(colour, under); }, canvas);
  }
  // WCAG 2's contrast of a colour, translucent or not, painted over the opaque background under.
  function contrastOver(colour, under) {
    return ratio(over(colour, under), under);
  }
  function visible(el) {
    var r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== "hidden";
  }
  return {
    describe: function (el) {
      el = el || document.activeElement;
      return {tag: el.tagName.toLowerCase(), href: el.getAttribute("href"),
              text: el.textContent, expanded: el.getAttribute("aria-expanded"),
              value: el.value === undefined ? null : el.value};
    },
    textContrast: function (el) {
      return contrastOver(parse(getComputedStyle(el).color), background(el));
    },
    // The outline lies over el's parent and, past the bar's edge, over the page: the lower.
    outline: function (el) {
      var style = getComputedStyle(el);
      var colour = parse(style.outlineColor);
      return {width: parseFloat(style.outlineWidth), style: style.outlineStyle,
              offset: parseFloat(style.outlineOffset),
              contrast: Math.min(contrastOver(colour, background(el.parentElement)),
                                 contrastOver(colour, background(document.documentElement)))};
    },
    visible: visible,
    // Every visible link, button and select smaller than 24 by 24 CSS pixels.
    smallTargets: function () {
      return Array.prototype.slice.call(document.querySelectorAll("a, button, select"))
        .filter(visible)
        .filter(function (el) {
          var r = el.getBoundingClientRect();
          return r.width < 24 || r.height < 24;
        })
        .map(function (el) { return el.outerHTML.slice(0, 80); });
    }
  };
})();
)JS";

// Refuses every navigation but the page's own load, and keeps the refused addresses: that is how
// the checks see where a link or the jump menu would have gone.
class RecordingPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // The address show() is about to load. It has to be set before the load starts, because the
    // page's own load passes through acceptNavigationRequest() as well.
    QUrl allowed;
    // Refused addresses in the order they were asked for, since the last show(). Most tests end by
    // checking that this is empty, which proves that keys and clicks on the menu's buttons
    // followed no link.
    QList<QUrl> refused;

protected:
    // A refused navigation leaves the document, its focus and its script state as they were, so a
    // test can go on in the same page, as the jump menu's test does when it submits twice. Frames
    // inside the page are let through. The address must match exactly: a link to "/support/" on a
    // page loaded from disk resolves to another file address and is recorded.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame || url == allowed) {
            return true;
        }
        refused << url;
        return false;
    }
};

// One view at a time, sized like a browser window of the given width.
class Browser {
public:
    // The profile built without a name keeps its data in memory, so one run leaves no cookies or
    // cache for the next. The page is given the view as parent, which works because view_ is
    // declared, and so constructed, before page_.
    Browser()
        : profile_(std::make_unique<QWebEngineProfile>()),
          page_(new RecordingPage(profile_.get(), &view_)) {
        QWebEngineScript axe;
        axe.setName(QStringLiteral("axe"));
        // The library and the helpers go in as one script, so both are there together in the main
        // world. An unreadable axe-core file would leave the helpers alone, a case that
        // initTestCase() rules out first.
        axe.setSourceCode(QString::fromUtf8(readFile(kAxePath)) + QString::fromUtf8(kHelpers));
        axe.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // The main world shares its globals with the page. That is what lets js() read variables
        // that the page's own code sets, such as window.ran and window.hit.
        axe.setWorldId(QWebEngineScript::MainWorld);
        page_->scripts().insert(axe);
        // With page script turned off only the application's world runs script.
        QWebEngineScript helpers;
        // The helpers go in a second time, because each world has its own globals. axe-core is not
        // installed in this world, so axeViolations() needs the page's script turned on.
        helpers.setName(QStringLiteral("helpers"));
        helpers.setSourceCode(QString::fromUtf8(kHelpers));
        helpers.setInjectionPoint(QWebEngineScript::DocumentCreation);
        helpers.setWorldId(QWebEngineScript::ApplicationWorld);
        page_->scripts().insert(helpers);
        view_.setPage(page_);
        view_.resize(1280, 800);
        view_.show();
        axeLoaded_ = !readFile(kAxePath).isEmpty();
    }

    bool axeLoaded() const { return axeLoaded_; }
    RecordingPage* page() { return page_; }
    // Qt WebEngine draws and takes input in a child widget that the view names as its focus proxy;
    // events sent to the view itself would not reach the page. The proxy is looked up on each call
    // instead of being kept, with the view as the fallback while there is none.
    QWidget* keyTarget() { return view_.focusProxy() != nullptr ? view_.focusProxy() : &view_; }

    // Turns the page's own script on or off; the checks then run in the application's world.
    void setScriptsEnabled(bool enabled) {
        // Call this before show(), so that the page loads with the setting in force. One Browser
        // serves all tests, so a test that turns script off must turn it on again, or later tests
        // would run without it.
        page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
        // js() runs in this world from now on. With script disabled the main world runs nothing,
        // and checks sent there would give no value.
        world_ = enabled ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
    }

    // Shows html at width × height CSS pixels; false when it did not load.
    bool show(const QByteArray& html, int width, int height = 800) {
        // The resize comes before the load so that the page is laid out, and its width media
        // queries decided, at the wanted width from the start.
        view_.resize(width, height);
        // A new file name for each page (page-1.html, page-2.html and so on) gives each load its
        // own url. The load watch below tells this load's end from an older one by that url, so
        // reusing a name would break it.
        const QString path = dir_.filePath(QStringLiteral("page-%1.html").arg(++pages_));
        QFile file(path);
        // A short write counts as a failure too: a truncated page could still load and then be
        // judged as if it were whole.
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size()) {
            return false;
        }
        // Closing flushes the buffered bytes to disk. The browser reads the file from another
        // process and might otherwise see only part of it.
        file.close();
        const QUrl url = QUrl::fromLocalFile(path);
        page_->allowed = url;
        // Clearing here makes each test count its own requests; a refusal left from the previous
        // page would fail the next isEmpty() check.
        page_->refused.clear();
        // The end of this url's load, not the first end reported: a link that the last check
        // followed, which the page refused, reports its own end (as a failed load of its url)
        // and may do so only now.
        std::optional<QWebEngineLoadingInfo::LoadStatus> outcome;
        // The connection is made before load() so that the end of a fast load cannot slip by. The
        // lambda writes to a local variable, which is why it is disconnected below before the
        // function can return.
        const QMetaObject::Connection watch = QObject::connect(
            page_, &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& info) {
                // A load reports its start through the same signal; only a finished, failed or
                // stopped load ends the wait.
                if (info.url() == url &&
                    info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
                    outcome = info.status();
                }
            });
        page_->load(url);
        // waitUntil() runs the event loop between its looks, and that is what delivers the
        // loadingChanged signal in the first place.
        const bool ended = waitUntil([&] { return outcome.has_value(); }, 20000);
        QObject::disconnect(watch);
        if (!ended || *outcome != QWebEngineLoadingInfo::LoadSucceededStatus) {
            return false;
        }
        // Key events reach the page's elements only when the window is active and the rendering
        // widget has focus. Without this the first Tab of a keyboard walk could go nowhere.
        view_.activateWindow();
        keyTarget()->setFocus();
        // A successful load does not yet mean that the page has taken the new size. Tests at 360
        // px would measure the wide layout if they began before innerWidth had followed the
        // resize, so both conditions must hold before true is returned.
        return waitUntil([&] {
            return js(QStringLiteral("innerWidth === %1 && document.readyState === 'complete'")
                          .arg(width))
                .toBool();
        });
    }

    // The value of a JavaScript expression (JSON-like data only).
    QVariant js(const QString& expression, int timeoutMs = 20000) {
        // The engine answers from another process, so the reply arrives through the event loop;
        // the nested loop makes the call look synchronous. When no reply comes in time the result
        // stays an invalid QVariant, which the callers' conversions read as false, 0 or an empty
        // string, so a check that asks for true fails.
        QVariant result;
        bool done = false;
        QEventLoop loop;
        page_->runJavaScript(expression, world_, [&](const QVariant& value) {
            result = value;
            done = true;
            loop.quit();
        });
        // If the reply has already been handled, the loop is never entered: quit() called before
        // exec() would be lost and the wait would last the whole timeout.
        if (!done) {
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return result;
    }

    // The value is wrapped as {v: ...} so that a bare string, number or null also arrives inside a
    // JSON object, which is then parsed and unwrapped. JSON.stringify drops a member that is
    // undefined, so such an expression comes back as an undefined QJsonValue.
    QJsonValue json(const QString& expression) {
        const QString text =
            js(QStringLiteral("JSON.stringify({v: (%1)})").arg(expression)).toString();
        return QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("v"));
    }

    // Describes the element that has focus now: tag, href, text, aria-expanded and value. The href
    // is the attribute as written, not the resolved address, so it can be compared directly with
    // expectedHref().
    QJsonObject focused() { return json(QStringLiteral("larkspanTest.describe()")).toObject(); }

    // The key goes through the widget as a real event, so focus order, :focus-visible and default
    // actions are the engine's own. Events made by page script would trigger none of them. The
    // page handles a key asynchronously, so callers poll for the effect.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(keyTarget(), key, modifiers);
    }

    void type(const QString& text) { QTest::keyClicks(keyTarget(), text); }

    // The point is in view coordinates, the kind centreOf() returns. A move is sent twice: once
    // through the test library and once as an event built by hand with no button pressed.
    void hover(const QPoint& point) {
        QTest::mouseMove(keyTarget(), point);
        // Chromium takes the hover target from the mouse move it last saw.
        QMouseEvent move(QEvent::MouseMove, point, keyTarget()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(keyTarget(), &move);
    }

    // The centre of the element that selector names, in view coordinates.
    QPoint centreOf(const QString& selector) {
        // The rectangle is measured from the viewport's top left corner, which is also the view's,
        // so no scroll offset has to be added. An element outside the window gives a point outside
        // the view; activate() therefore scrolls first. A selector that matches nothing gives (0,
        // 0).
        const QJsonArray r =
            json(QStringLiteral("(function (r) { return [r.left + r.width / 2, r.top + r.height / "
                                "2]; })(document.querySelector(%1).getBoundingClientRect())")
                     .arg(quoted(selector)))
                .toArray();
        return QPoint(qRound(r.at(0).toDouble()), qRound(r.at(1).toDouble()));
    }

    // axe-core's violations on the page as "rule: help (targets)" lines; or one line saying why
    // it could not run.
    QStringList axeViolations() {
        // Under forced colours the system's palette paints the page, and the engine's computed
        // colours are not what it paints (the jump menu's Go button reads white on ButtonFace
        // and shows black on it): axe's contrast figures mean nothing there.
        const QString contrastRule =
            forcedColoursRun() ? QStringLiteral(", 'color-contrast': {enabled: false}") : QString();
        // axe.run() finishes later, through a promise, while this call returns at once with true.
        // The outcome is parked in window.axeOutcome, set to null first so that an older result
        // cannot be taken for this one. A node is forgiven only if it fails target-size for being
        // partly obscured, lies outside the panel and overlaps an open, absolutely positioned one;
        // a violation left with no nodes is dropped. A rejected promise becomes a line of its own,
        // so a crash of the rules is not mistaken for a pass.
        js(QStringLiteral(
               "window.axeOutcome = null;"
               "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a',"
               " 'wcag21aa', 'wcag22aa', 'best-practice']},"
               // The page holds the menu alone: the author's page brings its main landmark, its
               // heading and the landmarks around other content.
               " rules: {'landmark-one-main': {enabled: false}, 'page-has-heading-one': {enabled: "
               "false}, 'region': {enabled: false}%1},"
               " resultTypes: ['violations']})"
               // An open submenu lies over the entries below its own: those are covered while it
               // is open, by the user's choice, and reachable once it closes.
               ".then(function (r) { function covered(v, n) {"
               "   if (v.id !== 'target-size' || !/partially obscured/.test(n.failureSummary))"
               "     return false;"
               "   var e = document.querySelector(n.target[0]); var a = e.getBoundingClientRect();"
               "   return Array.prototype.some.call(document.querySelectorAll("
               "     'button[aria-expanded=\"true\"]'), function (b) {"
               "     var p = document.getElementById(b.getAttribute('aria-controls'));"
               "     if (!p || p.contains(e) || getComputedStyle(p).position !== 'absolute')"
               "       return false;"
               "     var q = p.getBoundingClientRect();"
               "     return q.left < a.right && a.left < q.right && q.top < a.bottom &&"
               "       a.top < q.bottom; }); }"
               " window.axeOutcome = r.violations.map(function (v) {"
               "   return [v, v.nodes.filter(function (n) { return !covered(v, n); })]; })"
               " .filter(function (p) { return p[1].length > 0; }).map(function (p) {"
               "   return p[0].id + ': ' + p[0].help + ' (' + p[1].map(function (n) {"
               "     return n.target.join(' ') + ' - ' + n.failureSummary; }).join('; ') + ')'; "
               "}); },"
               " function (e) { window.axeOutcome = ['axe failed: ' + e]; }); true")
               .arg(contrastRule));
        QJsonValue outcome;
        // While the run is under way the variable is null, which is no array; an array, even an
        // empty one, means that the run is over. The limit is a minute because the rules have to
        // walk large menus.
        waitUntil(
            [&] {
                outcome = json(QStringLiteral("window.axeOutcome"));
                return outcome.isArray();
            },
            60000);
        // Without this line a run that never ended would give an empty list and look like a page
        // with no violations.
        if (!outcome.isArray()) {
            return {QStringLiteral("axe gave no result")};
        }
        QStringList lines;
        for (const QJsonValue& line : outcome.toArray()) {
            lines << line.toString();
        }
        return lines;
    }

    // Turns text into a JavaScript string literal by letting the JSON writer do the escaping: the
    // one-element array ["nav > button"] loses its first and last character, the brackets, and
    // leaves "nav > button" with its quotes. Quotes and backslashes in a selector or link survive
    // this way.
    static QString quoted(const QString& text) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    }

    // The condition is tried before the clock is looked at, so it is evaluated at least once and a
    // condition that already holds costs no wait. qWait() handles events between two tries, which
    // the page needs in order to make progress at all. A condition that itself calls js() can make
    // the wait longer than timeoutMs.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs) {
                return false;
            }
            QTest::qWait(20);
        }
        return true;
    }

private:
    // Holds the page files and removes them when the browser is destroyed. As the first member it
    // is destroyed last, after the view that shows those files.
    QTemporaryDir dir_;
    // Outlives the view, which deletes the page that uses it.
    std::unique_ptr<QWebEngineProfile> profile_;
    QWebEngineView view_;
    RecordingPage* page_;
    // Number of the last page file written; show() counts it up before use, so the names start at
    // page-1.html and do not repeat.
    int pages_ = 0;
    // The script world in which js() evaluates, kept in step with the JavaScript setting by
    // setScriptsEnabled().
    quint32 world_ = QWebEngineScript::MainWorld;
    bool axeLoaded_ = false;
};

// The script element's text as the browser reads it, the bytes a CSP hash covers: HTML parsing
// turns every CR LF into LF.
QByteArray scriptText(const QByteArray& page) {
    // Eight is the length of "<script>", so start is the first byte of the script's text. This
    // takes the first script element and needs its tag to have no attributes; the caller looks for
    // "addEventListener" in the result to be sure that it got the script.
    const qsizetype start = page.indexOf("<script>") + 8;
    return page.mid(start, page.indexOf("</script>") - start).replace("\r\n", "\n");
}

// Gives a copy of the page with a policy that allows inline styles and the one script whose hash
// is passed. A policy in a meta element governs what comes after it, so it is put before the
// title, ahead of the menu's script. With default-src 'none' everything that is not named is
// blocked.
QByteArray withContentSecurityPolicy(QByteArray page, const QByteArray& scriptHash) {
    const QByteArray meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                            "'none'; style-src 'unsafe-inline'; script-src 'sha256-" +
                            scriptHash + "'\">\r\n";
    return page.insert(page.indexOf("<title>"), meta);
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data. All tests share one browser, and each begins with show(), which gives it a fresh
// document; none may depend on what an earlier test left on the page. The helpers at the end
// return bool instead of using QVERIFY, so that the calling test can fail, skip or go on.
class WebPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void axeFindsNoViolations_data();
    void axeFindsNoViolations();
    void axeReportsAKnownViolation();

    void navbarKeyboardWalk_data();
    void navbarKeyboardWalk();
    void submenuKeyboardWalk_data();
    void submenuKeyboardWalk();
    void oneSubmenuOpensAtATime_data();
    void oneSubmenuOpensAtATime();
    void restingThePointerOpensASubmenu_data();
    void restingThePointerOpensASubmenu();
    void anotherSubmenuOpensWhileOneIsOpen_data();
    void anotherSubmenuOpensWhileOneIsOpen();
    void jumpMenuGoesOnlyOnGo_data();
    void jumpMenuGoesOnlyOnGo();

    void defaultColoursKeepContrast_data();
    void defaultColoursKeepContrast();
    void paintedColoursAgreeWithTheCheck_data();
    void paintedColoursAgreeWithTheCheck();
    void targetsAreAtLeast24Pixels_data();
    void targetsAreAtLeast24Pixels();
    void nothingScrollsSidewaysAt320Pixels_data();
    void nothingScrollsSidewaysAt320Pixels();

    void everyLinkShowsWithoutScript_data();
    void everyLinkShowsWithoutScript();
    void keyboardReachesEveryDestination_data();
    void keyboardReachesEveryDestination();
    void currentSectionShowsWhileClosed_data();
    void currentSectionShowsWhileClosed();
    void submenusOpenUnderTheirOwnEntry_data();
    void submenusOpenUnderTheirOwnEntry();
    void panelsOpenUnderTheBar_data();
    void panelsOpenUnderTheBar();
    void axeFindsNoViolationsWithEachPanelOpen_data();
    void axeFindsNoViolationsWithEachPanelOpen();
    void narrowPagesFoldTheListBehindAToggle_data();
    void narrowPagesFoldTheListBehindAToggle();
    void rightToLeftPagesAreMirrored_data();
    void rightToLeftPagesAreMirrored();
    void verbatimHostileLinksRunScript_data();
    void verbatimHostileLinksRunScript();
    void everyThemePassesAxeTargetsAndReflow_data();
    void everyThemePassesAxeTargetsAndReflow();
    void targetsAreAtLeast44PixelsWithACoarsePointer_data();
    void targetsAreAtLeast44PixelsWithACoarsePointer();
    void siteNameIsEscapedAndShowsAtTheBarsStart_data();
    void siteNameIsEscapedAndShowsAtTheBarsStart();
    void scriptRunsUnderAPolicyThatAllowsItsHash_data();
    void scriptRunsUnderAPolicyThatAllowsItsHash();

private:
    // Opens the toggle or first submenu where the template has one; false when there is none.
    bool expand(const QString& templateId);
    // Presses Tab until an element matching test has focus, at most limit times.
    bool tabTo(const std::function<bool(const QJsonObject&)>& test, int limit = 20);
    // Activates the element that selector names with a real pointer of that kind ("mouse" or
    // "touch") or, for "keyboard", by Tab and Return.
    bool activate(const QString& selector, const QString& pointer);

    // The simulated device behind activate()'s "touch"; null until initTestCase() registers it.
    QPointingDevice* touchScreen = nullptr;

    std::unique_ptr<Browser> browser;
};

// When a check in here fails, Qt Test skips the other tests, so a missing library or a wrong setup
// is reported once instead of as many unrelated failures.
void WebPagesTest::initTestCase() {
    QVERIFY2(!readFile(kAxePath).isEmpty(),
             qPrintable(QStringLiteral("axe-core not found at %1: run make deps").arg(kAxePath)));
    // With a wrong directory caseNames() would be empty, the data functions would make no rows,
    // and tests could end without having looked at a page. The lower bound catches that.
    QVERIFY2(caseNames().size() >= 7, qPrintable(kCasesDir));
    browser = std::make_unique<Browser>();
    touchScreen = QTest::createTouchDevice();
    // A minimal page is enough here: the media queries and the injected library can be asked about
    // in any document. It also proves that the engine can load a file at all.
    QVERIFY(browser->show("<!DOCTYPE html><title>start</title>", 1280));
    // The dark run must really be dark, or its checks would repeat the light ones.
    QCOMPARE(
        browser->js(QStringLiteral("matchMedia('(prefers-color-scheme: dark)').matches")).toBool(),
        darkRun());
    // So must the forced-colours run.
    QCOMPARE(browser->js(QStringLiteral("matchMedia('(forced-colors: active)').matches")).toBool(),
             forcedColoursRun());
    QVERIFY2(browser->js(QStringLiteral("typeof axe.run")).toString() == QLatin1String("function"),
             "axe-core did not load into the page");
}

void WebPagesTest::cleanupTestCase() {
    // Tears the view, page and profile down while the application is still running its event loop,
    // rather than with the test object at the end of main().
    browser.reset();
}

// The template id is not needed: the choice is made from what the page shows. As the button must
// still be closed, a second call moves on to the next one, so on a phone the first call opens the
// toggle and the next a submenu behind it. The click comes from script and so moves no focus.
bool WebPagesTest::expand(const QString&) {
    // The first closed disclosure button that shows: a toggle may show on narrow screens only.
    const QString script = QStringLiteral(
        "(function () { var b = Array.prototype.filter.call(document.querySelectorAll("
        "'button[aria-controls][aria-expanded=\"false\"]'), larkspanTest.visible)[0];"
        " if (!b) return false; b.click(); return b.getAttribute('aria-expanded') === 'true'; "
        "})()");
    return browser->js(script).toBool();
}

bool WebPagesTest::tabTo(const std::function<bool(const QJsonObject&)>& test, int limit) {
    // Each element that Tab reaches gets a mark, so that the wait ends when focus has moved.
    const QString markFocused =
        QStringLiteral("(function (e) { var n = (window.tabCount || 0) + 1; window.tabCount = n;"
                       " e.setAttribute('data-tab-mark', n); return n; })(document.activeElement)");
    for (int i = 0; i < limit; ++i) {
        const int mark = browser->js(markFocused).toInt();
        browser->key(Qt::Key_Tab);
        // The key is handled in the engine's process, so asking at once could still describe the
        // old element. If focus has not moved after five seconds, the search gives up instead of
        // pressing on.
        if (!Browser::waitUntil(
                [&] {
                    return browser
                               ->js(QStringLiteral("document.activeElement.getAttribute("
                                                   "'data-tab-mark')"))
                               .toString() != QString::number(mark);
                },
                5000)) {
            return false;
        }
        // The test is applied after a move, so an element that had focus when tabTo() was called
        // does not count until Tab comes back to it.
        if (test(browser->focused())) {
            return true;
        }
    }
    return false;
}

void WebPagesTest::axeFindsNoViolations_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("expanded");
    for (const QString& id : kTemplates) {
        for (const QString& name : caseNames()) {
            // The dark and forced-colours runs are about colours: the cases of many or no items
            // add nothing there.
            if ((darkRun() || forcedColoursRun()) &&
                (name == QLatin1String("many_items") || name == QLatin1String("empty"))) {
                continue;
            }
            for (const int width : {1280, 360}) {
                const QByteArray row = QStringLiteral("%1/%2/%3").arg(id, name).arg(width).toUtf8();
                // Row names read like "navbar/two_levels/1280", so one combination can be picked
                // on the command line.
                QTest::newRow(row.constData()) << id << name << width << false;
                // Pages with a disclosure button are checked with it open too, where it shows.
                if (pageOf(id, loadCase(name)).contains("aria-controls=\"")) {
                    // The text search cannot know whether the button shows at this width; the test
                    // finds that out with expand() and skips the row if nothing opens. So a
                    // template with only a phone toggle yields a skipped row at 1280.
                    QTest::newRow((row + "/expanded").constData()) << id << name << width << true;
                }
            }
        }
    }
}

void WebPagesTest::axeFindsNoViolations() {
    QFETCH(QString, templateId);
    QFETCH(QString, caseName);
    QFETCH(int, width);
    QFETCH(bool, expanded);
    QVERIFY(browser->show(pageOf(templateId, loadCase(caseName)), width));
    // A skip, not a failure: the row was made from the page's text, and a button hidden by a width
    // media query is a legitimate state. Rows without expansion never get here, since the flag is
    // tested first.
    if (expanded && !expand(templateId)) {
        QSKIP("no disclosure button shows at this width");
    }
    const QStringList violations = browser->axeViolations();
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
}

// The control: axe really checks the pages it is given.
void WebPagesTest::axeReportsAKnownViolation() {
    // The link has no text, which breaks the link-name rule. The page also lacks a main landmark
    // and a heading, but axeViolations() turns those rules off, so exactly one line must come
    // back.
    QVERIFY(browser->show("<!DOCTYPE html><html lang=\"en\"><title>t</title>"
                          "<nav aria-label=\"Main\"><a href=\"/\"></a></nav></html>",
                          1280));
    const QStringList violations = browser->axeViolations();
    QCOMPARE(violations.size(), 1);
    QVERIFY2(violations.first().startsWith(QLatin1String("link-name: ")),
             qPrintable(violations.first()));
}

void WebPagesTest::navbarKeyboardWalk_data() {
    QTest::addColumn<QString>("caseName");
    QTest::newRow("two levels") << QStringLiteral("two_levels");
    QTest::newRow("special characters") << QStringLiteral("special_characters");
}

void WebPagesTest::navbarKeyboardWalk() {
    QFETCH(QString, caseName);
    const larkspan::Project project = loadCase(caseName);
    const QByteArray page = pageOf(QStringLiteral("navbar"), project);
    // The items' order is the expected focus order: a parent's link comes before those of its
    // children.
    QStringList hrefs;
    for (const larkspan::MenuItem& item : project.items.items()) {
        hrefs << expectedHref(item);
    }

    // Wide: Tab reaches every link, nested ones included, in list order.
    QVERIFY(browser->show(page, 1280));
    // Walks by real Tab presses from a page where no link has focus yet. The comparison is retried
    // because focus moves a little after the key event. Nothing is opened in between, which is
    // what shows that the navbar keeps nested links out in the open on wide screens.
    for (const QString& href : hrefs) {
        browser->key(Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(browser->focused().value(QStringLiteral("href")).toString(), href,
                                  2000);
    }

    // Narrow: the list hides behind the toggle, which Enter, Space and Escape work.
    QVERIFY(browser->show(page, 360));
    // Checks tag and aria-expanded together, so it holds only while focus is on the button and the
    // button announces the expected state.
    const auto toggleFocused = [&](const char* expanded) {
        const QJsonObject f = browser->focused();
        return f.value(QStringLiteral("tag")).toString() == QLatin1String("button") &&
               f.value(QStringLiteral("expanded")).toString() == QLatin1String(expanded);
    };
    browser->key(Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(toggleFocused("false"), 5000);
    // The first link stands for the list: when the list is folded, its links have no box or are
    // hidden, and visible() says no.
    QVERIFY(
        !browser->js(QStringLiteral("larkspanTest.visible(document.querySelector('a'))")).toBool());
    browser->key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(toggleFocused("true"), 5000);
    // Opening leaves focus on the toggle, so the next Tab must land on the first link, and the
    // walk repeats in the same order as on a wide page.
    for (const QString& href : hrefs) {
        browser->key(Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(browser->focused().value(QStringLiteral("href")).toString(), href,
                                  2000);
    }
    // Focus is on the last link now, deep in the list. Escape must fold the list and bring focus
    // back to the toggle; otherwise focus would sit on a hidden link.
    browser->key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(toggleFocused("false"), 5000);
    QVERIFY(
        !browser->js(QStringLiteral("larkspanTest.visible(document.querySelector('a'))")).toBool());
    browser->key(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(toggleFocused("true"), 5000);
    // Return and Space were pressed on the toggle alone, so no link may have been followed on the
    // way.
    QVERIFY(browser->page()->refused.isEmpty());
}

void WebPagesTest::submenuKeyboardWalk_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<int>("width");
    // The links inside the Products entry, in order.
    QTest::addColumn<QStringList>("inside");
    const QStringList twoLevels{QStringLiteral("/products/laptops/"),
                                QStringLiteral("/products/phones/")};
    // In reading order: a group's own link, then the links under it, then the next group. The walk
    // compares focus with this list step by step, so the order matters as much as the contents.
    const QStringList threeLevels{QStringLiteral("/products/laptops/"),
                                  QStringLiteral("/products/laptops/light/"),
                                  QStringLiteral("/products/laptops/workstations/"),
                                  QStringLiteral("/products/phones/"),
                                  QStringLiteral("/products/accessories/"),
                                  QStringLiteral("/products/accessories/cases/")};
    for (const int width : {1280, 360}) {
        // The threshold tells the two widths apart for the row names; the test uses the same 640
        // to decide whether there is a toggle to open first.
        const QString size = width < 640 ? QStringLiteral("narrow") : QStringLiteral("wide");
        QTest::newRow(qPrintable(QStringLiteral("dropdown/") + size))
            << QStringLiteral("dropdown") << QStringLiteral("two_levels") << width << twoLevels;
        QTest::newRow(qPrintable(QStringLiteral("megamenu/") + size))
            << QStringLiteral("megamenu") << QStringLiteral("three_levels") << width << threeLevels;
    }
}

void WebPagesTest::submenuKeyboardWalk() {
    QFETCH(QString, templateId);
    QFETCH(QString, caseName);
    QFETCH(int, width);
    QFETCH(QStringList, inside);
    QVERIFY(browser->show(pageOf(templateId, loadCase(caseName)), width));
    const auto hrefFocused = [&](const QString& href) {
        return browser->focused().value(QStringLiteral("href")).toString() == href;
    };
    const auto buttonFocused = [&](const char* expanded) {
        const QJsonObject f = browser->focused();
        return f.value(QStringLiteral("tag")).toString() == QLatin1String("button") &&
               f.value(QStringLiteral("expanded")).toString() == QLatin1String(expanded);
    };
    // The link to the laptops is inside the Products submenu in both cases, so its visibility
    // tells whether that submenu is open.
    const auto submenuShows = [&] {
        return browser
            ->js(QStringLiteral("larkspanTest.visible(document.querySelector("
                                "'a[href=\"/products/laptops/\"]'))"))
            .toBool();
    };

    // Narrow: the list folds behind the toggle, which Enter opens first.
    if (width < 640) {
        // Here the menu's list is one level further away: the toggle is the first stop and must be
        // opened before the common part below can begin. Afterwards focus is still on the toggle,
        // so the next Tab reaches the first link just as on a wide page.
        browser->key(Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("false"), 5000);
        QVERIFY(!browser->js(QStringLiteral("larkspanTest.visible(document.querySelector('a'))"))
                     .toBool());
        browser->key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("true"), 5000);
        QVERIFY(browser->js(QStringLiteral("larkspanTest.visible(document.querySelector('a'))"))
                    .toBool());
    }

    // Tab: top links, and the button after its parent's link; the closed submenu is skipped.
    for (const char* href : {"/", "/products/"}) {
        browser->key(Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(hrefFocused(QLatin1String(href)), 5000);
    }
    // The closed submenu has to be out of the tab order, not merely out of sight: from its button
    // the next Tab goes to Support, and Shift+Tab comes back to the button without passing a
    // hidden link.
    browser->key(Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("false"), 5000);
    QVERIFY(!submenuShows());
    browser->key(Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(hrefFocused(QStringLiteral("/support/")), 5000);
    browser->key(Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("false"), 5000);

    // Enter opens; Tab goes through the submenu; leaving it closes it.
    browser->key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("true"), 5000);
    QVERIFY(submenuShows());
    // The list is extended by the link that follows the submenu. Stepping onto it takes focus out
    // of the Products entry, and that step is what must close the submenu.
    for (const QString& href : inside + QStringList{QStringLiteral("/support/")}) {
        browser->key(Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(hrefFocused(href), 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!submenuShows(), 5000);
    // Being hidden is not enough: the button must also announce the closed state. The selector
    // takes the first button in a list entry, which leaves out the toggle, as that is a child of
    // the nav.
    QCOMPARE(browser
                 ->js(QStringLiteral("document.querySelector('li > button').getAttribute("
                                     "'aria-expanded')"))
                 .toString(),
             QStringLiteral("false"));
    browser->key(Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(hrefFocused(QStringLiteral("/contact/")), 5000);

    // Space opens too; Escape inside the submenu closes it and puts focus on its button.
    browser->key(Qt::Key_Tab, Qt::ShiftModifier);
    // Two steps back: from Contact to Support, then to the submenu's button. The submenu's links
    // are skipped again, which shows that it really closed.
    QTRY_VERIFY_WITH_TIMEOUT(hrefFocused(QStringLiteral("/support/")), 5000);
    browser->key(Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("false"), 5000);
    browser->key(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("true"), 5000);
    browser->key(Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(hrefFocused(inside.first()), 5000);
    // Focus is on the first submenu link at this moment. After Escape that link is hidden, so
    // focus has to move to a place that still shows; buttonFocused() checks the place and the
    // state together.
    browser->key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("false"), 5000);
    QVERIFY(!submenuShows());
    // Enter again closes what Enter opened.
    browser->key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("true"), 5000);
    browser->key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(buttonFocused("false"), 5000);
    QVERIFY(browser->page()->refused.isEmpty());
}

void WebPagesTest::oneSubmenuOpensAtATime_data() {
    QTest::addColumn<QString>("templateId");
    // The ids of the first two submenus of many_items.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("dropdown") << QStringLiteral("dropdown") << QStringLiteral("dropdown-sub-1")
                              << QStringLiteral("dropdown-sub-6");
    QTest::newRow("megamenu") << QStringLiteral("megamenu") << QStringLiteral("megamenu-panel-1")
                              << QStringLiteral("megamenu-panel-6");
}

void WebPagesTest::oneSubmenuOpensAtATime() {
    QFETCH(QString, templateId);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(browser->show(pageOf(templateId, loadCase(QStringLiteral("many_items"))), 1280));
    // Lists the controlled ids of all expanded buttons. Comparing the list with a one-element
    // array proves both that the right submenu is open and that no other one is.
    const QString expandedButtons = QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll('button[aria-expanded=\"true\"]'),"
        " function (b) { return b.getAttribute('aria-controls'); })");
    // The text test passes over the list's toggle, should it be in the tab order, and stops at the
    // first submenu button. Tab is used so that Return works on an element with real focus.
    QVERIFY(tabTo([](const QJsonObject& f) {
        return f.value(QStringLiteral("tag")).toString() == QLatin1String("button") &&
               f.value(QStringLiteral("text")).toString() != QLatin1String("Menu");
    }));
    browser->key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(browser->json(expandedButtons).toArray(), QJsonArray{first}, 5000);
    // A click on another button (focus staying in the first submenu) swaps the open submenu.
    browser->js(
        QStringLiteral("document.querySelectorAll('li > button[aria-controls]')[1].click()"));
    QTRY_COMPARE_WITH_TIMEOUT(browser->json(expandedButtons).toArray(), QJsonArray{second}, 5000);
    // A click outside the menu closes it.
    browser->js(QStringLiteral("document.body.click()"));
    QTRY_COMPARE_WITH_TIMEOUT(browser->json(expandedButtons).toArray(), QJsonArray{}, 5000);
}

// True means that the input was sent, not that the page reacted; callers wait for the state they
// expect. False comes from the keyboard path alone, when Tab does not reach the element within 40
// steps.
bool WebPagesTest::activate(const QString& selector, const QString& pointer) {
    const QString element =
        QStringLiteral("document.querySelector(%1)").arg(Browser::quoted(selector));
    if (pointer == QLatin1String("keyboard")) {
        // The elements are compared by identity in the page. Two submenu buttons can look the same
        // in focused()'s description, so that description is not used here.
        if (!tabTo(
                [&](const QJsonObject&) {
                    return browser->js(QStringLiteral("document.activeElement === %1").arg(element))
                        .toBool();
                },
                40)) {
            return false;
        }
        browser->key(Qt::Key_Return);
        return true;
    }
    // Scrolling has to come before the position is read, since centreOf() gives viewport
    // coordinates. With "nearest" an element that is already in view does not move.
    browser->js(element + QStringLiteral(".scrollIntoView({block: 'nearest'}); true"));
    const QPoint point = browser->centreOf(selector);
    if (pointer == QLatin1String("touch")) {
        // Press and release are two statements because each temporary sequence sends its event
        // when it is destroyed. The engine thus sees a finger go down and then up, and makes a tap
        // out of the pair.
        QTest::touchEvent(browser->keyTarget(), touchScreen).press(0, point, browser->keyTarget());
        QTest::touchEvent(browser->keyTarget(), touchScreen)
            .release(0, point, browser->keyTarget());
    } else {
        // The pointer first moves onto the element, as a real mouse must, so the page sees the
        // enter events before the click. With openOn "hover" this order is what the menu has to
        // cope with.
        browser->hover(point);
        QTest::mouseClick(browser->keyTarget(), Qt::LeftButton, {}, point);
    }
    return true;
}

void WebPagesTest::anotherSubmenuOpensWhileOneIsOpen_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("openOn");
    QTest::addColumn<QString>("pointer");
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        if (!menuTemplate.fieldIndex("openOn")) {
            continue; // no submenus of their own to open
        }
        const QString id = QString::fromStdString(menuTemplate.id());
        for (const int width : {375, 1280}) {
            for (const QString& openOn : {QStringLiteral("click"), QStringLiteral("hover")}) {
                for (const QString& pointer : {QStringLiteral("mouse"), QStringLiteral("touch"),
                                               QStringLiteral("keyboard")}) {
                    // Two widths, two ways to open and three kinds of input give 12 rows per
                    // template, named like "dropdown/375/click/touch".
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1/%2/%3/%4").arg(id).arg(width).arg(openOn, pointer)))
                        << id << width << openOn << pointer;
                }
            }
        }
    }
}

// With the first submenu open, a click, a tap or Return on the second one's button opens it and
// closes the first, also where closing the first moves the second (the folded list of a phone).
void WebPagesTest::anotherSubmenuOpensWhileOneIsOpen() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    QFETCH(QString, openOn);
    QFETCH(QString, pointer);
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    larkspan::Project project = loadCase(QStringLiteral("many_items"));
    larkspan::FieldValues values = larkspan::SettingsFor(project, menuTemplate);
    // The field's position is looked up by name and dereferenced unchecked; the data function has
    // left out templates without it. The changed copy is stored in the project on the next line,
    // where pageOf() finds it.
    values[*menuTemplate.fieldIndex("openOn")] = openOn.toStdString();
    project.settings[menuTemplate.id()] = values;
    QVERIFY(browser->show(pageOf(templateId, project), width));
    // Limited to buttons inside list entries: on a phone the toggle is expanded as well and would
    // add an entry of its own to the list.
    const QString expandedButtons = QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll('li > button[aria-expanded=\"true\"]'),"
        " function (b) { return b.getAttribute('aria-controls'); })");
    // The ids are read from the page in document order, so the test depends on neither a
    // template's naming scheme nor the numbers in it.
    const QStringList ids =
        browser
            ->js(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('li > "
                                "button[aria-controls]'), function (b) {"
                                " return b.getAttribute('aria-controls'); })"))
            .toStringList();
    QVERIFY(ids.size() >= 2);
    const auto button = [](const QString& id) {
        return QStringLiteral("button[aria-controls='%1']").arg(id);
    };
    // A folded list opens from its toggle first.
    const QString toggle = QStringLiteral("nav > button[aria-controls]");
    if (browser
            ->js(QStringLiteral("larkspanTest.visible(document.querySelector(%1))")
                     .arg(Browser::quoted(toggle)))
            .toBool()) {
        // A toggle may show at the phone width alone. If it appeared at 1280 the desktop layout
        // would be wrong, and the test stops here instead of quietly opening it.
        QCOMPARE(width, 375);
        QVERIFY(activate(toggle, pointer));
        QTRY_COMPARE_WITH_TIMEOUT(
            browser
                ->js(QStringLiteral("document.querySelector(%1).getAttribute('aria-expanded')")
                         .arg(Browser::quoted(toggle)))
                .toString(),
            QStringLiteral("true"), 5000);
    }
    QVERIFY(activate(button(ids.at(0)), pointer));
    QTRY_COMPARE_WITH_TIMEOUT(browser->json(expandedButtons).toArray(), QJsonArray{ids.at(0)},
                              5000);
    // The click point is taken while the first submenu is still open. In a folded list, closing
    // the first pulls the second button upwards; if the menu did that between press and release,
    // the click would miss its button and the comparison below would fail.
    QVERIFY(activate(button(ids.at(1)), pointer));
    QTRY_COMPARE_WITH_TIMEOUT(browser->json(expandedButtons).toArray(), QJsonArray{ids.at(1)},
                              5000);
    QVERIFY(browser->page()->refused.isEmpty());
}

void WebPagesTest::restingThePointerOpensASubmenu_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("openOn");
    for (const larkspan::MenuTemplate& menuTemplate : larkspan::Templates()) {
        if (menuTemplate.fieldIndex("openOn")) {
            const QString id = QString::fromStdString(menuTemplate.id());
            for (const QString& openOn : {QStringLiteral("hover"), QStringLiteral("click")}) {
                QTest::newRow(qPrintable(id + QLatin1Char('/') + openOn)) << id << openOn;
            }
        }
    }
}

// Real mouse moves over the first entry with a submenu, the times read in the page: with
// openOn "hover" the submenu opens once the pointer has rested about 200 ms on the entry, stays
// open while the pointer is in it, and closes about 300 ms after the pointer has left it; a
// click then keeps it open and Escape closes it. With "click", or with a pointer that cannot
// hover (LARKSPAN_NO_HOVER=1 with the engine told so), resting opens nothing and a click opens.
void WebPagesTest::restingThePointerOpensASubmenu() {
    QFETCH(QString, templateId);
    QFETCH(QString, openOn);
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    larkspan::Project project = loadCase(QStringLiteral("two_levels"));
    larkspan::FieldValues values = larkspan::SettingsFor(project, menuTemplate);
    values[*menuTemplate.fieldIndex("openOn")] = openOn.toStdString();
    project.settings[menuTemplate.id()] = values;
    // The low window, 600 px, keeps the point used to park the pointer inside the view and well
    // below the bar.
    QVERIFY(browser->show(pageOf(templateId, project), 1280, 600));
    // The run without hover must really have a pointer that cannot hover.
    QCOMPARE(browser->js(QStringLiteral("matchMedia('(hover: hover)').matches")).toBool(),
             !noHoverRun());
    const QPoint away(640, 560);
    // The pointer is parked outside the entry before the listeners are set up. Otherwise a pointer
    // left over the bar by an earlier test could already be inside, and no enter event would be
    // logged.
    browser->hover(away);
    // The log is kept in the page with the page's own clock, so the time that messages need
    // between the processes does not enter into the measured delays. The observer notes each
    // change of aria-expanded by its new value, "true" or "false".
    QVERIFY(browser
                ->js(QStringLiteral(
                    "window.hoverLog = []; (function (b) { var item = b.parentNode;"
                    " function note(what) { hoverLog.push([what, performance.now()]); }"
                    " item.addEventListener('mouseenter', function () { note('enter'); });"
                    " item.addEventListener('mouseleave', function () { note('leave'); });"
                    " new MutationObserver(function () { note(b.getAttribute("
                    "'aria-expanded')); }).observe(b, {attributes: true,"
                    " attributeFilter: ['aria-expanded']}); return true; })"
                    "(document.querySelector('li > button[aria-controls]'))"))
                .toBool());
    // What happened, as "enter 0, true 212, ...": each event and its time after the first.
    const auto log = [&] {
        // For failure messages and for comparing the whole course of events. Entries at 1000.4 and
        // 1212.3 read "enter 0" and "true 212": the second is 211.9 ms after the first, rounded.
        QStringList lines;
        const QJsonArray entries = browser->json(QStringLiteral("hoverLog")).toArray();
        for (const QJsonValue& entry : entries) {
            lines << QStringLiteral("%1 %2")
                         .arg(entry.toArray().at(0).toString())
                         .arg(qRound(entry.toArray().at(1).toDouble() -
                                     entries.at(0).toArray().at(1).toDouble()));
        }
        return lines;
    };
    // The time of the first event what after the event after, or -1.
    const auto delay = [&](const QString& after, const QString& what) {
        // With enter at 0, true at 212, leave at 900 and false at 1210, the delay from "leave" to
        // "false" is 310. An event of the wanted kind that came before the starting one is passed
        // over. If either is missing the result is -1, which fails the minimum tests below.
        const QJsonArray entries = browser->json(QStringLiteral("hoverLog")).toArray();
        double start = -1;
        for (const QJsonValue& entry : entries) {
            const QString name = entry.toArray().at(0).toString();
            const double time = entry.toArray().at(1).toDouble();
            if (name == after && start < 0) {
                start = time;
            } else if (name == what && start >= 0) {
                return time - start;
            }
        }
        return -1.0;
    };
    const QString expanded = QStringLiteral(
        "document.querySelector('li > button[aria-controls]').getAttribute('aria-expanded')");

    browser->hover(browser->centreOf(QStringLiteral("a[href='/products/']")));
    QTRY_VERIFY_WITH_TIMEOUT(log().join(QLatin1Char(',')).contains(QLatin1String("enter")), 5000);
    // Well beyond the 200 ms or so after which a resting pointer opens a submenu, so "still
    // closed" means that it will not open, not that it has yet to.
    QTest::qWait(700);
    if (openOn == QLatin1String("click") || noHoverRun()) {
        QCOMPARE(browser->js(expanded).toString(), QStringLiteral("false"));
        // The log must hold the enter event alone: a submenu that opened and closed again during
        // the wait would have left its traces here, though the state read afterwards looks right.
        QCOMPARE(log(), QStringList{QStringLiteral("enter 0")});
        // A click (a tap) on its button opens it, and another closes it.
        for (const char* state : {"true", "false"}) {
            // The button's position is read anew for each click. The loop runs twice, first
            // expecting the open state and then the closed one.
            QTest::mouseClick(browser->keyTarget(), Qt::LeftButton, {},
                              browser->centreOf(QStringLiteral("li > button[aria-controls]")));
            QTRY_COMPARE_WITH_TIMEOUT(browser->js(expanded).toString(), QLatin1String(state), 5000);
        }
        return;
    }
    QCOMPARE(browser->js(expanded).toString(), QStringLiteral("true"));
    // The limit is 10 ms under the nominal 200 to allow for timer and clock rounding. There is no
    // upper limit, as a loaded machine may be late without being wrong.
    QVERIFY2(delay(QStringLiteral("enter"), QStringLiteral("true")) >= 190,
             qPrintable(log().join(QStringLiteral(", "))));

    // Into the submenu and out of the window's menu: it closes only after the pointer has left.
    browser->hover(browser->centreOf(QStringLiteral("a[href='/products/phones/']")));
    QTest::qWait(500);
    QCOMPARE(browser->js(expanded).toString(), QStringLiteral("true"));
    browser->hover(away);
    QTRY_COMPARE_WITH_TIMEOUT(browser->js(expanded).toString(), QStringLiteral("false"), 5000);
    // The first "leave" in the log is the move to the parked position just made, because the
    // earlier move into the submenu produced none. Again 10 ms are allowed under the nominal 300.
    QVERIFY2(delay(QStringLiteral("leave"), QStringLiteral("false")) >= 290,
             qPrintable(log().join(QStringLiteral(", "))));

    // Resting opens it again; a click on its button then keeps it open, and Escape closes it.
    browser->hover(browser->centreOf(QStringLiteral("li > button[aria-controls]")));
    QTRY_COMPARE_WITH_TIMEOUT(browser->js(expanded).toString(), QStringLiteral("true"), 5000);
    QTest::mouseClick(browser->keyTarget(), Qt::LeftButton, {},
                      browser->centreOf(QStringLiteral("li > button[aria-controls]")));
    // Time enough for a close timer of about 300 ms to run out. A click that toggled the submenu
    // shut, or left an old timer running, would be seen as "false" after this.
    QTest::qWait(400);
    QCOMPARE(browser->js(expanded).toString(), QStringLiteral("true"));
    browser->key(Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(browser->js(expanded).toString(), QStringLiteral("false"), 5000);
    QVERIFY(browser->page()->refused.isEmpty());
    // Printed on success as well, so that the actual delays can be read from the test log.
    qInfo().noquote() << "times in ms:" << log().join(QStringLiteral(", "));
}

void WebPagesTest::jumpMenuGoesOnlyOnGo_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<int>("optionIndex"); // the option chosen with the keyboard
    QTest::newRow("two levels") << QStringLiteral("two_levels") << 2;
    // Option 0 links to /search?q=a&b='x'"<y>.
    QTest::newRow("quotes and ampersands") << QStringLiteral("special_characters") << 0;
}

void WebPagesTest::jumpMenuGoesOnlyOnGo() {
    QFETCH(QString, caseName);
    QFETCH(int, optionIndex);
    const larkspan::Project project = loadCase(caseName);
    // The page is left in place for the whole test: Go's navigations are refused by the page
    // object, and the chosen option survives them.
    QVERIFY(browser->show(pageOf(QStringLiteral("jumpmenu"), project), 1280));
    RecordingPage* page = browser->page();
    const auto selectedIndex = [&] {
        return browser->js(QStringLiteral("document.querySelector('select').selectedIndex"))
            .toInt();
    };

    // The select has to be the first stop, reached by Tab rather than by script, so that the arrow
    // keys go where a user's would.
    browser->key(Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(browser->focused().value(QStringLiteral("tag")).toString(),
                              QStringLiteral("select"), 5000);
    // Arrow keys and type-ahead change the choice and go nowhere.
    browser->key(Qt::Key_Down);
    // Each step is waited for before the next key, so a key that jumped two options or none is
    // noticed at once.
    QTRY_COMPARE_WITH_TIMEOUT(selectedIndex(), 1, 5000);
    browser->key(Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(selectedIndex(), 2, 5000);
    // Type-ahead: the letter must move the choice to an option whose text starts with it. Which
    // one that is depends on the case, so the first letter alone is compared.
    browser->type(QStringLiteral("S"));
    QTRY_VERIFY_WITH_TIMEOUT(
        browser->js(QStringLiteral("document.querySelector('select').selectedOptions[0].text"))
            .toString()
            .startsWith(QLatin1Char('S')),
        2000);
    // Back to a known start. From option 0 the loop below presses Down optionIndex times, so with
    // 2 the choices passed are 1 and 2, and with 0 nothing is pressed.
    browser->key(Qt::Key_Home);
    QTRY_COMPARE_WITH_TIMEOUT(selectedIndex(), 0, 5000);
    for (int i = 0; i < optionIndex; ++i) {
        browser->key(Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(selectedIndex(), i + 1, 5000);
    }
    // A navigation would arrive asynchronously. The pause gives a wrongly triggered one time to be
    // recorded before the list is checked for being empty.
    QTest::qWait(300);
    QVERIFY2(page->refused.isEmpty(),
             qPrintable(page->refused.value(0).toString() + QStringLiteral(" was requested")));

    // Go goes to the chosen option's link, read back from the DOM with its quotes intact.
    const QString link =
        browser->js(QStringLiteral("document.querySelector('select').value")).toString();
    // An option's index among all option elements is used as the index of its item, so options
    // must come in the items' order with none added in front. The select's value is then compared
    // with the link that the project holds for that item.
    QCOMPARE(link, expectedHref(project.items.ItemAt(
                       browser
                           ->js(QStringLiteral("(function (s) { var o = s.selectedOptions[0];"
                                               " return Array.prototype.indexOf.call("
                                               "s.querySelectorAll('option'), o); })"
                                               "(document.querySelector('select'))"))
                           .toInt())));
    // The page resolves the link against its own address, because the refused request is recorded
    // as an absolute url. Comparing it with the raw link would never match.
    const QUrl target = QUrl(
        browser->js(QStringLiteral("new URL(%1, location.href).href").arg(Browser::quoted(link)))
            .toString());
    browser->key(Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(browser->focused().value(QStringLiteral("tag")).toString(),
                              QStringLiteral("button"), 5000);
    browser->key(Qt::Key_Return);
    // Exactly one request: a form that was both handled by script and submitted by the browser
    // would add a second.
    QTRY_COMPARE_WITH_TIMEOUT(page->refused.size(), 1, 5000);
    QCOMPARE(page->refused.first(), target);
    // Space on Go submits as well.
    browser->key(Qt::Key_Space);
    // The refusal left the page and its focus in place, so Go still has focus and Space works on
    // the same choice.
    QTRY_COMPARE_WITH_TIMEOUT(page->refused.size(), 2, 5000);
    QCOMPARE(page->refused.last(), target);
}

void WebPagesTest::defaultColoursKeepContrast_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("selector"); // the element whose text is measured
    QTest::addColumn<QString>("state");    // normal, hover, focus or current
    for (const QString& id :
         {QStringLiteral("navbar"), QStringLiteral("dropdown"), QStringLiteral("megamenu")}) {
        const QString link = QStringLiteral("a[href='/support/']");
        for (const QString& state :
             {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("focus")}) {
            QTest::newRow(qPrintable(id + QStringLiteral(" link ") + state)) << id << link << state;
        }
        // "current" and "normal" need no action in the test; the selector alone picks the element.
        // "current" rows differ only in measuring the link of the current page.
        QTest::newRow(qPrintable(id + QStringLiteral(" link current")))
            << id << QStringLiteral("a[aria-current='page']") << QStringLiteral("current");
        QTest::newRow(qPrintable(id + QStringLiteral(" link current hover")))
            << id << QStringLiteral("a[aria-current='page']") << QStringLiteral("hover");
    }
    QTest::newRow("navbar toggle normal")
        << QStringLiteral("navbar") << QStringLiteral("button") << QStringLiteral("normal");
    QTest::newRow("navbar toggle hover")
        << QStringLiteral("navbar") << QStringLiteral("button") << QStringLiteral("hover");
    QTest::newRow("navbar toggle focus")
        << QStringLiteral("navbar") << QStringLiteral("button") << QStringLiteral("focus");
    for (const QString& id : {QStringLiteral("dropdown"), QStringLiteral("megamenu")}) {
        QTest::newRow(qPrintable(id + QStringLiteral(" submenu link")))
            << id << QStringLiteral("a[href='/products/phones/']") << QStringLiteral("normal");
        QTest::newRow(qPrintable(id + QStringLiteral(" button focus")))
            << id << QStringLiteral("li > button") << QStringLiteral("focus");
        QTest::newRow(qPrintable(id + QStringLiteral(" button hover")))
            << id << QStringLiteral("li > button") << QStringLiteral("hover");
        for (const QString& state :
             {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("focus")}) {
            QTest::newRow(qPrintable(id + QStringLiteral(" toggle ") + state))
                << id << QStringLiteral("nav > button") << state;
        }
    }
    for (const QString& element :
         {QStringLiteral("label"), QStringLiteral("select"), QStringLiteral("button")}) {
        QTest::newRow(qPrintable(QStringLiteral("jumpmenu ") + element + QStringLiteral(" normal")))
            << QStringLiteral("jumpmenu") << element << QStringLiteral("normal");
    }
    QTest::newRow("jumpmenu select focus")
        << QStringLiteral("jumpmenu") << QStringLiteral("select") << QStringLiteral("focus");
    QTest::newRow("jumpmenu button focus")
        << QStringLiteral("jumpmenu") << QStringLiteral("button") << QStringLiteral("focus");
    QTest::newRow("jumpmenu button hover")
        << QStringLiteral("jumpmenu") << QStringLiteral("button") << QStringLiteral("hover");
}

void WebPagesTest::defaultColoursKeepContrast() {
    QFETCH(QString, templateId);
    QFETCH(QString, selector);
    QFETCH(QString, state);
    // Toggles only show on narrow screens.
    const bool toggle =
        (templateId == QLatin1String("navbar") && selector == QLatin1String("button")) ||
        selector == QLatin1String("nav > button");
    const int width = toggle ? 360 : 1280;
    QVERIFY(browser->show(pageOf(templateId, loadCase(QStringLiteral("selected_item"))), width));
    const QString element =
        QStringLiteral("document.querySelector(%1)").arg(Browser::quoted(selector));
    // The navbar and the jump menu have no submenu to open. For the other two, buttons are
    // measured in the closed state, and links after the first submenu has been opened.
    if (templateId != QLatin1String("navbar") && templateId != QLatin1String("jumpmenu") &&
        !selector.endsWith(QLatin1String("button"))) {
        expand(templateId); // the current item and the measured submenu link sit in the submenu
    }
    // A hidden element still has computed colours, so without this check the test could pass on
    // text that nobody sees.
    QVERIFY2(browser->js(QStringLiteral("larkspanTest.visible(%1)").arg(element)).toBool(),
             "the element does not show");
    const QString isFocused = QStringLiteral("document.activeElement === %1").arg(element);
    if (state == QLatin1String("hover")) {
        browser->hover(browser->centreOf(selector));
        QTRY_VERIFY_WITH_TIMEOUT(
            browser->js(element + QStringLiteral(".matches(':hover')")).toBool(), 5000);
    } else if (state == QLatin1String("focus")) {
        // Focus is moved by Tab because the outline belongs to :focus-visible, which the engine
        // grants to keyboard focus; the next line makes sure of it.
        QVERIFY(tabTo([&](const QJsonObject&) { return browser->js(isFocused).toBool(); }, 40));
        QVERIFY(browser->js(element + QStringLiteral(".matches(':focus-visible')")).toBool());
        const QJsonObject outline =
            browser->json(QStringLiteral("larkspanTest.outline(%1)").arg(element)).toObject();
        QVERIFY2(outline.value(QStringLiteral("style")).toString() != QLatin1String("none"),
                 "no focus outline");
        // Thickness in CSS pixels and contrast are judged separately: a strong colour cannot make
        // up for a thin line. The contrast is the lower of two, over the element's parent and over
        // the bare page, since the outline may lie over either.
        QVERIFY(outline.value(QStringLiteral("width")).toDouble() >= 2);
        QVERIFY2(outline.value(QStringLiteral("contrast")).toDouble() >= 3,
                 qPrintable(QString::number(outline.value(QStringLiteral("contrast")).toDouble())));
    }
    // Transitions have settled when two readings a moment apart agree.
    const QString measure = QStringLiteral("larkspanTest.textContrast(%1)").arg(element);
    double ratio = browser->js(measure).toDouble();
    // Up to 20 readings, 100 ms apart, so about two seconds at most. Exact equality is enough
    // because a finished transition gives the same computed colours again. The last reading is the
    // one that is judged.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(100);
        const double next = browser->js(measure).toDouble();
        if (next == ratio) {
            break;
        }
        ratio = next;
    }
    // 4.5:1 is the WCAG AA minimum for normal text, applied here in all states, hover included.
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio)));
}

void WebPagesTest::paintedColoursAgreeWithTheCheck_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("foreground"); // the pair's foreground field
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("selector");     // the element that shows the pair
    QTest::addColumn<QStringList>("settings"); // name=value, light and dark
    // Each set gives light and dark fields together, so the same row makes sense in both runs.
    // They cover a bar that lets the page through, alpha in several notations, colour names and
    // hsl forms. Fields that are not listed keep their defaults.
    const QList<std::pair<const char*, QStringList>> colours{
        {"transparent bar",
         {QStringLiteral("backgroundColor=transparent"),
          QStringLiteral("darkBackgroundColor=transparent")}},
        {"alpha",
         {QStringLiteral("backgroundColor=rgba(30, 58, 138, 0.25)"),
          QStringLiteral("textColor=rgba(0, 0, 0, 0.75)"),
          QStringLiteral("hoverBackgroundColor=#1e3a8a40"),
          QStringLiteral("darkBackgroundColor=rgba(255, 255, 255, 0.1)"),
          QStringLiteral("darkTextColor=rgb(255 255 255 / 0.7)"),
          QStringLiteral("darkHoverBackgroundColor=rgba(147, 197, 253, 0.3)"),
          QStringLiteral("darkFocusColor=rgba(147, 197, 253, 0.8)")}},
        {"named",
         {QStringLiteral("backgroundColor=navy"), QStringLiteral("textColor=white"),
          QStringLiteral("focusColor=yellow"), QStringLiteral("darkBackgroundColor=black"),
          QStringLiteral("darkTextColor=silver"), QStringLiteral("darkFocusColor=gold")}},
        {"hsl",
         {QStringLiteral("backgroundColor=hsl(210, 40%, 96%)"),
          QStringLiteral("textColor=hsl(220 50% 30%)"),
          QStringLiteral("darkBackgroundColor=hsl(222 47% 11% / 0.8)"),
          QStringLiteral("darkTextColor=hsla(40, 80%, 70%, 0.9)")}},
    };
    // One text or outline colour as a visitor can see it: the template, the field the colour comes
    // from, the state in which it applies and the element to measure.
    struct Shown {
        const char* templateId;
        const char* foreground;
        const char* state;
        const char* selector;
    };
    const Shown shown[] = {
        {"navbar", "textColor", "normal", "a[href='/support/']"},
        {"navbar", "hoverTextColor", "hover", "a[href='/support/']"},
        {"navbar", "currentTextColor", "current", "a[aria-current='page']"},
        {"navbar", "focusColor", "focus", "a[href='/support/']"},
        {"dropdown", "textColor", "normal", "a[href='/support/']"},
        {"dropdown", "hoverTextColor", "hover", "a[href='/support/']"},
        {"dropdown", "currentTextColor", "current", "a[aria-current='page']"},
        {"dropdown", "focusColor", "focus", "a[href='/support/']"},
        {"megamenu", "textColor", "normal", "a[href='/support/']"},
        {"megamenu", "hoverTextColor", "hover", "a[href='/support/']"},
        {"megamenu", "focusColor", "focus", "a[href='/support/']"},
        {"jumpmenu", "textColor", "normal", "label"},
        {"jumpmenu", "focusColor", "focus", "select"},
    };
    // Thirteen pairs times four colour sets give 52 rows, named like "navbar textColor
    // normal/alpha".
    for (const Shown& row : shown) {
        for (const auto& [name, settings] : colours) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2 %3/%4")
                               .arg(QLatin1String(row.templateId), QLatin1String(row.foreground),
                                    QLatin1String(row.state), QLatin1String(name))))
                << QString::fromLatin1(row.templateId) << QString::fromLatin1(row.foreground)
                << QString::fromLatin1(row.state) << QString::fromLatin1(row.selector) << settings;
        }
    }
}

// The contrast the engine paints, from its computed colours laid over each other up to the page's
// root by WCAG 2's formula in the page, agrees with the check's figure for the same pair, in the
// light run with the light pair and in the dark run with the dark one.
void WebPagesTest::paintedColoursAgreeWithTheCheck() {
    QFETCH(QString, templateId);
    QFETCH(QString, foreground);
    QFETCH(QString, state);
    QFETCH(QString, selector);
    QFETCH(QStringList, settings);
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    larkspan::Project project = loadCase(QStringLiteral("selected_item"));
    larkspan::FieldValues values = larkspan::SettingsFor(project, menuTemplate);
    for (const QString& setting : settings) {
        // The text is split at the first "=": "textColor=white" gives the name "textColor" and the
        // value "white". The value is taken from there to the end, so spaces, commas and brackets
        // in a colour stay as they are.
        const auto index =
            menuTemplate.fieldIndex(setting.section(QLatin1Char('='), 0, 0).toStdString());
        // A misspelt or removed field name stops the row here; without this the setting would be
        // dropped and the defaults compared instead.
        QVERIFY(index);
        values[*index] = setting.section(QLatin1Char('='), 1).toStdString();
    }
    project.settings[menuTemplate.id()] = values;
    // Builds the dark field's name from the light one by putting "dark" in front and raising the
    // first letter: "textColor" becomes "darkTextColor".
    const QString pairName =
        darkRun() ? QStringLiteral("dark") + foreground.at(0).toUpper() + foreground.mid(1)
                  : foreground;
    std::optional<double> checked;
    // The figure is computed from the settings alone, with no browser. It is looked up by
    // foreground field and state, the two things that name a pair in the table.
    for (const larkspan::PairContrast& measured :
         larkspan::MeasureContrasts(menuTemplate, values)) {
        if (measured.pair->foreground == pairName.toStdString() &&
            measured.pair->state == state.toStdString()) {
            checked = measured.ratio;
            break; // the first pair of that text in that state: the one on the bar
        }
    }
    // An empty optional means that the checker does not know this pair. That must fail, as there
    // would be nothing to compare the painted colour with.
    QVERIFY2(checked, qPrintable(pairName + QStringLiteral(" is not measured")));

    QVERIFY(browser->show(pageOf(templateId, project), 1280));
    // Colours are read once here, without waiting for them to settle as
    // defaultColoursKeepContrast() does. With transitions off, a hover state has its final colours
    // as soon as it applies.
    QVERIFY(browser
                ->js(QStringLiteral("(function (s) { s.textContent = '* { transition: none "
                                    "!important; }'; document.head.appendChild(s); return "
                                    "true; })(document.createElement('style'))"))
                .toBool());
    const QString element =
        QStringLiteral("document.querySelector(%1)").arg(Browser::quoted(selector));
    if (!browser->js(QStringLiteral("larkspanTest.visible(%1)").arg(element)).toBool()) {
        QVERIFY(expand(templateId)); // the current page's entry sits in a submenu
    }
    QVERIFY(browser->js(QStringLiteral("larkspanTest.visible(%1)").arg(element)).toBool());
    double painted = 0;
    // A focus pair is about the outline, the others about text, so the two are read with different
    // helpers. Focus must again come from Tab, or the outline would not be drawn.
    if (state == QLatin1String("focus")) {
        QVERIFY(tabTo(
            [&](const QJsonObject&) {
                return browser->js(QStringLiteral("document.activeElement === %1").arg(element))
                    .toBool();
            },
            40));
        painted = browser->json(QStringLiteral("larkspanTest.outline(%1)").arg(element))
                      .toObject()
                      .value(QStringLiteral("contrast"))
                      .toDouble();
    } else {
        if (state == QLatin1String("hover")) {
            browser->hover(browser->centreOf(selector));
            QTRY_VERIFY_WITH_TIMEOUT(
                browser->js(element + QStringLiteral(".matches(':hover')")).toBool(), 5000);
        }
        painted =
            browser->js(QStringLiteral("larkspanTest.textContrast(%1)").arg(element)).toDouble();
    }
    // The engine keeps colours in whole 8-bit steps, alphas too.
    QVERIFY2(qAbs(painted - *checked) <= 0.03,
             qPrintable(QStringLiteral("painted %1:1, checked %2:1").arg(painted).arg(*checked)));
}

// One row per template at a desktop and a phone width: columns templateId and width.
static void addTemplateAtEachWidthRows() {
    // Columns and rows go into the table of the test whose _data slot is running, so this must be
    // called from such a slot, before the slot adds anything of its own.
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("width");
    for (const QString& id : kTemplates) {
        for (const int width : {1280, 360}) {
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(id).arg(width))) << id << width;
        }
    }
}

void WebPagesTest::targetsAreAtLeast24Pixels_data() {
    addTemplateAtEachWidthRows();
}

void WebPagesTest::targetsAreAtLeast24Pixels() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    QVERIFY(browser->show(pageOf(templateId, loadCase(QStringLiteral("two_levels"))), width));
    // The result is ignored on purpose: where a button shows, the opened links are measured too,
    // and where none does, the page is measured as it stands.
    expand(templateId);
    QCOMPARE(browser->json(QStringLiteral("larkspanTest.smallTargets()")).toArray(), QJsonArray{});
    // The helper lists offenders, so a page with no controls at all would give an empty list and
    // pass. This makes sure that there was something to measure.
    QVERIFY(browser->js(QStringLiteral("document.querySelectorAll('a, button, select').length"))
                .toInt() > 0);
}

void WebPagesTest::nothingScrollsSidewaysAt320Pixels_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<bool>("expanded");
    for (const QString& id : kTemplates) {
        for (const QString& name : {QStringLiteral("many_items"), QStringLiteral("unicode"),
                                    QStringLiteral("forty_by_five_by_five")}) {
            QTest::newRow(qPrintable(id + QLatin1Char('/') + name)) << id << name << false;
            if (pageOf(id, loadCase(name)).contains("aria-controls=\"")) {
                QTest::newRow(
                    qPrintable(id + QLatin1Char('/') + name + QStringLiteral("/expanded")))
                    << id << name << true;
            }
        }
    }
}

void WebPagesTest::nothingScrollsSidewaysAt320Pixels() {
    QFETCH(QString, templateId);
    QFETCH(QString, caseName);
    QFETCH(bool, expanded);
    // 320 CSS pixels is the width at which WCAG asks content to reflow; it equals a 1280 px window
    // zoomed to 400 %.
    QVERIFY(browser->show(pageOf(templateId, loadCase(caseName)), 320, 640));
    if (expanded) {
        // The first call must open something, since the row exists only for pages with a
        // disclosure button. The second may find nothing left to open, so its result is not
        // checked.
        QVERIFY(expand(templateId));
        expand(templateId); // a submenu too, where the first was a toggle
    }
    const QJsonArray widths = browser
                                  ->json(QStringLiteral("[document.documentElement.scrollWidth, "
                                                        "document.documentElement.clientWidth]"))
                                  .toArray();
    // The document scrolls sideways as soon as its content is wider than the viewport. scrollWidth
    // is never smaller than clientWidth, so passing means that they are equal.
    QVERIFY2(widths.at(0).toInt() <= widths.at(1).toInt(),
             qPrintable(QStringLiteral("scrollWidth %1 > clientWidth %2")
                            .arg(widths.at(0).toInt())
                            .arg(widths.at(1).toInt())));
    // If the reading had failed both numbers would be 0 and the comparison above would hold; a
    // positive width rules that out.
    QVERIFY(widths.at(1).toInt() > 0);
}

void WebPagesTest::everyLinkShowsWithoutScript_data() {
    addTemplateAtEachWidthRows();
}

void WebPagesTest::everyLinkShowsWithoutScript() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    browser->setScriptsEnabled(false);
    // The guard also runs when a QVERIFY returns early from the test. Without it one failure here
    // would leave script off for all later tests.
    const auto restore = qScopeGuard([&] { browser->setScriptsEnabled(true); });
    const larkspan::Project project = loadCase(QStringLiteral("two_levels"));
    QVERIFY(browser->show(pageOf(templateId, project), width));
    // The menus' script sets data-enhanced when it has run, so its absence confirms that script
    // was really off. The question itself is answered from the application's world, which still
    // runs.
    QVERIFY(!browser->js(QStringLiteral("document.querySelector('[data-enhanced]') !== null"))
                 .toBool());
    // Every link shows inside the navigation landmark, as a link (a noscript list included).
    QVERIFY(browser
                ->js(QStringLiteral("Array.prototype.every.call(document.querySelectorAll('a'),"
                                    " function (a) { return a.closest('nav') !== null; })"))
                .toBool());
    // Visible links in document order are compared with all items in list order, as whole arrays.
    // A hidden link, a duplicate, an extra link or a changed order each makes them differ.
    const QJsonArray shown =
        browser
            ->json(QStringLiteral("Array.prototype.filter.call(document.querySelectorAll('a'),"
                                  " larkspanTest.visible).map(function (a) {"
                                  " return a.getAttribute('href'); })"))
            .toArray();
    QJsonArray expected;
    for (const larkspan::MenuItem& item : project.items.items()) {
        expected << expectedHref(item);
    }
    QCOMPARE(shown, expected);
    // Buttons that could do nothing without script do not show.
    QCOMPARE(browser
                 ->js(QStringLiteral("Array.prototype.filter.call("
                                     "document.querySelectorAll('button[aria-controls]'),"
                                     " larkspanTest.visible).length"))
                 .toInt(),
             0);
}

void WebPagesTest::keyboardReachesEveryDestination_data() {
    addTemplateAtEachWidthRows();
}

// Tab, with Enter on each closed disclosure button, reaches every item's link, or a select that
// offers it.
void WebPagesTest::keyboardReachesEveryDestination() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    const larkspan::Project project = loadCase(QStringLiteral("two_levels"));
    QVERIFY(browser->show(pageOf(templateId, project), width));
    // A set, because links may repeat and because the order is not this test's concern; the
    // keyboard walks above check that.
    QSet<QString> wanted;
    for (const larkspan::MenuItem& item : project.items.items()) {
        wanted << expectedHref(item);
    }
    QSet<QString> reached;
    const QString markFocused =
        QStringLiteral("(function (e) { var n = (window.tabCount || 0) + 1; window.tabCount = n;"
                       " e.setAttribute('data-tab-mark', n); return n; })(document.activeElement)");
    // subtract() changes wanted in place: after each round the links reached so far are gone from
    // it, and the loop ends when it is empty. Forty Tab presses are the limit, so a page that
    // traps focus ends the loop too.
    for (int i = 0; i < 40 && !wanted.subtract(reached).isEmpty(); ++i) {
        const int mark = browser->js(markFocused).toInt();
        browser->key(Qt::Key_Tab);
        if (!Browser::waitUntil(
                [&] {
                    return browser
                               ->js(QStringLiteral("document.activeElement.getAttribute("
                                                   "'data-tab-mark')"))
                               .toString() != QString::number(mark);
                },
                3000)) {
            break; // focus left the page
        }
        const QJsonObject f = browser->focused();
        const QString tag = f.value(QStringLiteral("tag")).toString();
        if (tag == QLatin1String("a")) {
            reached << f.value(QStringLiteral("href")).toString();
        } else if (tag == QLatin1String("select")) {
            // One stop on a select counts for all its options, as the arrow keys reach them. The
            // option values are the links, the same form as the href of an anchor.
            for (const QJsonValue& value :
                 browser
                     ->json(QStringLiteral("Array.prototype.map.call(document.activeElement."
                                           "options, function (o) { return o.value; })"))
                     .toArray()) {
                reached << value.toString();
            }
        } else if (tag == QLatin1String("button") &&
                   f.value(QStringLiteral("expanded")).toString() == QLatin1String("false")) {
            browser->key(Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(
                browser->focused().value(QStringLiteral("expanded")).toString(),
                QStringLiteral("true"), 5000);
        }
    }
    // Subtracts once more, because the loop may have ended by its limit or by the break before the
    // last links were taken out. What remains is listed in the failure message.
    QVERIFY2(wanted.subtract(reached).isEmpty(),
             qPrintable(QStringList(wanted.values()).join(QStringLiteral(", ")) +
                        QStringLiteral(" not reached")));
    QVERIFY(browser->page()->refused.isEmpty());
}

// The page of two_levels with its first nested item ("Laptops", item 3) selected.
QByteArray selectedChildPage(const QString& templateId) {
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    larkspan::Project project = loadCase(QStringLiteral("two_levels"));
    larkspan::FieldValues values = larkspan::SettingsFor(project, menuTemplate);
    // The third item, nested under the second.
    values[*menuTemplate.fieldIndex("selectedItem")] = std::to_string(3);
    project.settings[menuTemplate.id()] = values;
    // The page is generated from the changed values directly; they are also stored in the project
    // above, so both routes describe the same menu.
    const larkspan::GeneratedCode code = menuTemplate.generate(project.items, values);
    return QByteArray::fromStdString(larkspan::LinesToText(code.page));
}

void WebPagesTest::currentSectionShowsWhileClosed_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("width");
    for (const QString& id : templatesWhere([](const larkspan::TemplateCapabilities& c) {
             return c.page == larkspan::PageKind::kHtml5 && c.marksCurrentItem && c.maxDepth > 0;
         })) {
        // Pages that show a selected nested item as an option of a select mark no section.
        const QByteArray page = selectedChildPage(id);
        // The search starts at the body because the style sheet in the head may contain the same
        // attribute in a selector, which would count pages that never mark a section.
        if (!page.mid(page.indexOf("<body>")).contains("aria-current=\"true\"")) {
            continue;
        }
        for (const int width : {1280, 360}) {
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(id).arg(width))) << id << width;
        }
    }
}

// The selected item is nested: its parent is the current section, marked by a bar under it in
// its text colour (at least 3:1 against the background; CanvasText under forced colours) in the
// normal and hover states, with every submenu and toggle closed.
void WebPagesTest::currentSectionShowsWhileClosed() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    QVERIFY(browser->show(selectedChildPage(templateId), width));
    const QString selector = QStringLiteral("a[aria-current='true']");
    const QString element = QStringLiteral("document.querySelector(\"%1\")").arg(selector);
    // Exactly one entry may carry the mark: the parent of the selected item, not the item itself,
    // which is the current page.
    QCOMPARE(browser->js(QStringLiteral("document.querySelectorAll(\"%1\").length").arg(selector))
                 .toInt(),
             1);
    QCOMPARE(browser->js(element + QStringLiteral(".getAttribute('href')")).toString(),
             QStringLiteral("/products/"));
    // A narrow page may hide the whole list behind its toggle: open that, not the submenu.
    if (!browser->js(QStringLiteral("larkspanTest.visible(%1)").arg(element)).toBool()) {
        // expand() opens the first closed button that shows. When the whole list is hidden that is
        // the toggle, so the submenu holding the selected item stays closed, which is the state
        // under test.
        QVERIFY(expand(templateId));
    }
    QVERIFY(browser->js(QStringLiteral("larkspanTest.visible(%1)").arg(element)).toBool());
    // Reads the entry's bottom border and compares its colour with the text colour. The contrast
    // is measured on the text, which serves for the border as well because "same" requires the two
    // to be equal. CanvasText is resolved through a short-lived span, since computed styles give
    // rgb values and not the keyword.
    const QString bar =
        QStringLiteral("(function (e) { var s = getComputedStyle(e); return {width: parseFloat("
                       "s.borderBottomWidth), style: s.borderBottomStyle, contrast: "
                       "larkspanTest.textContrast(e),"
                       " same: s.borderBottomColor === s.color, canvasText: s.borderBottomColor"
                       " === (function (p) { p.style.color = 'CanvasText';"
                       " document.body.appendChild(p); var c = getComputedStyle(p).color;"
                       " p.remove(); return c; })(document.createElement('span'))}; })(%1)")
            .arg(element);
    for (const bool hover : {false, true}) {
        if (hover) {
            browser->hover(browser->centreOf(selector));
            QTRY_VERIFY_WITH_TIMEOUT(
                browser->js(element + QStringLiteral(".matches(':hover')")).toBool(), 5000);
            QTest::qWait(300); // the colour transition
        }
        // Read again for each state, because the hover colours differ from the normal ones and the
        // bar must follow the text's colour in both.
        const QJsonObject mark = browser->json(bar).toObject();
        // Forced colours draw the bar in the system's text colour, CanvasText.
        QVERIFY2(mark.value(QStringLiteral("width")).toDouble() >= 2 &&
                     mark.value(QStringLiteral("style")).toString() == QLatin1String("solid") &&
                     mark.value(forcedColoursRun() ? QStringLiteral("canvasText")
                                                   : QStringLiteral("same"))
                         .toBool(),
                 qPrintable(QString::fromUtf8(QJsonDocument(mark).toJson())));
        QVERIFY(mark.value(QStringLiteral("contrast")).toDouble() >= 3);
    }
}

void WebPagesTest::submenusOpenUnderTheirOwnEntry_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("width");
    for (const QString& id : kTemplates) {
        // Submenu buttons sit in the list's entries, after the entry's link; panels of three
        // levels span the whole menu instead.
        if (!pageOf(id, loadCase(QStringLiteral("two_levels")))
                 .contains("</a><button type=\"button\"") ||
            pageOf(id, loadCase(QStringLiteral("two_levels"))).contains("-panel\"")) {
            continue;
        }
        for (const int width : {1280, 768}) {
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(id).arg(width))) << id << width;
        }
    }
}

// With 40 parents the bar takes several rows: each submenu still opens right under its own
// entry, starting at the entry's edge (or ending at it where it would pass the window's edge),
// and stays inside the window.
void WebPagesTest::submenusOpenUnderTheirOwnEntry() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    QVERIFY(browser->show(pageOf(templateId, loadCase(QStringLiteral("many_items"))), width));
    const int count =
        browser
            ->js(QStringLiteral("document.querySelectorAll('li > button[aria-controls]').length"))
            .toInt();
    QVERIFY(count >= 40);
    // The first two buttons, one in the middle and the last: with 40 buttons these are 0, 1, 20
    // and 39. Together they cover the start of the first row, a later row and the end of the bar,
    // where a submenu may have to turn the other way.
    for (const int i : {0, 1, count / 2, count - 1}) {
        // One script clicks and measures, so nothing can change in between. The gap runs from the
        // button's bottom to the submenu's top; startGap and endGap compare the submenu's edges
        // with those of the list entry. All of it is returned at once, so a failure message shows
        // the whole picture.
        const QJsonObject box =
            browser
                ->json(QStringLiteral(
                           "(function (b) { b.click(); var s = document.getElementById("
                           "b.getAttribute('aria-controls')); var e = b.parentNode"
                           ".getBoundingClientRect(); var r = s.getBoundingClientRect();"
                           " var bb = b.getBoundingClientRect();"
                           " return {open: larkspanTest.visible(s), gap: r.top - bb.bottom,"
                           " startGap: r.left - e.left, endGap: e.right - r.right, left: r.left,"
                           " right: r.right, width: document.documentElement.clientWidth}; })"
                           "(document.querySelectorAll('li > button[aria-controls]')[%1])")
                           .arg(i))
                .toObject();
        const auto v = [&](const char* key) { return box.value(QLatin1String(key)).toDouble(); };
        const QString what = QString::fromUtf8(QJsonDocument(box).toJson(QJsonDocument::Compact));
        QVERIFY2(box.value(QStringLiteral("open")).toBool(), qPrintable(what));
        // Right under the entry's button row, not below the whole bar.
        QVERIFY2(v("gap") >= -1 && v("gap") <= 8, qPrintable(what));
        // One edge has to line up within a pixel: the start edge as a rule, the end edge where the
        // submenu had to turn. Half a pixel of tolerance in the next check covers fractional
        // layout.
        QVERIFY2(std::abs(v("startGap")) <= 1 || std::abs(v("endGap")) <= 1, qPrintable(what));
        QVERIFY2(v("left") >= -0.5 && v("right") <= v("width") + 0.5, qPrintable(what));
        // axe looks at the page once per row, with the first submenu open; for the other buttons
        // the list stays empty and the check passes trivially.
        const QStringList violations = i == 0 ? browser->axeViolations() : QStringList();
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    }
}

void WebPagesTest::panelsOpenUnderTheBar_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("width");
    for (const QString& id : templatesWhere([](const larkspan::TemplateCapabilities& c) {
             return c.page == larkspan::PageKind::kHtml5 && c.maxDepth > 1;
         })) {
        // Only the templates that open a panel under the whole bar; a drop-down's lists hang
        // from their own entry.
        if (!pageOf(id, loadCase(QStringLiteral("two_levels"))).contains("-panel\"")) {
            continue;
        }
        for (const int width : {1280, 768}) {
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(id).arg(width))) << id << width;
        }
    }
}

// Each panel opens right under the whole bar, as wide as the menu and inside the window, with
// its groups side by side in columns; one panel at a time.
void WebPagesTest::panelsOpenUnderTheBar() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    // The generated menu is used so that each panel has five groups, enough to see whether they
    // stand in columns.
    QVERIFY(browser->show(pageOf(templateId, fortyByFiveByFive()), width));
    const int count =
        browser
            ->js(QStringLiteral("document.querySelectorAll('li > button[aria-controls]').length"))
            .toInt();
    QCOMPARE(count, 40);
    for (const int i : {0, 1, count / 2, count - 1}) {
        // Measures the panel against the nav as a whole, not against its entry. firstRow counts
        // the panel's children whose top is within a pixel of the first child's, that is, the
        // groups standing in the first row. openPanels counts all expanded buttons in the
        // document.
        const QJsonObject box =
            browser
                ->json(QStringLiteral(
                           "(function (b) { b.click(); var p = document.getElementById("
                           "b.getAttribute('aria-controls')); var n = b.closest('nav')"
                           ".getBoundingClientRect(); var r = p.getBoundingClientRect();"
                           " var tops = Array.prototype.map.call(p.children, function (g) {"
                           " return g.getBoundingClientRect().top; });"
                           " return {open: larkspanTest.visible(p), gap: r.top - n.bottom,"
                           " left: r.left - n.left, right: n.right - r.right,"
                           " inside: r.left >= -0.5 && r.right <= "
                           "document.documentElement.clientWidth + 0.5,"
                           " firstRow: tops.filter(function (t) { return Math.abs(t - tops[0]) <"
                           " 1; }).length, openPanels: document.querySelectorAll("
                           "'button[aria-expanded=\"true\"]').length}; })"
                           "(document.querySelectorAll('li > button[aria-controls]')[%1])")
                           .arg(i))
                .toObject();
        const auto v = [&](const char* key) { return box.value(QLatin1String(key)).toDouble(); };
        const QString what = QString::fromUtf8(QJsonDocument(box).toJson(QJsonDocument::Compact));
        QVERIFY2(box.value(QStringLiteral("open")).toBool(), qPrintable(what));
        QVERIFY2(std::abs(v("gap")) <= 1, qPrintable(what));
        QVERIFY2(std::abs(v("left")) <= 1 && std::abs(v("right")) <= 1, qPrintable(what));
        QVERIFY2(box.value(QStringLiteral("inside")).toBool(), qPrintable(what));
        // At 12em a column, a wide window shows several groups side by side.
        QVERIFY2(v("firstRow") >= (width >= 1280 ? 5 : 3), qPrintable(what));
        // The buttons are clicked one after the other without closing anything, so a count of 1
        // shows that each click also closed the panel before it.
        QCOMPARE(v("openPanels"), 1.0);
        const QStringList violations = i == 0 ? browser->axeViolations() : QStringList();
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    }
}

void WebPagesTest::axeFindsNoViolationsWithEachPanelOpen_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("width");
    for (const QString& id : templatesWhere([](const larkspan::TemplateCapabilities& c) {
             return c.page == larkspan::PageKind::kHtml5 && c.maxDepth > 1;
         })) {
        for (const int width : {1280, 768, 375, 320}) {
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(id).arg(width))) << id << width;
        }
    }
}

// Three levels at a desktop, a tablet and two phone widths: collapsed, then with each panel
// open in turn (behind the opened toggle where the list folds).
void WebPagesTest::axeFindsNoViolationsWithEachPanelOpen() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    const larkspan::Project project = loadCase(QStringLiteral("three_levels"));
    QVERIFY(browser->show(pageOf(templateId, project), width));
    // The collapsed state is checked before anything is clicked, as later steps never return to
    // it.
    QStringList violations = browser->axeViolations();
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    // A hidden toggle has an offsetWidth of 0 and is left alone, so this does something only where
    // the list is folded. The test goes on either way; if the list had stayed folded, the
    // visibility check on the first panel would fail.
    browser->js(QStringLiteral("(function (t) { if (t && t.offsetWidth > 0) t.click(); })"
                               "(document.querySelector('nav > button[aria-controls]'))"));
    const int panels =
        browser
            ->js(QStringLiteral("document.querySelectorAll('li > button[aria-controls]').length"))
            .toInt();
    // Without this a page whose buttons were not found would run the loop zero times and pass.
    QVERIFY(panels > 0);
    for (int i = 0; i < panels; ++i) {
        // The click and the visibility test happen in one script, so the panel has to be shown at
        // once by the click handler. Panels opened earlier are not closed here; that is left to
        // the menu.
        QVERIFY(browser
                    ->js(QStringLiteral("(function (b) { b.click(); return larkspanTest.visible("
                                        "document.getElementById(b.getAttribute('aria-controls')));"
                                        " })(document.querySelectorAll('li > "
                                        "button[aria-controls]')[%1])")
                             .arg(i))
                    .toBool());
        violations = browser->axeViolations();
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    }
}

void WebPagesTest::narrowPagesFoldTheListBehindAToggle_data() {
    QTest::addColumn<QString>("templateId");
    for (const QString& id : kTemplates) {
        // A toggle controls the whole list.
        if (pageOf(id, loadCase(QStringLiteral("two_levels")))
                .contains("-toggle\" aria-expanded")) {
            QTest::newRow(qPrintable(id)) << id;
        }
    }
}

// At 375 px the list starts folded behind the Menu button: the menu takes one short row
// before the page's content, and the button opens every entry.
void WebPagesTest::narrowPagesFoldTheListBehindAToggle() {
    QFETCH(QString, templateId);
    QVERIFY(browser->show(pageOf(templateId, loadCase(QStringLiteral("many_items"))), 375));
    const auto shownLinks = [&] {
        return browser
            ->js(QStringLiteral("Array.prototype.filter.call(document.querySelectorAll('a'), "
                                "larkspanTest.visible).length"))
            .toInt();
    };
    // Not one link may show while the list is folded, the nested ones included.
    QCOMPARE(shownLinks(), 0);
    const double height =
        browser->js(QStringLiteral("document.querySelector('nav').getBoundingClientRect().height"))
            .toDouble();
    // 64 px leaves room for a single row with the button; a list that was folded but still took up
    // space would exceed it.
    QVERIFY2(height <= 64, qPrintable(QString::number(height)));
    QVERIFY(expand(templateId));
    // The case has at least 40 top entries with submenus, and their links must all show once the
    // list is open, with the submenus themselves still closed.
    QVERIFY(shownLinks() >= 40);
}

void WebPagesTest::rightToLeftPagesAreMirrored_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("expanded");
    for (const QString& id : kTemplates) {
        const bool hasButtons =
            pageOf(id, loadCase(QStringLiteral("two_levels"))).contains("aria-controls=\"");
        for (const int width : {1280, 360}) {
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(id).arg(width)))
                << id << width << false;
            if (hasButtons) {
                QTest::newRow(qPrintable(QStringLiteral("%1/%2/expanded").arg(id).arg(width)))
                    << id << width << true;
            }
        }
    }
}

// In Arabic the page and the menu are right to left, and every control's box is the mirror of
// its box in the English page: submenus, indents and the toggle included.
void WebPagesTest::rightToLeftPagesAreMirrored() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    QFETCH(bool, expanded);
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    larkspan::Project project = loadCase(QStringLiteral("two_levels"));
    // Set inside the lambda and read outside it: QSKIP returns from the function it stands in
    // without a value, which a lambda that returns an array cannot do.
    bool nothingToExpand = false;
    // Builds the page in the given language and measures all visible controls by their distance
    // from both sides of the viewport. The browser keeps showing that page afterwards, so
    // questions about the document's direction must be asked before the next call.
    const auto boxes = [&](const QString& language) -> QJsonArray {
        larkspan::FieldValues values = larkspan::SettingsFor(project, menuTemplate);
        values[*menuTemplate.fieldIndex("language")] = language.toStdString();
        project.settings[menuTemplate.id()] = values;
        if (!browser->show(pageOf(templateId, project), width)) {
            return {};
        }
        if (expanded && !expand(templateId)) {
            nothingToExpand = true;
            return {};
        }
        return browser
            ->json(QStringLiteral(
                "(function () { var w = document.documentElement.clientWidth;"
                " return Array.prototype.filter.call(document.querySelectorAll("
                "'a, button, select, label'), larkspanTest.visible).map(function (e) {"
                " var r = e.getBoundingClientRect(); return {what: e.outerHTML.slice(0, 60),"
                " left: r.left, right: w - r.right, top: r.top}; }); })()"))
            .toArray();
    };
    // English is measured first, and an empty result there can have two reasons: nothing to
    // expand, which skips the row, or a failed load, which fails at the check below.
    const QJsonArray ltr = boxes(QStringLiteral("en"));
    if (nothingToExpand) {
        QSKIP("no disclosure button shows at this width");
    }
    QVERIFY(!ltr.isEmpty());
    QCOMPARE(browser->js(QStringLiteral("document.documentElement.dir")).toString(),
             QStringLiteral("ltr"));
    const QJsonArray rtl = boxes(QStringLiteral("ar"));
    QCOMPARE(browser->js(QStringLiteral("document.documentElement.dir")).toString(),
             QStringLiteral("rtl"));
    QCOMPARE(browser->js(QStringLiteral("document.querySelector('nav').dir")).toString(),
             QStringLiteral("rtl"));
    // Boxes are paired by their place in the document, so both pages must show the same number of
    // controls or the comparison would match unrelated ones.
    QCOMPARE(rtl.size(), ltr.size());
    for (qsizetype i = 0; i < ltr.size(); ++i) {
        const QJsonObject l = ltr.at(i).toObject();
        const QJsonObject r = rtl.at(i).toObject();
        const QString what = l.value(QStringLiteral("what")).toString();
        // The left gap in English is the right gap in Arabic, and the other way round.
        QVERIFY2(std::abs(l.value(QStringLiteral("left")).toDouble() -
                          r.value(QStringLiteral("right")).toDouble()) <= 1.5 &&
                     std::abs(l.value(QStringLiteral("right")).toDouble() -
                              r.value(QStringLiteral("left")).toDouble()) <= 1.5 &&
                     std::abs(l.value(QStringLiteral("top")).toDouble() -
                              r.value(QStringLiteral("top")).toDouble()) <= 1.5,
                 qPrintable(what + QStringLiteral(": ltr %1 %2, rtl %3 %4")
                                       .arg(l.value(QStringLiteral("left")).toDouble())
                                       .arg(l.value(QStringLiteral("right")).toDouble())
                                       .arg(r.value(QStringLiteral("left")).toDouble())
                                       .arg(r.value(QStringLiteral("right")).toDouble())));
    }
}

void WebPagesTest::verbatimHostileLinksRunScript_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("link");
    const QStringList verbatim = templatesWhere([](const larkspan::TemplateCapabilities& c) {
        return c.texts == larkspan::TextHandling::kVerbatim;
    });
    // All four spell the same scheme with character references. The HTML parser resolves those in
    // an attribute, and the URL parser then drops the tab, so a link that does not look like
    // script in the source becomes one in the page.
    const QStringList scheme{QStringLiteral("javascript&colon;window.ran=1"),
                             QStringLiteral("&#106;avascript:window.ran=1"),
                             QStringLiteral("jav&#x09;ascript:window.ran=1"),
                             QStringLiteral("java&Tab;script:window.ran=1")};
    // These use a reference for the single quote. They matter where the link stands inside a
    // string in a script attribute: once the reference is resolved, the quote ends that string and
    // the rest runs as code.
    const QStringList quote{QStringLiteral("/x&#39;;window.ran=1;//"),
                            QStringLiteral("/x&apos;;window.ran=1;//"),
                            QStringLiteral("/x&#x27;;window.ran=1;//")};
    for (const QString& id : verbatim) {
        const bool linksInScript =
            larkspan::FindTemplate(id.toStdString())->capabilities().linksInScript;
        // Templates that write links into script get all seven rows, the others the four with a
        // disguised scheme.
        for (const QString& link : linksInScript ? scheme + quote : scheme) {
            QTest::newRow(qPrintable(id + QLatin1Char(' ') + link)) << id << link;
        }
    }
}

// Each hostile link of the checks' table, followed in the page of a verbatim template, runs its
// script: so the warning is needed. A select follows its link on change.
void WebPagesTest::verbatimHostileLinksRunScript() {
    QFETCH(QString, templateId);
    QFETCH(QString, link);
    larkspan::Project project = larkspan::DefaultProject();
    // The link under test is the second item, after a harmless first one, so a select has to
    // change its choice to reach it.
    project.items = larkspan::MenuItemList(
        std::vector<larkspan::MenuItem>{{"Home", "/"}, {"Go", link.toStdString()}});
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    // The menu check must say something about this link in this template. That and the script
    // really running below are the two halves of the claim.
    QVERIFY(!larkspan::CheckMenu(menuTemplate, project.items,
                                 larkspan::SettingsFor(project, menuTemplate))
                 .empty());
    QVERIFY(browser->show(pageOf(templateId, project), 1280));
    // Works for both kinds of menu: the second anchor is clicked if there is one, otherwise the
    // select is set to its second option. Setting selectedIndex from script fires no event, so the
    // change event is sent by hand.
    browser->js(QStringLiteral(
        "(function () { var a = document.querySelectorAll('a')[1]; if (a) { a.click(); return; }"
        " var s = document.querySelector('select'); s.selectedIndex = 1;"
        " s.dispatchEvent(new Event('change')); })()"));
    QTRY_VERIFY_WITH_TIMEOUT(browser->js(QStringLiteral("window.ran === 1")).toBool(), 5000);
}

void WebPagesTest::scriptRunsUnderAPolicyThatAllowsItsHash_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<bool>("rightHash");
    for (const QString& id : kTemplates) {
        QTest::newRow(qPrintable(id + QStringLiteral(" with its hash"))) << id << true;
        // The control: the policy really is in force.
        QTest::newRow(qPrintable(id + QStringLiteral(" with another hash"))) << id << false;
    }
}

void WebPagesTest::scriptRunsUnderAPolicyThatAllowsItsHash() {
    QFETCH(QString, templateId);
    QFETCH(bool, rightHash);
    const QByteArray page = pageOf(templateId, loadCase(QStringLiteral("two_levels")));
    const QByteArray script = scriptText(page);
    // Guards the extraction: a wrong slice of the page would still have a hash, but not one that
    // means anything.
    QVERIFY(script.contains("addEventListener"));
    // The control hashes the script with one space added. The hash is well formed but belongs to
    // another text, so the browser must refuse the script.
    const QByteArray hash =
        QCryptographicHash::hash(rightHash ? script : script + " ", QCryptographicHash::Sha256)
            .toBase64();
    if (rightHash) {
        // The hash is published in the documentation for authors to copy into their policy. Any
        // change to the script, even in white space, changes it, and the document has to be
        // updated with it.
        QVERIFY2(
            readFile(QStringLiteral(LARKSPAN_TEMPLATES_DOC_PATH)).contains("'sha256-" + hash + "'"),
            "docs/templates.md lists another hash for this script");
        // The registry's hash, which the help text gives, is the one the browser computes.
        QCOMPARE(QByteArray::fromStdString(larkspan::ScriptHashSource(
                     larkspan::FindTemplate(templateId.toStdString())->capabilities())),
                 "'sha256-" + hash + "'");
    }
    QVERIFY(browser->show(withContentSecurityPolicy(page, hash), 1280));
    // The jump menu is judged by where Go leads, because it has a plain form to fall back on: a
    // request happens with and without script, but to different addresses.
    if (templateId == QLatin1String("jumpmenu")) {
        browser->js(QStringLiteral("document.querySelector('button').click()"));
        if (rightHash) {
            QTRY_COMPARE_WITH_TIMEOUT(browser->page()->refused.size(), 1, 5000);
            QCOMPARE(browser->page()->refused.first().path(), QStringLiteral("/"));
        } else {
            // Without its script the form submits itself to the page with ?go=/.
            QTRY_COMPARE_WITH_TIMEOUT(browser->page()->refused.size(), 1, 5000);
            // The link is encoded in the query, so it is decoded fully before it is compared with
            // "/".
            QCOMPARE(QUrlQuery(browser->page()->refused.first())
                         .queryItemValue(QStringLiteral("go"), QUrl::FullyDecoded),
                     QStringLiteral("/"));
        }
        return;
    }
    // With the wrong hash the sign is that nothing happens, so the test waits a moment before
    // looking; there is no event to wait for.
    QTest::qWait(200);
    // data-enhanced is set by the menu's script itself, so its presence tells whether the script
    // ran: it must with the right hash and must not with the other one.
    QCOMPARE(
        browser->js(QStringLiteral("document.querySelector('nav').hasAttribute('data-enhanced')"))
            .toBool(),
        rightHash);
}

// The two-level case with a site name, its current page in a submenu, in the template's theme.
QByteArray themedPage(const QString& templateId, const QString& themeName) {
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    larkspan::Project project = loadCase(QStringLiteral("two_levels"));
    larkspan::FieldValues values = larkspan::SettingsFor(project, menuTemplate);
    // The theme is applied first, and the site name and current item are set after it, so they
    // hold whatever a theme sets. Both pointers are dereferenced unchecked: the template and the
    // theme must exist.
    values = larkspan::WithTheme(menuTemplate, values,
                                 *larkspan::FindTheme(menuTemplate, themeName.toStdString()));
    values[*menuTemplate.fieldIndex("brandCaption")] = "Example Site";
    // Items count from 1: Laptops is 3, so 4 is the entry after it, still inside the same submenu.
    values[*menuTemplate.fieldIndex("selectedItem")] = "4";
    project.settings[menuTemplate.id()] = values;
    return pageOf(templateId, project);
}

void WebPagesTest::everyThemePassesAxeTargetsAndReflow_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("width");
    for (const QString& id : kTemplates) {
        const auto& themes = larkspan::FindTemplate(id.toStdString())->capabilities().themes;
        // The reference stays valid because it points into the registered template, not into a
        // temporary list. Fewer than four themes fail right here, before any rows are made.
        QVERIFY(themes.size() >= 4);
        for (const larkspan::MenuTheme& theme : themes) {
            // The name's length is passed along, so the conversion does not depend on a
            // terminating zero.
            const QString name = QString::fromUtf8(theme.name.data(), theme.name.size());
            for (const int width : {375, 768, 1024, 1280}) {
                QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3").arg(id, name).arg(width)))
                    << id << name << width;
            }
        }
    }
}

// One load per theme and width, the first disclosure open (the toggle on a phone, a submenu on
// a desktop): axe finds nothing, every target is 24 px at least, nothing scrolls sideways and
// the site name keeps its contrast.
void WebPagesTest::everyThemePassesAxeTargetsAndReflow() {
    QFETCH(QString, templateId);
    QFETCH(QString, theme);
    QFETCH(int, width);
    QVERIFY(browser->show(themedPage(templateId, theme), width));
    // With transitions off, the opened submenu and its colours are final when axe and the contrast
    // check read them, right after the click.
    QVERIFY(browser
                ->js(QStringLiteral("(function (s) { s.textContent = '* { transition: none "
                                    "!important; }'; document.head.appendChild(s); return "
                                    "true; })(document.createElement('style'))"))
                .toBool());
    expand(templateId); // where a disclosure shows: the navbar's bar has none on a desktop
    const QStringList violations = browser->axeViolations();
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    QCOMPARE(browser->json(QStringLiteral("larkspanTest.smallTargets()")).toArray(), QJsonArray{});
    const QJsonArray widths = browser
                                  ->json(QStringLiteral("[document.documentElement.scrollWidth, "
                                                        "document.documentElement.clientWidth]"))
                                  .toArray();
    QVERIFY2(widths.at(0).toInt() <= widths.at(1).toInt(),
             qPrintable(QStringLiteral("scrollWidth %1 > clientWidth %2")
                            .arg(widths.at(0).toInt())
                            .arg(widths.at(1).toInt())));
    // The class is matched by its ending because the part in front differs from template to
    // template.
    const QString brand = QStringLiteral("document.querySelector('[class$=\"-brand\"]')");
    QVERIFY(browser->js(QStringLiteral("larkspanTest.visible(%1)").arg(brand)).toBool());
    // The helper works from computed colours, which under forced colours are not what the engine
    // paints, so the figure would say nothing.
    if (!forcedColoursRun()) {
        const double ratio =
            browser->js(QStringLiteral("larkspanTest.textContrast(%1)").arg(brand)).toDouble();
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("site name %1:1").arg(ratio)));
    }
}

void WebPagesTest::targetsAreAtLeast44PixelsWithACoarsePointer_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("width");
    for (const QString& id : kTemplates) {
        for (const int width : {375, 1280}) {
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(id).arg(width))) << id << width;
        }
    }
}

// Where the pointer is a finger, every link, button and select is 44 by 44 px at least.
void WebPagesTest::targetsAreAtLeast44PixelsWithACoarsePointer() {
    QFETCH(QString, templateId);
    QFETCH(int, width);
    // "Plain" must be a theme of each HTML5 template, since themedPage() looks it up unchecked.
    QVERIFY(browser->show(themedPage(templateId, QStringLiteral("Plain")), width));
    // The engine decides what kind of pointer there is; the page cannot be told. In an ordinary
    // run the larger sizes do not apply, so the row is skipped.
    if (!browser->js(QStringLiteral("matchMedia('(pointer: coarse)').matches")).toBool()) {
        QSKIP("the pointer is not coarse in this run");
    }
    expand(templateId);
    // Offenders come back with the start of their markup and their measured size, such as "...
    // 120x40", so that a failure names the control and shows by how much it falls short.
    const QJsonArray small =
        browser
            ->json(QStringLiteral(
                "Array.prototype.slice.call(document.querySelectorAll('a, button, select'))"
                ".filter(larkspanTest.visible).filter(function (el) {"
                " var r = el.getBoundingClientRect(); return r.width < 44 || r.height < 44; })"
                ".map(function (el) { var r = el.getBoundingClientRect();"
                " return el.outerHTML.slice(0, 60) + ' ' + r.width + 'x' + r.height; })"))
            .toArray();
    QVERIFY2(small.isEmpty(),
             qPrintable(QString::fromUtf8(QJsonDocument(small).toJson(QJsonDocument::Compact))));
    QVERIFY(browser->js(QStringLiteral("document.querySelectorAll('a, button, select').length"))
                .toInt() > 0);
}

void WebPagesTest::siteNameIsEscapedAndShowsAtTheBarsStart_data() {
    QTest::addColumn<QString>("templateId");
    for (const QString& id : kTemplates) {
        QTest::newRow(qPrintable(id)) << id;
    }
}

// The site name's caption is text, however it looks; a link or picture that would run script
// is refused (the check says why) and the page links home instead; the name stands first in
// the bar, before every entry.
void WebPagesTest::siteNameIsEscapedAndShowsAtTheBarsStart() {
    QFETCH(QString, templateId);
    const larkspan::MenuTemplate& menuTemplate = *larkspan::FindTemplate(templateId.toStdString());
    larkspan::Project project = loadCase(QStringLiteral("two_levels"));
    larkspan::FieldValues values = larkspan::SettingsFor(project, menuTemplate);
    // The caption looks like a picture with an error handler and also holds an ampersand and
    // quotes, so each kind of character that needs escaping is in it.
    const std::string caption = "<img src=x onerror=\"window.hit=1\">A & B \"Co\"";
    values[*menuTemplate.fieldIndex("brandCaption")] = caption;
    values[*menuTemplate.fieldIndex("brandLink")] = "javascript:window.hit=2";
    values[*menuTemplate.fieldIndex("brandImage")] = "logo.svg";
    // The validator must object to the link, while the page generated below has to cope with it
    // all the same: generation does not rely on the settings having been validated.
    QVERIFY(
        !larkspan::ValidateFieldValue(menuTemplate.fields()[*menuTemplate.fieldIndex("brandLink")],
                                      "javascript:window.hit=2")
             .empty());
    project.settings[menuTemplate.id()] = values;
    QVERIFY(browser->show(pageOf(templateId, project), 1280));
    const QString brand = QStringLiteral("document.querySelector('nav > [class$=\"-brand\"]')");
    // textContent gives back the caption character for character only if it was escaped as text.
    // Had it been parsed as markup, the img part would be missing from it.
    QCOMPARE(browser->js(brand + QStringLiteral(".textContent")).toString(),
             QString::fromStdString(caption));
    QCOMPARE(browser->js(brand + QStringLiteral(".getAttribute('href')")).toString(),
             QStringLiteral("/"));
    QCOMPARE(
        browser->js(brand + QStringLiteral(".querySelector('img').getAttribute('alt')")).toString(),
        QString());
    // The handler in the caption would set 1 and the link 2, so undefined rules out both.
    QVERIFY(browser->js(QStringLiteral("window.hit === undefined")).toBool());
    // querySelector returns the first match in document order, so being that match means that the
    // name comes before all links and selects, also for keyboard and screen reader users.
    QVERIFY(browser->js(brand + QStringLiteral(" === document.querySelector('nav a, nav select')"))
                .toBool());
    // It starts the bar's row: nothing in the menu stands before or left of it.
    QVERIFY(browser
                ->js(QStringLiteral("(function (b) { var r = b.getBoundingClientRect();"
                                    " return Array.prototype.every.call(document.querySelectorAll("
                                    "'nav a, nav select, nav button'), function (e) {"
                                    " return e === b || !larkspanTest.visible(e) ||"
                                    " e.getBoundingClientRect().left >= r.right; }); })(%1)")
                         .arg(brand))
                .toBool());
}

// Written out instead of using QTEST_MAIN because the first attribute has to be set before the
// application object exists.
int main(int argc, char** argv) {
    // Qt WebEngine needs OpenGL contexts that can be shared between its parts, and Qt reads this
    // attribute while the application is being constructed; set later, it would have no effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so it is destroyed before it, together with any widgets it
    // might still hold.
    WebPagesTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "web_pages_test.moc"
