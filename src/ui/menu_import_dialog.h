#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QPlainTextEdit;
class QRadioButton;

namespace larkspan::ui {

// Where imported items go: in place of the item list or after its items.
enum class ImportPlacement { kReplace, kAppend };

// Tells what an import read (how many items, from which file, what it changed on the way) and
// asks whether the items replace the item list or follow it.
class MenuImportDialog : public QDialog {
    Q_OBJECT

public:
    MenuImportDialog(QWidget* parent, const QString& source, int itemCount,
                     const QStringList& warnings);

    ImportPlacement placement() const;
    QString warningsText() const;

    // Shows the dialog; the placement chosen, or nothing on Cancel.
    static std::optional<ImportPlacement> ask(QWidget* parent, const QString& source, int itemCount,
                                              const QStringList& warnings);
    // Test seam: the next ask() answers with this instead of showing the dialog; std::nullopt
    // stands for Cancel. The answer is used once.
    static void setNextAnswer(std::optional<ImportPlacement> answer);

private:
    QPlainTextEdit* warnings_ = nullptr;
    QRadioButton* replace_ = nullptr;
    QRadioButton* append_ = nullptr;
};

} // namespace larkspan::ui
