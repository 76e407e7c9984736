#pragma once

#include "model/menu_item_list.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;

namespace larkspan::ui {

// The modal dialog "Item Info" that asks for one item's caption and link.
class ItemDialog : public QDialog {
    Q_OBJECT

public:
    explicit ItemDialog(QWidget* parent);

    // Opens on "[new item]" and an empty link. The item as typed on OK, nothing on Cancel.
    std::optional<MenuItem> newItem();
    // Opens on item's texts. item with the typed texts on OK, nothing on Cancel.
    std::optional<MenuItem> editItem(const MenuItem& item);

    // A field's text as one line of an item: every CR LF, CR or LF becomes one blank, and NUL
    // characters are dropped, so that each generated line stays one line.
    static QString asItemText(const QString& text);

    // Test seam: the next newItem() or editItem() answers with this item instead of showing
    // the dialog, as if the user had typed its texts and pressed OK; std::nullopt stands for
    // Cancel. The answer is used once.
    static void setNextItem(std::optional<MenuItem> item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<MenuItem> ask(MenuItem item);

    QLineEdit* caption_ = nullptr;
    QLineEdit* link_ = nullptr;
};

} // namespace larkspan::ui
