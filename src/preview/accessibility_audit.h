#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class QWebEnginePage;

namespace larkspan::preview {

// One element that breaks one accessibility rule.
struct AuditFinding {
    QString ruleId;  // "color-contrast"
    QString impact;  // "minor", "moderate", "serious" or "critical"; may be empty
    QString help;    // the rule's one-line description
    QString helpUrl; // where the rule is explained
    QString target;  // a CSS selector of the element
    QString html;    // the start of the element's markup
    QString summary; // what to fix on this element
};

// Runs axe-core in a web page and reports what it found.
//
// axe runs in the application's isolated script world: the page's own scripts cannot see or
// replace it, and the page's Content-Security-Policy does not apply to it, while it reads the
// same DOM and computed styles. An audit is asynchronous from start to end; nothing waits for
// it. Cancelling, or starting another audit, drops the older one's result, so only the newest
// audit of the page's current document reaches finished() or failed().
class AccessibilityAudit : public QObject {
    Q_OBJECT

public:
    explicit AccessibilityAudit(QObject* parent = nullptr);
    ~AccessibilityAudit() override;

    // Starts an audit of page as it is now (its width, its colour mode, its open disclosures),
    // superseding any audit still running.
    void run(QWebEnginePage* page);
    // Drops the audit under way, if any: its result will not be reported.
    void cancel();
    bool isRunning() const;

    // The findings of the last finished audit; empty before it and after cancel().
    const QList<AuditFinding>& findings() const { return findings_; }

    // Outlines the element of findings().at(index) in the page and scrolls it into view,
    // taking the outline off the element highlighted before. Nothing happens when the page has
    // loaded another document since the audit.
    void highlight(int index);
    // Takes the highlight off, leaving the element's own outline as it was.
    void clearHighlight();

    // The axe-core script and its licence text, as built into the program.
    static QByteArray axeSource();
    static QString axeLicence();
    // The axe-core version built in ("4.10.3").
    static QString axeVersion();

    // The rule tags an audit runs and the page-wide rules it leaves out (the generated page
    // holds the menu alone; the author's page brings its main landmark and heading).
    static const QStringList& ruleTags();
    static const QStringList& rulesOff();

signals:
    // An audit has started; the previous findings no longer describe the page.
    void started();
    // The newest audit has finished; findings() holds its result.
    void finished();
    // The newest audit could not run; why says so for the user.
    void failed(const QString& why);

private:
    void inject(int audit);
    void start(int audit);
    void poll(int audit);
    void received(int audit, const QString& json);
    void fail(int audit, const QString& why);

    QPointer<QWebEnginePage> page_;
    QTimer* pollTimer_;
    // Counts audits: an answer carrying an older number belongs to a superseded one.
    int audit_ = 0;
    // The audit whose findings are shown, or 0.
    int shownAudit_ = 0;
    bool running_ = false;
    qint64 startedAtMs_ = 0;
    QList<AuditFinding> findings_;
};

} // namespace larkspan::preview
