#pragma once

#include "generator/menu_template.h"
#include "model/menu_item_list.h"
#include "model/project.h"
#include "ui/color_dialog.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string_view>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace larkspan::ui {

class ChoiceField;
class DocumentAdaptor;
class ItemListModel;
struct ControlPlacement;
struct TemplatePlacement;

// The settings page of one template: a control per field of its field table, a banner and a
// "Refresh" button. A field whose check refuses its text is marked, and the form says why. With a
// placement the controls stand where it puts them; without one they make a form of captions and
// controls, named "<template id>_<field name>", under a banner with the template's title.
//
// The controls are made when the page is first shown (or a control is asked for): until then
// the page keeps its values as texts, so that a window of many templates starts without
// building pages nobody has looked at.
class TemplatePage : public QWidget {
    Q_OBJECT

public:
    TemplatePage(const MenuTemplate& menuTemplate, const TemplatePlacement* placement,
                 ColorDialogSource colours, QWidget* parent = nullptr);

    const MenuTemplate& menuTemplate() const { return menuTemplate_; }

    // Every field's text, unchanged, in field order; a selected-item field gives its stored
    // index in decimal (0 when the store holds no number).
    FieldValues values() const;
    // Puts values (in field order; fields past its end keep their text) into the controls
    // without raising any signal; on a page that edits a document, into the document, as
    // typing not yet an undo step, which the page then shows. Selectors show a new index at the
    // next showItemChoices.
    void setValues(const FieldValues& values);

    // Shows the template's values in document from now on, and puts each change the user makes
    // on the page into it (as typing, which the caller turns into undo steps). Before its
    // signals reach anyone else, the document holds the values the page shows.
    void editDocument(DocumentAdaptor* document);

    // Makes every selected-item selector show "[none]" and the rows of items, the item list's
    // one model, from then on as it changes, and shows the stored entry, or no entry when the
    // store names none of them. Raises no signal.
    void showItemChoices(ItemListModel* items);
    // The same for a list of the page's own, for a page without the window.
    void showItemChoices(const MenuItemList& items);

    // The control that edits the field (the selector of a selected-item field), or nullptr.
    // Makes the page's controls if they are not made yet.
    QWidget* fieldControl(std::string_view fieldName);
    // Why the field's check refuses the text its control holds, or "" when it takes it.
    QString refusal(std::string_view fieldName) const;

signals:
    // The user changed the text of one of the page's text fields; the page's code is out of
    // date.
    void edited();
    // An entry was chosen from a drop-down, a colour was picked or "Refresh" was pressed.
    void rebuildRequested();
    // A selected-item store took a new index.
    void selectedItemChanged(int index);
    // Return was pressed in a text field or the field lost the focus: typing there is done.
    void editingFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls of one field: its text control, or for a selected-item field its hidden
    // store and its selector.
    struct FieldControls {
        QWidget* text = nullptr;
        QLineEdit* store = nullptr;
        QComboBox* selector = nullptr;
        // A checked field's warning sign, shown in its text while the check refuses the text.
        QAction* refusedMark = nullptr;
        QString refusal;
        // A colour field's contrast against what it stands on, when it is text or a focus
        // indicator of the page.
        QLabel* contrast = nullptr;
    };

    // Which control holds a field's text once the controls are made.
    enum class Holder { kNone, kText, kStore };
    Holder holderOf(std::size_t index) const;

    // Puts values into the controls, or the kept texts until there are controls.
    void showValues(const FieldValues& values);
    // Makes the controls, holding the kept texts, once.
    void build();
    // Puts the texts (in field order) into the controls; raises none of the page's signals.
    void putInControls(const std::vector<QString>& texts);
    // Sets the page's keyboard order to order, where the page stands in the window's one.
    void placeInKeyboardOrder(const std::vector<QWidget*>& order);
    void buildPlaced(const TemplatePlacement& placement);
    void buildForm();
    // Gives the selectors the rows of choices_, after "[none]".
    void showChoicesInSelectors();
    QLabel* addBanner(const QString& caption, const QString& name);
    QPushButton* addRefreshButton(const QString& name);

    // Controls of every kind, wired to the page's signals.
    QLineEdit* addLineEdit(const Field& field, QWidget* parent);
    ChoiceField* addChoiceField(const Field& field, int itemIndex, QWidget* parent);
    QLineEdit* addStore(const QString& text, QWidget* parent);
    QComboBox* addSelector(QWidget* parent);
    void connectSelectedItem(const FieldControls& controls);
    // Checks field's text in edit on every change when the field has a check.
    void watchValue(const Field& field, QLineEdit* edit);
    // Marks the field by what its check says of its text and lists every refused field.
    void showRefusal(std::size_t index);
    // Shows each contrast label's lowest ratio and marks the pairs below WCAG 2's minimum.
    void showContrast();
    // Makes the selector show the entry its store names, or none.
    void showStoredEntry(const FieldControls& controls);
    void showStoredEntries();

    const MenuTemplate& menuTemplate_;
    const TemplatePlacement* placement_;
    ColorDialogSource colours_;
    bool built_ = false;
    // Empty until the controls are made.
    std::vector<FieldControls> fields_;
    // Until the controls are made: each field's text as its control would hold it.
    std::vector<QString> keptTexts_;
    // The automatic form's list of refused fields and why, hidden while there is none.
    QLabel* refusals_ = nullptr;
    // The item list the selectors show, after "[none]" (noneEntry_).
    QPointer<ItemListModel> choices_;
    QStringListModel* noneEntry_ = nullptr;
    // The list given by value, when the page has no window's model to show.
    ItemListModel* ownChoices_ = nullptr;
    // The document the page shows and edits, if any, and whether the page is writing into it.
    DocumentAdaptor* document_ = nullptr;
    bool writing_ = false;
};

} // namespace larkspan::ui
