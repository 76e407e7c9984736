/*
 * Shows the accessibility problems of the previewed page in a table and outlines the selected one
 * in the page. A loaded or changed page cancels the audit under way and restarts a short
 * countdown, at whose end the audit runs. While the panel is hidden the work is only marked as
 * pending, and showing the panel starts it. The audit answers through signals that fill the table
 * or report a failure in the status line. The remembered page is null when there is nothing to
 * audit, and each start depends on that.
 */
#include "ui/audit_panel.h"

#include "preview/accessibility_audit.h"
#include "ui/object_names.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <algorithm>

namespace larkspan::ui {

namespace {

// Most serious first; an impact axe does not name goes last.
int severity(const QString& impact) {
    static const QStringList order{QStringLiteral("critical"), QStringLiteral("serious"),
                                   QStringLiteral("moderate"), QStringLiteral("minor")};
    // "critical" gives 0 and "minor" 3; an empty or unknown impact is not found and gives 4, which
    // sorts it behind the rest.
    const qsizetype at = order.indexOf(impact);
    return at < 0 ? static_cast<int>(order.size()) : static_cast<int>(at);
}

// Line breaks and runs of blanks become single blanks, so that a summary of several lines can be
// spoken as part of one row.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

} // namespace

AuditPanel::AuditPanel(QWidget* parent)
    : QWidget(parent), audit_(new preview::AccessibilityAudit(this)), settle_(new QTimer(this)) {
    // An audit cannot be stopped once axe runs, and one of a long menu takes seconds of the
    // renderer's time: while the author types, each load waits a moment for the next one.
    settle_->setSingleShot(true);
    // start() on a running timer begins the interval again, so a burst of loads ends in one audit,
    // kSettleMs after the last of them.
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &AuditPanel::startAudit);
    setObjectName(QStringLiteral("AccessibilityPanel"));
    setAccessibleName(QStringLiteral("Accessibility"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(2);

    auto* header = new QHBoxLayout;
    auto* title = named(new QLabel(QStringLiteral("Accessibility"), this), "AccessibilityTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    status_ = named(new QLabel(this), "AccessibilityStatus");
    status_->setAccessibleName(QStringLiteral("Accessibility audit result"));
    status_->setTextFormat(Qt::PlainText);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The label's text width is ignored in the layout, so a long failure message cannot force the
    // panel wider. What is cut off can be read in the tooltip that showStatus sets.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(status_, 1);
    licence_ = named(new QToolButton(this), "AccessibilityLicence");
    licence_->setText(QStringLiteral("axe-core Licence"));
    licence_->setAutoRaise(true);
    connect(licence_, &QToolButton::clicked, this, &AuditPanel::showLicence);
    header->addWidget(licence_);
    column->addLayout(header);

    results_ = named(new QTreeWidget(this), "AccessibilityResults");
    results_->setAccessibleName(QStringLiteral("Accessibility problems"));
    results_->setColumnCount(4);
    results_->setHeaderLabels({QStringLiteral("Rule"), QStringLiteral("Impact"),
                               QStringLiteral("Element"), QStringLiteral("Problem")});
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setAllColumnsShowFocus(true);
    // With at most one row selected, the first selected item is the whole selection for the
    // highlighting below.
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->header()->setStretchLastSection(true);
    results_->setColumnWidth(kRuleColumn, 150);
    results_->setColumnWidth(kImpactColumn, 80);
    results_->setColumnWidth(kElementColumn, 220);
    // A few rows show; the splitter above gives it more.
    results_->setMinimumHeight(results_->header()->sizeHint().height() +
                               2 * results_->fontMetrics().height() + 8);
    column->addWidget(results_, 1);
    // Focus given to the panel goes to the table, where the arrow keys move through the problems.
    setFocusProxy(results_);

    // Selecting a row outlines its element; the selection is what counts, so keys and the
    // mouse both highlight.
    connect(results_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = results_->selectedItems();
        if (selected.isEmpty()) {
            audit_->clearHighlight();
            return;
        }
        // The number stored in the row is the finding's place in the audit's own list, not the
        // row's place in the table, which is sorted differently.
        audit_->highlight(selected.first()->data(kRuleColumn, Qt::UserRole).toInt());
    });
    connect(audit_, &preview::AccessibilityAudit::started, this, [this] {
        results_->clear();
        showStatus(QStringLiteral("Checking\u2026"));
    });
    connect(audit_, &preview::AccessibilityAudit::finished, this, &AuditPanel::showFindings);
    connect(audit_, &preview::AccessibilityAudit::failed, this, &AuditPanel::showFailure);
    showStatus(QStringLiteral("Waiting for the preview\u2026"));
}

QString AuditPanel::status() const {
    return status_->text();
}

// Sets text and tooltip together, so the two cannot differ.
void AuditPanel::showStatus(const QString& text) {
    status_->setText(text);
    status_->setToolTip(text);
}

// Everything belonging to the previous page is dropped first: the countdown, a running audit and
// the rows. Only then is the new page taken over, so old findings are not left standing beside it.
// A page that is not auditable is stored as null, which makes later calls of pageChanged and
// startAudit do nothing.
void AuditPanel::pageLoaded(QWebEnginePage* page, bool auditable) {
    settle_->stop();
    audit_->cancel();
    results_->clear();
    page_ = auditable ? page : nullptr;
    pending_ = false;
    if (page_ == nullptr) {
        showStatus(QStringLiteral("Nothing to check: the preview shows no menu."));
        return;
    }
    // isHidden() tells whether the panel itself is hidden, so it can be false while only a parent
    // is invisible. A hidden panel starts no countdown; setVisible picks up pending_ instead.
    if (isHidden()) {
        pending_ = true;
        return;
    }
    showStatus(QStringLiteral("Checking\u2026"));
    settle_->start();
}

// For a change within the page already loaded: page_ stays, but findings made before the change no
// longer count, so the audit is cancelled and the countdown begins again.
void AuditPanel::pageChanged() {
    if (page_ == nullptr) {
        return;
    }
    audit_->cancel();
    if (isHidden()) {
        pending_ = true;
        return;
    }
    results_->clear();
    showStatus(QStringLiteral("Checking\u2026"));
    settle_->start();
}

void AuditPanel::setVisible(bool visible) {
    // Read before the base class changes it; afterwards a panel just shown could not be told from
    // one that was visible already.
    const bool wasHidden = isHidden();
    // Named when first shown: finding the version reads the whole of axe-core, which a window
    // whose panel stays hidden need not do as it starts.
    if (visible && licence_->toolTip().isEmpty()) {
        licence_->setToolTip(QStringLiteral("The audit runs axe-core %1 by Deque Systems, under "
                                            "the Mozilla Public License 2.0")
                                 .arg(preview::AccessibilityAudit::axeVersion()));
    }
    QWidget::setVisible(visible);
    if (!visible && (audit_->isRunning() || settle_->isActive())) {
        // Audited again when shown.
        settle_->stop();
        // Hiding during the countdown or the audit turns that work back into a pending one,
        // provided there is a page. If neither was active, pending_ keeps its value, so a page
        // loaded while hidden is not forgotten by a second hide.
        audit_->cancel();
        pending_ = page_ != nullptr;
    } else if (visible && wasHidden && pending_) {
        // Starts at once, without the countdown, and only on the change from hidden to shown;
        // showing a visible panel again does not repeat the audit.
        startAudit();
    }
}

// Reached from the timer and from setVisible. Stopping the timer and clearing pending_ keeps the
// same request from being run twice.
void AuditPanel::startAudit() {
    settle_->stop();
    pending_ = false;
    if (page_ != nullptr) {
        audit_->run(page_);
    }
}

void AuditPanel::showFindings() {
    const QList<preview::AuditFinding>& findings = audit_->findings();
    std::vector<int> order(static_cast<std::size_t>(findings.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // Sorts positions instead of the findings, since highlight() needs the original positions.
    // Impacts minor, critical, serious give the order 1, 2, 0, so the top row carries 1. The
    // stable sort leaves findings of equal impact in the order the audit reported them.
    std::stable_sort(order.begin(), order.end(), [&findings](int a, int b) {
        return severity(findings[a].impact) < severity(findings[b].impact);
    });
    results_->clear();
    QList<QTreeWidgetItem*> rows;
    for (const int index : order) {
        const preview::AuditFinding& f = findings[index];
        // The Problem column prefers the help text and falls back to the summary when there is
        // none; the summary is in the cell's tooltip either way.
        auto* row = new QTreeWidgetItem(
            QStringList{f.ruleId, f.impact, f.target, f.help.isEmpty() ? f.summary : f.help});
        row->setData(kRuleColumn, Qt::UserRole, index);
        row->setToolTip(kRuleColumn, f.helpUrl);
        row->setToolTip(kElementColumn, f.html);
        row->setToolTip(kProblemColumn, f.summary);
        // Screen readers read the whole row from its first cell.
        row->setData(kRuleColumn, Qt::AccessibleTextRole,
                     QStringLiteral("%1, %2 impact, %3: %4")
                         .arg(f.ruleId, f.impact.isEmpty() ? QStringLiteral("unknown") : f.impact,
                              f.target, oneLine(f.summary)));
        rows << row;
    }
    // Adds the rows in one call, after which the tree owns them and a later clear() deletes them.
    results_->addTopLevelItems(rows);
    if (findings.isEmpty()) {
        showStatus(QStringLiteral("No problems found"));
    } else {
        showStatus(findings.size() == 1 ? QStringLiteral("1 problem")
                                        : QStringLiteral("%1 problems").arg(findings.size()));
    }
    // Sent after table and status are filled, so a receiver finds the result in place. A failure
    // sends it too; a cancelled audit does not reach this point.
    emit auditShown();
}

// The reason is set in the middle of a sentence that brings its own full stop. Rows are cleared so
// that a failure does not stand above older findings.
void AuditPanel::showFailure(const QString& why) {
    results_->clear();
    showStatus(QStringLiteral("The audit could not run: %1.").arg(why));
    emit auditShown();
}

void AuditPanel::showLicence() {
    // The dialog lives on the stack and exec() returns only once it is closed; the widgets created
    // below are its children and go with it.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("AxeLicenceDialog"));
    dialog.setWindowTitle(QStringLiteral("axe-core Licence"));
    auto* column = new QVBoxLayout(&dialog);
    auto* intro = new QLabel(
        QStringLiteral("The Accessibility panel runs axe-core %1, copyright Deque Systems, Inc., "
                       "under the Mozilla Public License 2.0, below with the licences of the "
                       "code it includes. Its source is at https://github.com/dequelabs/axe-core.")
            .arg(preview::AccessibilityAudit::axeVersion()),
        &dialog);
    intro->setWordWrap(true);
    intro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(intro);
    auto* text = named(new QPlainTextEdit(&dialog), "AxeLicenceText");
    text->setReadOnly(true);
    text->setAccessibleName(QStringLiteral("Licence text"));
    // Keeps the licence's own line breaks; long lines scroll sideways.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlainText(preview::AccessibilityAudit::axeLicence());
    column->addWidget(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so it is rejected that ends the dialog.
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog.resize(640, 480);
    dialog.exec();
}

} // namespace larkspan::ui
