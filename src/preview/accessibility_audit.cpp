/*
 * Runs axe-core inside a web page and brings its findings back to C++. run() makes sure the page
 * holds axe and the runner script, start() queues the audit there, and poll() asks for the result
 * until received() or fail() ends it. Page calls answer asynchronously, so each step carries the
 * number its audit had in audit_, and an answer whose number is no longer current is dropped. The
 * page keeps the audited elements under that same number, which is how highlight() finds the
 * element of a finding later.
 */
#include "preview/accessibility_audit.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <utility>

// The resource lives in a static library: its initialiser has to be named to be linked in.
static void initAxeResource() {
    // Q_INIT_RESOURCE refers to a function in the global namespace, so this wrapper has to stay
    // outside larkspan.
    Q_INIT_RESOURCE(axe_core);
}

namespace larkspan::preview {

namespace {

// This world shares the page's DOM but not its JavaScript globals, so the page's own scripts
// neither see nor overwrite axe and larkspanAudit. Each call has to name the same world, or it
// would not find them.
constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;
// How often a running audit is asked for its result, and when it is given up.
constexpr int kPollMs = 30;
constexpr qint64 kGiveUpMs = 120000;

// Installed once per document, after axe itself. Keeps each audit's elements so that a row of
// its result can be highlighted, and runs audits one after another (axe refuses a second run
// while one is under way).
const char* const kRunner = R"JS(
(function () {
  if (window.larkspanAudit) return;
  var queue = Promise.resolve();
  var results = {};
  var elements = {};
  var lit = null;
  var props = ['outline', 'outline-offset'];
  function flat(target) {
    return target.map(function (t) { return Array.isArray(t) ? t.join(' >>> ') : t; }).join(' ');
  }
  function unlight() {
    if (!lit) return;
    props.forEach(function (p, i) {
      lit.element.style.removeProperty(p);
      if (lit.saved[i][0]) lit.element.style.setProperty(p, lit.saved[i][0], lit.saved[i][1]);
    });
    lit = null;
  }
  window.larkspanAudit = {
    start: function (id, options) {
      queue = queue.then(function () { return axe.run(document, options); }).then(
        function (r) {
          var list = [], found = [];
          r.violations.forEach(function (v) {
            v.nodes.forEach(function (n) {
              list.push(n.element);
              found.push({rule: v.id, impact: n.impact || v.impact || '', help: v.help,
                          helpUrl: v.helpUrl, target: flat(n.target), html: n.html,
                          summary: n.failureSummary || ''});
            });
          });
          Object.keys(elements).forEach(function (k) { if (+k < id) delete elements[k]; });
          elements[id] = list;
          results[id] = JSON.stringify({findings: found});
        },
        function (e) { results[id] = JSON.stringify({error: String((e && e.message) || e)}); });
      return true;
    },
    take: function (id) {
      var r = results[id];
      if (r === undefined) return null;
      delete results[id];
      return r;
    },
    highlight: function (id, index) {
      unlight();
      var el = (elements[id] || [])[index];
      if (!el || !el.isConnected || !el.style) return false;
      lit = {element: el, saved: props.map(function (p) {
        return [el.style.getPropertyValue(p), el.style.getPropertyPriority(p)]; })};
      el.style.setProperty('outline', '3px solid #d4007a', 'important');
      el.style.setProperty('outline-offset', '2px', 'important');
      el.scrollIntoView({block: 'nearest', inline: 'nearest'});
      return true;
    },
    unlight: function () { unlight(); return true; }
  };
})();
true
)JS";

// The options for axe.run as compact JSON, which start() pastes into its script as an object
// literal.
QString auditOptions() {
    QJsonObject off;
    for (const QString& rule : AccessibilityAudit::rulesOff()) {
        off.insert(rule, QJsonObject{{QStringLiteral("enabled"), false}});
    }
    // elementRef makes axe return the DOM element of each result node; kRunner stores it for
    // highlighting. kRunner reads nothing but the violations, hence resultTypes.
    const QJsonObject options{
        {QStringLiteral("runOnly"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("tag")},
                     {QStringLiteral("values"),
                      QJsonArray::fromStringList(AccessibilityAudit::ruleTags())}}},
        {QStringLiteral("rules"), off},
        {QStringLiteral("resultTypes"), QJsonArray{QStringLiteral("violations")}},
        {QStringLiteral("elementRef"), true},
    };
    return QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact));
}

