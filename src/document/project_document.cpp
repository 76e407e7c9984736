/*
 * Keeps one project in memory and is the place where its items, field values, template choice and
 * site section change. An edit updates project_ first, then tells the listeners, and returns a
 * DocumentChange holding the state before and after. Field values exist twice: project_.settings
 * is what views see now, taken_ is the state at the last recorded change, and a difference between
 * them is typing still to be recorded. The put functions and applyItemEdit are the shared last
 * step, used by the edits here and by DocumentChange for undo and redo.
 */
#include "document/project_document.h"

#include "document/item_list_editing.h"
#include "generator/template_registry.h"
#include "project/project_file.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace larkspan {

namespace {

// Tells no one: the list when no view is set.
ItemListListener& Unheard() {
    static ItemListListener none;
    return none;
}

// project with a value for every registered template's every field and no other sections.
Project Complete(Project project) {
    std::map<std::string, FieldValues, std::less<>> settings;
    for (const MenuTemplate& menuTemplate : Templates()) {
        FieldValues values = menuTemplate.defaults();
        // Given values fill the front and defaults fill the rest: with 5 defaults and 3 given,
        // fields 4 and 5 keep their defaults; with 7 given, the last 2 are dropped.
        const FieldValues given = SettingsFor(project, menuTemplate);
        std::copy_n(given.begin(), std::min(given.size(), values.size()), values.begin());
        settings.emplace(menuTemplate.id(), std::move(values));
    }
    // Swapped in only after the loop, which still reads the old settings; ids of unregistered
    // templates vanish here.
    project.settings = std::move(settings);
    if (FindTemplate(project.templateId) == nullptr) {
        project.templateId.clear();
    }
    return project;
}

} // namespace

ProjectDocument::ProjectDocument() : ProjectDocument(DefaultProject()) {}

// project_ is declared before taken_, so taken_ copies the completed settings and the document
// starts with no typing pending.
ProjectDocument::ProjectDocument(Project project)
    : project_(Complete(std::move(project))), taken_(project_.settings) {}

// A listener added during a round is not in the copy and first hears the next one.
template <typename Call> void ProjectDocument::tell(Call call) {
    // A copy: a listener may leave while it hears.
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* listener : listeners) {
        call(*listener);
    }
}

const MenuTemplate* ProjectDocument::projectTemplate() const {
    return FindTemplate(project_.templateId);
}

const FieldValues& ProjectDocument::values(std::string_view templateId) const {
    static const FieldValues kNone;
    const auto found = project_.settings.find(templateId);
    return found != project_.settings.end() ? found->second : kNone;
}

void ProjectDocument::replace(Project project) {
    // Completed before any member is touched, so an exception here leaves the held project as it
    // was.
    Project complete = Complete(std::move(project));
    project_.templateId = std::move(complete.templateId);
    project_.settings = std::move(complete.settings);
    project_.site = std::move(complete.site);
    project_.menus = std::move(complete.menus);
    ReplaceItemList(project_.items, std::move(complete.items),
                    listListener_ != nullptr ? *listListener_ : Unheard());
    // Must come before the listeners are told, so that one asking hasTypingPending gets false.
    taken_ = project_.settings;
    tell([](Listener& l) { l.projectReplaced(); });
}

std::optional<DocumentChange> ProjectDocument::editItems(ItemEdit edit) {
    // Applied before the edit is moved into the returned change.
    applyItemEdit(edit, false);
    return DocumentChange(DocumentChange::Items{std::move(edit)});
}

std::optional<DocumentChange> ProjectDocument::replaceItems(MenuItemList items) {
    ItemEdit edit;
    edit.kind = ItemEdit::Kind::kReplaceAll;
    edit.listBefore = std::make_shared<const MenuItemList>(project_.items);
    edit.currentBefore = project_.items.currentIndex();
    // Read before items is moved from below.
    edit.currentAfter = items.currentIndex();
    edit.listAfter = std::make_shared<const MenuItemList>(std::move(items));
    return editItems(std::move(edit));
}

// Typing not yet taken is folded in: with A recorded, B typed and C set here, the one change
// returned goes from A to C.
std::optional<DocumentChange> ProjectDocument::setValues(const std::string& templateId,
                                                         FieldValues values) {
    typeValues(templateId, std::move(values));
    return takeValuesChange(templateId);
}

