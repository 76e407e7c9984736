/*
 * Builds and runs the modal question that stands between reading an import and changing the item
 * list. ask() is the way in: it takes an armed answer if there is one, else it shows the dialog
 * and translates its result into a placement or nothing. The dialog changes no items itself; the
 * caller acts on the answer.
 */
#include "ui/menu_import_dialog.h"

#include "ui/next_answer.h"
#include "ui/object_names.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace larkspan::ui {

namespace {

NextAnswer<ImportPlacement>& nextAnswer() {
    static NextAnswer<ImportPlacement> instance;
    return instance;
}

} // namespace

// The child widgets belong to the dialog through their parent. The warnings box is built only when
// there are warnings, so warnings_ stays null otherwise.
MenuImportDialog::MenuImportDialog(QWidget* parent, const QString& source, int itemCount,
                                   const QStringList& warnings)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MenuImportDialog"));
    setWindowTitle(QStringLiteral("Import Menu Items"));
    auto* layout = new QVBoxLayout(this);
    auto* summary = named(new QLabel(this), "ImportSummary");
    // Both texts take both arguments, so that the file name never lands in the count's place.
    summary->setText((itemCount == 1 ? QStringLiteral("Read %1 item from %2.")
                                     : QStringLiteral("Read %1 items from %2."))
                         .arg(QString::number(itemCount), QFileInfo(source).fileName()));
    summary->setWordWrap(true);
    layout->addWidget(summary);
    if (!warnings.isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("The import changed these:"), this);
        layout->addWidget(heading);
        warnings_ =
            named(new QPlainTextEdit(warnings.join(QLatin1Char('\n')), this), "ImportWarnings");
        warnings_->setReadOnly(true);
        warnings_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Ties the heading to the text box, so that assistive tools can read it as the box's
        // label.
        heading->setBuddy(warnings_);
        layout->addWidget(warnings_);
    }
    replace_ =
        named(new QRadioButton(QStringLiteral("&Replace the item list"), this), "ImportReplace");
    append_ = named(new QRadioButton(QStringLiteral("&Add after the items in the list"), this),
                    "ImportAppend");
    // The two radio buttons share a parent, which makes them exclusive: one is checked from the
    // start, and choosing the other clears it.
    replace_->setChecked(true);
    layout->addWidget(replace_);
    layout->addWidget(append_);
    auto* buttons =
        named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
              "ImportButtons");
    // Changes the caption alone; the button keeps its accept role, so accepted() still fires.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Import"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A height of 0 lets the layout's minimum decide, which keeps the dialog low when there is no
    // list to show.
    resize(480, warnings.isEmpty() ? 0 : 320);
}

// Testing one button is enough, since exactly one of the two is checked.
ImportPlacement MenuImportDialog::placement() const {
    return append_->isChecked() ? ImportPlacement::kAppend : ImportPlacement::kReplace;
}

QString MenuImportDialog::warningsText() const {
    return warnings_ != nullptr ? warnings_->toPlainText() : QString();
}

std::optional<ImportPlacement> MenuImportDialog::ask(QWidget* parent, const QString& source,
                                                     int itemCount, const QStringList& warnings) {
    // An armed answer returns before the dialog is built; an armed Cancel comes back as
    // std::nullopt, just like a rejected dialog.
    if (std::optional<std::optional<ImportPlacement>> answer = nextAnswer().take()) {
        return *answer;
    }
    MenuImportDialog dialog(parent, source, itemCount, warnings);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.placement();
}

void MenuImportDialog::setNextAnswer(std::optional<ImportPlacement> answer) {
    nextAnswer().arm(std::move(answer));
}

} // namespace larkspan::ui
