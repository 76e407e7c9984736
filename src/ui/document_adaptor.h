#pragma once

#include "document/project_document.h"

#include <QObject>
#include <memory>
#include <optional>
#include <string>

class QUndoStack;

namespace larkspan::ui {

class EditHistory;

// The window's handle on the project document: it owns the document and its undo history,
// makes each edit one undo step, and says in signals what changed. The document holds the
// project; the pages, the session and the preview read it from here and change it only through
// the edits below.
//
// The steps live in a QUndoStack, whose actions, texts, merges and clean state the Edit menu
// and the modified mark use as they are; each step holds a DocumentChange, the plain part that
// makes and takes back the change.
class DocumentAdaptor : public QObject {
    Q_OBJECT

public:
    explicit DocumentAdaptor(QObject* parent = nullptr);
    ~DocumentAdaptor() override;

    const ProjectDocument& document() const { return document_; }
    const Project& project() const { return document_.project(); }
    EditHistory* history() const { return history_; }
    QUndoStack* stack() const;

    // The list's view: told of each row an edit changes.
    void setItemListListener(ItemListListener* listener);

    // Each edit is one undo step, and changes nothing when it would change nothing.
    void editItems(ItemEdit edit);
    void replaceItems(MenuItemList items);
    void chooseTemplate(const std::string& templateId);
    void setSite(SiteSettings site);
    void setValues(const std::string& templateId, FieldValues values);
    // Typing: the values change now and become a step at finishTyping.
    void typeValues(const std::string& templateId, FieldValues values);
    void finishTyping(const std::string& templateId);
    // Every template's typing not recorded yet becomes a step.
    void finishAllTyping();
    // The current item of the list, which is no step.
    void setCurrentItem(int index);
    // Puts items in place of the list as the program's own doing, not the user's: no step.
    void showItems(MenuItemList items);

    // Shows project as opened: no undo history, nothing modified.
    void open(Project project);
    // The project now is saved: typing pending becomes a step first.
    void markSaved();
    bool isModified() const;

signals:
    void itemsChanged();
    void valuesChanged(const std::string& templateId);
    void templateChanged();
    void siteChanged();
    // A whole other project is about to be opened, and was.
    void projectAboutToBeReplaced();
    void projectReplaced();
    void modifiedChanged(bool modified);
    // An undo or redo is about to show another item list, and did; or showed other values of
    // the template.
    void itemsAboutToBeRestored();
    void itemsRestored();
    void valuesRestored(const std::string& templateId);

private:
    void record(std::optional<DocumentChange> change);
    void shown(const DocumentChange& change, bool done);

    // Passes the document's news on as signals.
    class Relay;

    ProjectDocument document_;
    std::unique_ptr<Relay> relay_;
    EditHistory* history_;
};

} // namespace larkspan::ui
