#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <optional>

namespace larkspan::ui {

// The save dialog the code views share: saving, three file filters, asking before a file is
// replaced, and proposing the name chosen last, whichever view saves.
class SaveDialog : public QFileDialog {
public:
    // The filters, in the order the dialog lists them.
    enum class Filter { kHtml, kCss, kAll };

    explicit SaveDialog(QWidget* parent);

    // The filters in Qt's syntax, in Filter order.
    static QStringList filters();

    // Shows the dialog modally with filter and defaultSuffix set; returns the chosen path, or
    // nothing on Cancel.
    std::optional<QString> choose(Filter filter, const QString& defaultSuffix);

    // Test seam: the next choose() answers with this name instead of showing the dialog, as if
    // the user had typed it and pressed Save (the default suffix is added to a name without
    // one); std::nullopt stands for Cancel. The answer is used once.
    static void setNextFileName(std::optional<QString> name);

private:
    QString chosenName_;
};

} // namespace larkspan::ui
