#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWebEnginePage;

namespace larkspan::preview {
class AccessibilityAudit;
} // namespace larkspan::preview

namespace larkspan::ui {

// The "Accessibility" panel: audits the previewed page with axe-core after each load and lists
// what it breaks, one row per element (rule, impact, element, what is wrong). Selecting a row
// outlines that element in the preview. A hidden panel audits nothing; shown again, it audits
// the page loaded meanwhile.
class AuditPanel : public QWidget {
    Q_OBJECT

public:
    explicit AuditPanel(QWidget* parent = nullptr);

    // page has finished loading; auditable says whether it is a menu page worth auditing (the
    // blank page and the window's notices are not).
    void pageLoaded(QWebEnginePage* page, bool auditable);
    // The loaded page now looks different (another width, colour mode or state): audits it
    // again once it has stayed so for a moment.
    void pageChanged();

    void setVisible(bool visible) override;

    preview::AccessibilityAudit* audit() const { return audit_; }
    QTreeWidget* results() const { return results_; }
    QToolButton* licenceButton() const { return licence_; }
    // "No problems found", "Checking…", "3 problems", or why the audit could not run.
    QString status() const;

    static constexpr int kRuleColumn = 0;
    static constexpr int kImpactColumn = 1;
    static constexpr int kElementColumn = 2;
    static constexpr int kProblemColumn = 3;
    // How long a loaded page stays unchanged before its audit starts.
    static constexpr int kSettleMs = 300;

signals:
    // The newest audit has been shown (its findings, or why it failed).
    void auditShown();

private:
    void startAudit();
    void showFindings();
    void showFailure(const QString& why);
    void showStatus(const QString& text);
    void showLicence();

    preview::AccessibilityAudit* audit_;
    QLabel* status_;
    QTreeWidget* results_;
    QToolButton* licence_;
    QTimer* settle_;
    QPointer<QWebEnginePage> page_;
    // A page waits for its audit until the panel shows.
    bool pending_ = false;
};

} // namespace larkspan::ui