std::optional<DocumentChange> ProjectDocument::chooseTemplate(const std::string& templateId) {
    if (FindTemplate(templateId) == nullptr || templateId == project_.templateId) {
        return std::nullopt;
    }
    // Built before putTemplate overwrites the old id it records.
    DocumentChange change(DocumentChange::TemplateChoice{project_.templateId, templateId});
    putTemplate(templateId);
    return change;
}

std::optional<DocumentChange> ProjectDocument::setSite(SiteSettings site) {
    if (site == project_.site) {
        return std::nullopt;
    }
    DocumentChange change(DocumentChange::Site{project_.site, site});
    putSite(site);
    return change;
}

void ProjectDocument::typeValues(const std::string& templateId, FieldValues values) {
    const auto found = project_.settings.find(templateId);
    if (found == project_.settings.end()) {
        return;
    }
    FieldValues& held = found->second;
    // A short list keeps the held tail: 2 values for 4 fields take fields 3 and 4 from held.
    if (values.size() < held.size()) {
        values.insert(values.end(), held.begin() + static_cast<std::ptrdiff_t>(values.size()),
                      held.end());
    }
    // Equal values end here untold, so a view writing back what it just heard starts no new round.
    if (values == held) {
        return;
    }
    held = std::move(values);
    tell([&](Listener& l) { l.valuesChanged(templateId); });
}

std::optional<DocumentChange> ProjectDocument::takeValuesChange(const std::string& templateId) {
    const auto found = project_.settings.find(templateId);
    if (found == project_.settings.end()) {
        return std::nullopt;
    }
    // The lookup above keeps operator[] from adding an entry for an unknown id.
    FieldValues& taken = taken_[templateId];
    if (taken == found->second) {
        return std::nullopt;
    }
    // Moves the baseline up to the current values and yields the old one, so a second call without
    // typing in between returns nothing.
    FieldValues before = std::exchange(taken, found->second);
    return DocumentChange(DocumentChange::Values{templateId, std::move(before), found->second});
}

bool ProjectDocument::hasTypingPending() const {
    // Compares values, not keystrokes: typing that ends where it began is not pending.
    return std::any_of(project_.settings.begin(), project_.settings.end(), [this](const auto& s) {
        const auto taken = taken_.find(s.first);
        return taken == taken_.end() || taken->second != s.second;
    });
}

void ProjectDocument::setCurrentItem(int index) {
    project_.items.setCurrentIndex(index);
}

void ProjectDocument::setItemListListener(ItemListListener* listener) {
    listListener_ = listener;
}

void ProjectDocument::addListener(Listener* listener) {
    listeners_.push_back(listener);
}

void ProjectDocument::removeListener(Listener* listener) {
    // Removes every entry of this pointer, so a listener added twice leaves at once; an unknown
    // one is ignored.
    std::erase(listeners_, listener);
}

std::vector<CheckWarning> ProjectDocument::checks(const MenuTemplate& menuTemplate) const {
    // Reads the current values, including typing not yet taken, as toJson and save do.
    return CheckMenu(menuTemplate, project_.items, values(menuTemplate.id()));
}

std::string ProjectDocument::toJson() const {
    return ProjectToJson(project_);
}

void ProjectDocument::save(const std::string& path) const {
    SaveProject(path, project_);
}

void ProjectDocument::applyItemEdit(const ItemEdit& edit, bool undo) {
    ApplyItemEdit(project_.items, edit, undo,
                  listListener_ != nullptr ? *listListener_ : Unheard());
    tell([](Listener& l) { l.itemsChanged(); });
}

void ProjectDocument::putValues(const std::string& templateId, const FieldValues& values) {
    const auto found = project_.settings.find(templateId);
    if (found == project_.settings.end()) {
        return;
    }
    found->second = values;
    // Unlike typeValues, moves the baseline too; otherwise an undo would itself show up as pending
    // typing.
    taken_[templateId] = values;
    tell([&](Listener& l) { l.valuesChanged(templateId); });
}

void ProjectDocument::putTemplate(const std::string& templateId) {
    project_.templateId = templateId;
    tell([](Listener& l) { l.templateChanged(); });
}

void ProjectDocument::putSite(const SiteSettings& site) {
    project_.site = site;
    tell([](Listener& l) { l.siteChanged(); });
}

} // namespace larkspan