// Returns an empty array when the resource cannot be opened; run() reports that case for the axe
// source.
QByteArray readResource(const QString& path) {
    initAxeResource();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

AccessibilityAudit::AccessibilityAudit(QObject* parent)
    : QObject(parent), pollTimer_(new QTimer(this)) {
    // Single shot, so that the next poll is timed only after the last one was answered and two
    // requests for a result do not overlap.
    pollTimer_->setSingleShot(true);
    pollTimer_->setInterval(kPollMs);
    connect(pollTimer_, &QTimer::timeout, this, [this] { poll(audit_); });
}

AccessibilityAudit::~AccessibilityAudit() = default;

QByteArray AccessibilityAudit::axeSource() {
    // Read once and kept, as the source is needed again for each document that has no runner yet.
    static const QByteArray source = readResource(QStringLiteral(":/axe-core/axe.min.js"));
    return source;
}

QString AccessibilityAudit::axeLicence() {
    return QString::fromUtf8(readResource(QStringLiteral(":/axe-core/LICENSE")) + "\n\n" +
                             readResource(QStringLiteral(":/axe-core/LICENSE-3RD-PARTY.txt")));
}

QString AccessibilityAudit::axeVersion() {
    static const QString version = [] {
        // Only the opening banner is searched. Latin-1 maps every byte to a character, so cutting
        // at 64 bytes cannot spoil the decoding. Without a matching banner the version is empty.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^/\\*! axe v([0-9][0-9A-Za-z.-]*)"))
                .match(QString::fromLatin1(axeSource().left(64)));
        return match.hasMatch() ? match.captured(1) : QString();
    }();
    return version;
}

// A rule runs when it carries at least one of these tags, unless rulesOff() names it.
const QStringList& AccessibilityAudit::ruleTags() {
    static const QStringList tags{QStringLiteral("wcag2a"),   QStringLiteral("wcag2aa"),
                                  QStringLiteral("wcag21a"),  QStringLiteral("wcag21aa"),
                                  QStringLiteral("wcag22aa"), QStringLiteral("best-practice")};
    return tags;
}

// Rules the tags would select but that judge a whole page: its main landmark, its level-one
// heading, and whether its content lies inside landmarks.
const QStringList& AccessibilityAudit::rulesOff() {
    static const QStringList rules{QStringLiteral("landmark-one-main"),
                                   QStringLiteral("page-has-heading-one"),
                                   QStringLiteral("region")};
    return rules;
}

bool AccessibilityAudit::isRunning() const {
    return running_;
}

// Starts a new audit, dropping a running one and the findings shown. A null page therefore does
// the same as cancel(), without started() or failed().
void AccessibilityAudit::run(QWebEnginePage* page) {
    cancel();
    if (page == nullptr) {
        return;
    }
    page_ = page;
    running_ = true;
    startedAtMs_ = nowMs();
    // Copied before started() is emitted: a slot may call run() or cancel(), and the steps below
    // then hold an outdated number and have no effect.
    const int audit = audit_;
    emit started();
    if (axeSource().isEmpty()) {
        fail(audit, QStringLiteral("axe-core is missing from this build"));
        return;
    }
    // A document audited before still holds the runner, and sending the large axe source again can
    // be skipped; a newly loaded document has to be given both.
    page->runJavaScript(
        QStringLiteral("typeof window.larkspanAudit === 'object'"), kWorld,
        [this, audit, guard = QPointer<AccessibilityAudit>(this)](const QVariant& present) {
            // guard comes first because the answer can arrive after this object is destroyed, when
            // reading audit_ would be invalid. The later callbacks follow the same order.
            if (guard == nullptr || audit != audit_) {
                return;
            }
            if (present.toBool()) {
                start(audit);
            } else {
                inject(audit);
            }
        });
}

// Raising audit_ is what makes pending answers stale. An axe run already under way in the page is
// not stopped; the runner's queue makes the next audit wait for it. No signal is emitted, and
// shownAudit_ at 0 means that no finding can be highlighted.
void AccessibilityAudit::cancel() {
    ++audit_;
    pollTimer_->stop();
    running_ = false;
    shownAudit_ = 0;
    findings_.clear();
}

void AccessibilityAudit::inject(int audit) {
    if (page_ == nullptr) {
        return;
    }
    // The semicolon and line break separate the two scripts; without them kRunner's opening
    // parenthesis could be read as a call on axe's last expression. The script's value is the true
    // that ends kRunner, so an exception on the way yields no true and counts as failure below.
    page_->runJavaScript(
        QString::fromUtf8(axeSource()) + QStringLiteral(";\n") + QString::fromUtf8(kRunner), kWorld,
        [this, audit, guard = QPointer<AccessibilityAudit>(this)](const QVariant& done) {
            if (guard == nullptr || audit != audit_) {
                return;
            }
            if (!done.toBool()) {
                fail(audit, QStringLiteral("axe-core did not start in the page"));
                return;
            }
            start(audit);
        });
}

void AccessibilityAudit::start(int audit) {
    if (page_ == nullptr) {
        return;
    }
    // The page's start() only queues the audit and returns true at once, as axe.run finishes later
    // through a promise; that is why the result is polled for. The options go in with the last
    // arg(), so their text is not searched for place markers.
    page_->runJavaScript(
        QStringLiteral("larkspanAudit.start(%1, %2)").arg(audit).arg(auditOptions()), kWorld,
        [this, audit, guard = QPointer<AccessibilityAudit>(this)](const QVariant& started) {
            if (guard == nullptr || audit != audit_) {
                return;
            }
            if (!started.toBool()) {
                fail(audit, QStringLiteral("axe-core did not start in the page"));
                return;
            }
            pollTimer_->start();
        });
}

void AccessibilityAudit::poll(int audit) {
    if (page_ == nullptr || audit != audit_) {
        return;
    }
    // Counted from run(), so loading axe and waiting in the page's queue use up the same 120
    // seconds.
    if (nowMs() - startedAtMs_ > kGiveUpMs) {
        fail(audit, QStringLiteral("the audit took longer than %1 s").arg(kGiveUpMs / 1000));
        return;
    }
    // Another document may have replaced the audited one without a load of its own.
    page_->runJavaScript(
        QStringLiteral("typeof window.larkspanAudit === 'object' ? larkspanAudit.take(%1) : false")
            .arg(audit),
        kWorld, [this, audit, guard = QPointer<AccessibilityAudit>(this)](const QVariant& answer) {
            if (guard == nullptr || audit != audit_) {
                return;
            }
            // The type of the answer tells three cases apart: a string is the finished result,
            // false means the document has no runner, and anything else is the null that take()
            // returns while the audit is still running.
            if (answer.typeId() == QMetaType::QString) {
                received(audit, answer.toString());
            } else if (answer.typeId() == QMetaType::Bool) {
                fail(audit, QStringLiteral("the page changed during the audit"));
            } else {
                pollTimer_->start();
            }
        });
}

// Ends an audit with the JSON kRunner built, holding either "error" or "findings". take() deletes
// a result as it hands it over, so it arrives once.
void AccessibilityAudit::received(int audit, const QString& json) {
    const QJsonObject result = QJsonDocument::fromJson(json.toUtf8()).object();
    if (result.contains(QStringLiteral("error"))) {
        fail(audit, QStringLiteral("axe-core failed: ") +
                        result.value(QStringLiteral("error")).toString());
        return;
    }
    QList<AuditFinding> findings;
    // The order has to be kept: kRunner fills its element list and the findings in step, so a
    // row's index here is also the index of its element in the page.
    for (const QJsonValue& value : result.value(QStringLiteral("findings")).toArray()) {
        const QJsonObject f = value.toObject();
        const auto text = [&f](const char* key) { return f.value(QLatin1String(key)).toString(); };
        // The values are given by position and must follow the order of AuditFinding's fields.
        findings.push_back({text("rule"), text("impact"), text("help"), text("helpUrl"),
                            text("target"), text("html"), text("summary")});
    }
    // All state is set before finished() is emitted, so a slot can read the findings, highlight
    // one or start another audit.
    running_ = false;
    shownAudit_ = audit;
    findings_ = std::move(findings);
    emit finished();
}

// Ends the audit with a message, unless a newer run() or a cancel() has replaced it. State is
// settled before the signal, so a slot may call run() again.
void AccessibilityAudit::fail(int audit, const QString& why) {
    if (audit != audit_) {
        return;
    }
    pollTimer_->stop();
    running_ = false;
    findings_.clear();
    emit failed(why);
}

// Marks the element of one finding; an index outside the list, such as -1 for no row, removes the
// mark instead. The runner first restores the outline of the element marked before, and does
// nothing more if the new one has left the document.
void AccessibilityAudit::highlight(int index) {
    if (page_ == nullptr || shownAudit_ == 0 || index < 0 || index >= findings_.size()) {
        clearHighlight();
        return;
    }
    // The typeof test makes the script yield false rather than throw when another document,
    // without the runner, has taken the page.
    page_->runJavaScript(QStringLiteral("typeof window.larkspanAudit === 'object' && "
                                        "larkspanAudit.highlight(%1, %2)")
                             .arg(shownAudit_)
                             .arg(index),
                         kWorld);
}

// Puts back the outline styles the runner saved when it marked the element; with nothing marked it
// changes nothing.
void AccessibilityAudit::clearHighlight() {
    if (page_ == nullptr) {
        return;
    }
    page_->runJavaScript(
        QStringLiteral("typeof window.larkspanAudit === 'object' && larkspanAudit.unlight()"),
        kWorld);
}

} // namespace larkspan::preview
