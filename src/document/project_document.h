#pragma once

#include "document/document_change.h"
#include "document/item_edit.h"
#include "document/item_list_listener.h"
#include "generator/menu_template.h"
#include "generator/page_checks.h"
#include "model/project.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// The project being edited: the items, every registered template's field values, the project's
// template and the site section. Every view reads the project from here and changes it only
// through the edits below, each of which returns the change it made for an undo step to hold.
//
// Typing is the one change that is not a step at once: typeValues changes a template's values
// now, and takeValuesChange later turns everything typed since into one change.
class ProjectDocument {
public:
    // Hears what changed, after the change.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void itemsChanged() {}
        virtual void valuesChanged(const std::string& /*templateId*/) {}
        virtual void templateChanged() {}
        virtual void siteChanged() {}
        // A whole other project was put in (new, open, restore).
        virtual void projectReplaced() {}
    };

    // The start project (DefaultProject).
    ProjectDocument();
    explicit ProjectDocument(Project project);

    // Every registered template has values here; ids that are no template are dropped.
    const Project& project() const { return project_; }
    const MenuItemList& items() const { return project_.items; }
    const std::string& templateId() const { return project_.templateId; }
    // The project's template, or nullptr when none is chosen.
    const MenuTemplate* projectTemplate() const;
    // The template's values; none for an id that is no template.
    const FieldValues& values(std::string_view templateId) const;
    const SiteSettings& site() const { return project_.site; }

    // Puts project in place of the one held, as opened: nothing typed is pending. A template
    // id that is no template becomes "", values missing take the defaults.
    void replace(Project project);

    // The edits: each makes its change and returns it, or nothing when it changes nothing.
    std::optional<DocumentChange> editItems(ItemEdit edit);
    // Puts items in place of the list, as one change (an import).
    std::optional<DocumentChange> replaceItems(MenuItemList items);
    std::optional<DocumentChange> setValues(const std::string& templateId, FieldValues values);
    // Another template for the project; an id that is no template changes nothing.
    std::optional<DocumentChange> chooseTemplate(const std::string& templateId);
    std::optional<DocumentChange> setSite(SiteSettings site);

    // Typing: the template's values change now (fields past values' end keep theirs); the
    // change waits for takeValuesChange.
    void typeValues(const std::string& templateId, FieldValues values);
    // What was typed in the template's values since its last change was taken, as one change.
    std::optional<DocumentChange> takeValuesChange(const std::string& templateId);
    // True while some template holds typing not taken yet.
    bool hasTypingPending() const;

    // The current item of the list, which no change records.
    void setCurrentItem(int index);

    // The view of the list told of each row it changes (one at most; nullptr for none).
    void setItemListListener(ItemListListener* listener);
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    // The checks of the menu the template makes of this project.
    std::vector<CheckWarning> checks(const MenuTemplate& menuTemplate) const;
    // The project as its file holds it (ProjectToJson), and saved there (SaveProject).
    std::string toJson() const;
    void save(const std::string& path) const;

private:
    friend class DocumentChange;
    // What the changes' undo and redo put back.
    void applyItemEdit(const ItemEdit& edit, bool undo);
    void putValues(const std::string& templateId, const FieldValues& values);
    void putTemplate(const std::string& templateId);
    void putSite(const SiteSettings& site);

    template <typename Call> void tell(Call call);

    Project project_;
    // Each template's values at its last change taken: what typing is measured from.
    std::map<std::string, FieldValues, std::less<>> taken_;
    ItemListListener* listListener_ = nullptr;
    std::vector<Listener*> listeners_;
};

} // namespace larkspan
