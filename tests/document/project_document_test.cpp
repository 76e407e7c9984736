// ProjectDocument: every edit and its undo and redo, typing taken as one change, merges, the
// listeners, saving and reading back, and the checks of the project's template.

#include "document/project_document.h"
#include "generator/template_registry.h"
#include "project/project_file.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;

// The first template in the registry, used where a test needs some template.
const MenuTemplate& First() {
    return Templates().front();
}

// A template other than First. The ChooseTemplate case needs a new document not to have it chosen
// already, or the edit would give no change. With fewer than two templates, at(1) throws.
const MenuTemplate& Second() {
    return Templates().at(1);
}

// The index of the template's first text field that takes any text, and a text for it.
std::size_t TextField(const MenuTemplate& menuTemplate) {
    // Probes each field with the value the tests go on to use: an empty message from
    // ValidateFieldValue means that the field accepts "12px".
    for (std::size_t i = 0; i < menuTemplate.fields().size(); ++i) {
        if (ValidateFieldValue(menuTemplate.fields()[i], "12px").empty() &&
            menuTemplate.fields()[i].kind != FieldKind::kSelectedItem) {
            return i;
        }
    }
    // Marks the running test as failed without ending it. The 0 returned next only gives the
    // caller an index to go on with.
    ADD_FAILURE() << menuTemplate.id() << " has no text field";
    return 0;
}

// A full set of defaults with one field replaced. Set on a document that still has its defaults,
// it therefore changes that field alone. The field must be an index within the template's fields.
FieldValues With(const MenuTemplate& menuTemplate, std::size_t field, std::string text) {
    FieldValues values = menuTemplate.defaults();
    values[field] = std::move(text);
    return values;
}

// One way to change a document. The function edits the document it is given and returns the change
// that can undo it, or nothing if the project stayed the same.
struct EditCase {
    std::string name;
    std::function<std::optional<DocumentChange>(ProjectDocument&)> edit;
};

void PrintTo(const EditCase& row, std::ostream* os) {
    *os << row.name;
}

class DocumentEditTest : public ::testing::TestWithParam<EditCase> {};

// Each edit changes the project; its change, undone, gives back the project as it was, and
// redone, the project as the edit left it.
TEST_P(DocumentEditTest, UndoGivesBackTheProjectBeforeAndRedoTheOneAfter) {
    ProjectDocument document;
    // A copy, since the edit alters the document's own project.
    const Project before = document.project();
    std::optional<DocumentChange> change = GetParam().edit(document);
    // Ends the test here if there is no change, as the lines below dereference it.
    ASSERT_TRUE(change.has_value());
    const Project after = document.project();
    // Without this, an edit that did nothing would pass the undo and redo checks unnoticed.
    EXPECT_NE(after, before);
    EXPECT_FALSE(change->isEmpty());
    EXPECT_GT(change->bytes(), 0U);
    change->undo(document);
    EXPECT_EQ(document.project(), before);
    change->redo(document);
    EXPECT_EQ(document.project(), after);
    // Matters for TypeThenTake: taking the typed values must clear the pending state, and undo and
    // redo must not bring it back.
    EXPECT_FALSE(document.hasTypingPending());
}

// One case for each way of editing: a single item edit, a new list, values, the template, the
// site, and typing that is taken afterwards.
std::vector<EditCase> EditCases() {
    return {
        {"AddItem",
         [](ProjectDocument& d) {
             // Adds the item at row 1, behind the first entry, and makes it the current one.
             ItemEdit edit;
             edit.kind = ItemEdit::Kind::kAdd;
             edit.row = 1;
             edit.after = {"About", "about.html", 0};
             edit.currentAfter = 1;
             return d.editItems(edit);
         }},
        {"ReplaceItems",
         [](ProjectDocument& d) {
             return d.replaceItems(MenuItemList({{"A", "a.html", 0}, {"B", "b.html", 1}}));
         }},
        {"SetValues",
         [](ProjectDocument& d) {
             return d.setValues(Second().id(), With(Second(), TextField(Second()), "12px"));
         }},
        {"ChooseTemplate", [](ProjectDocument& d) { return d.chooseTemplate(Second().id()); }},
        {"SetSite",
         [](ProjectDocument& d) {
             return d.setSite(SiteSettings{"site", "https://example.org"});
         }},
        {"TypeThenTake",
         [](ProjectDocument& d) {
             // Two typed states become one change. It runs from the defaults straight to "12px",
             // so undoing it must not stop at "1".
             const std::size_t field = TextField(First());
             d.typeValues(First().id(), With(First(), field, "1"));
             d.typeValues(First().id(), With(First(), field, "12px"));
             EXPECT_TRUE(d.hasTypingPending());
             return d.takeValuesChange(First().id());
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(Edits, DocumentEditTest, ::testing::ValuesIn(EditCases()),
                         [](const auto& info) { return info.param.name; });

// Covers both reasons for getting no change: the new value equals the old one, or the template id
// is unknown. Taking typed values when nothing was typed belongs to the first kind.
TEST(ProjectDocumentTest, EditsThatChangeNothingGiveNoChange) {
    ProjectDocument document;
    EXPECT_FALSE(document.chooseTemplate(document.templateId()).has_value());
    EXPECT_FALSE(document.chooseTemplate("no-such-template").has_value());
    EXPECT_FALSE(document.setSite(document.site()).has_value());
    EXPECT_FALSE(document.setValues(First().id(), First().defaults()).has_value());
    EXPECT_FALSE(document.takeValuesChange(First().id()).has_value());
    EXPECT_FALSE(document.setValues("no-such-template", {"x"}).has_value());
}

TEST(ProjectDocumentTest, StartsAsTheDefaultProject) {
    EXPECT_EQ(ProjectDocument().project(), DefaultProject());
}

// A project from elsewhere may name templates that do not exist or have short sections. Replace
// turns it into one with a full section for each known template, and drops typing that was not yet
// taken.
TEST(ProjectDocumentTest, ReplaceCompletesTheProjectAndLeavesNothingPending) {
    Project opened;
    opened.templateId = "no-such-template";
    opened.settings["no-such-template"] = {"x"};
    // A short section: the fields past its end take their defaults.
    opened.settings[Second().id()] = {"first only"};
    ProjectDocument document;
    // Leaves typing pending, so that the checks below can tell it was dropped: First has its
    // defaults again.
    document.typeValues(First().id(), With(First(), TextField(First()), "12px"));
    document.replace(opened);
    // An unknown template id is cleared rather than kept, and no template is chosen in its place.
    EXPECT_EQ(document.templateId(), "");
    EXPECT_EQ(document.projectTemplate(), nullptr);
    // One section per known template: the unknown one is gone and those that were absent have been
    // added.
    EXPECT_EQ(document.project().settings.size(), Templates().size());
    FieldValues second = Second().defaults();
    second[0] = "first only";
    EXPECT_EQ(document.values(Second().id()), second);
    EXPECT_EQ(document.values(First().id()), First().defaults());
    EXPECT_FALSE(document.hasTypingPending());
    // Asking for the values of an unknown template gives an empty list, not an error.
    EXPECT_TRUE(document.values("no-such-template").empty());
}

// Only field 0 is given. The fields from 1 on keep what the document held, which in a new document
// is the defaults.
TEST(ProjectDocumentTest, TypingShorterValuesKeepsTheFieldsPastTheirEnd) {
    ProjectDocument document;
    const FieldValues typed = With(First(), 0, "Typed");
    document.typeValues(First().id(), {"Typed"});
    EXPECT_EQ(document.values(First().id()), typed);
}

// Merging joins two changes that follow each other into one undo step, as when a value is typed
// bit by bit. It is meant for changes of the same single field.
TEST(ProjectDocumentTest, ConsecutiveChangesOfOneFieldMergeAndOfTwoFieldsDoNot) {
    ProjectDocument document;
    const std::size_t field = TextField(First());
    std::optional<DocumentChange> first =
        document.setValues(First().id(), With(First(), field, "1"));
    std::optional<DocumentChange> second =
        document.setValues(First().id(), With(First(), field, "12px"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->onlyChangedField(), field);
    // The merged change runs from the default to "12px" and drops the "1" between them, so one
    // undo goes back to the defaults.
    ASSERT_TRUE(first->mergeWith(*second));
    first->undo(document);
    EXPECT_EQ(document.values(First().id()), First().defaults());

    // Back where it began: the merged change changes nothing.
    std::optional<DocumentChange> there =
        document.setValues(First().id(), With(First(), field, "12px"));
    std::optional<DocumentChange> back = document.setValues(First().id(), First().defaults());
    ASSERT_TRUE(there && back);
    ASSERT_TRUE(there->mergeWith(*back));
    EXPECT_TRUE(there->isEmpty());

    FieldValues two = With(First(), field, "12px");
    // Picks a second field that is surely not the first one: index 0, or 1 if the text field is
    // itself at 0.
    two[field == 0 ? 1 : 0] = "other";
    std::optional<DocumentChange> both = document.setValues(First().id(), two);
    std::optional<DocumentChange> again =
        document.setValues(First().id(), With(First(), field, "3px"));
    ASSERT_TRUE(both && again);
    // With two fields changed there is no single one to name, and so nothing to merge on.
    EXPECT_FALSE(both->onlyChangedField().has_value());
    EXPECT_FALSE(both->mergeWith(*again));
    // A change of another kind, the site, is not merged into a change of values either.
    std::optional<DocumentChange> site = document.setSite({"s", ""});
    ASSERT_TRUE(site.has_value());
    EXPECT_FALSE(again->mergeWith(*site));
}

// Writes down each call as a word, with the template id for values, so one comparison checks which
// calls came and in what order.
class Recorder : public ProjectDocument::Listener {
public:
    std::vector<std::string> heard;
    void itemsChanged() override { heard.push_back("items"); }
    void valuesChanged(const std::string& id) override { heard.push_back("values " + id); }
    void templateChanged() override { heard.push_back("template"); }
    void siteChanged() override { heard.push_back("site"); }
    void projectReplaced() override { heard.push_back("replaced"); }
};

TEST(ProjectDocumentTest, ListenersHearEachChangeAndNoneAfterLeaving) {
    ProjectDocument document;
    Recorder recorder;
    document.addListener(&recorder);
    std::optional<DocumentChange> items = document.replaceItems(MenuItemList({{"A", "a", 0}}));
    // Typing is announced at once, without waiting for takeValuesChange.
    document.typeValues(Second().id(), With(Second(), TextField(Second()), "12px"));
    std::optional<DocumentChange> choice = document.chooseTemplate(Second().id());
    document.setSite({"site", ""});
    // Undo announces itself like the edit it takes back, so "template" is expected a second time.
    choice->undo(document);
    // A replaced project is heard as one "replaced" and not as separate calls for items, values,
    // template and site.
    document.replace(DefaultProject());
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"items", "values " + Second().id(), "template", "site",
                                        "template", "replaced"}));
    document.removeListener(&recorder);
    // Changes the document once more; the count staying at 6 shows that the removed listener was
    // not called.
    items->undo(document);
    EXPECT_EQ(recorder.heard.size(), 6U);
}

TEST(ProjectDocumentTest, SavedProjectReadsBackEqual) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path folder =
        fs::temp_directory_path() / ("larkspan-document-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "saved.json").string();
    ProjectDocument document;
    document.replaceItems(MenuItemList({{"Start", "index.html", 0}, {"Sub", "sub.html", 1}}));
    document.setValues(Second().id(), With(Second(), TextField(Second()), "12px"));
    document.chooseTemplate(Second().id());
    document.setSite({"site", "https://example.org"});
    // A named menu the window does not edit is kept and saved back.
    Project withMenus = document.project();
    withMenus.menus.push_back({"footer", Second().id(), "main", {}, {}});
    document.replace(withMenus);
    document.save(path);
    ProjectDocument opened;
    opened.replace(LoadProject(path));
    Project expected = document.project();
    expected.items.setCurrentIndex(-1); // the current item is not saved
    // A named menu's file section holds its template's values in full; its fields are below.
    expected.menus.clear();
    // The menus are cleared on both sides, so this comparison covers the rest of the project.
    Project read = opened.project();
    read.menus.clear();
    EXPECT_EQ(read, expected);
    // The JSON still holds the named menus, with their values written in full on both sides, so
    // this compares what the cleared copies leave out.
    EXPECT_EQ(opened.toJson(), document.toJson());
    ASSERT_EQ(opened.project().menus.size(), 1U);
    EXPECT_EQ(opened.project().menus[0].name, "footer");
    EXPECT_EQ(opened.project().menus[0].itemsFrom, "main");
    fs::remove_all(folder);
}

// The document itself accepts a caption with a line break; only writing the JSON refuses it. The
// failed attempt must leave the project as it was, so the user can correct the caption and save
// again.
TEST(ProjectDocumentTest, SavingWhatNoFileMayHoldThrowsAndKeepsTheProject) {
    ProjectDocument document;
    document.replaceItems(MenuItemList({{"Two\nlines", "a.html", 0}}));
    const Project before = document.project();
    EXPECT_THROW(document.toJson(), Error);
    EXPECT_EQ(document.project(), before);
}

TEST(ProjectDocumentTest, ChecksLookAtTheDocumentsItemsAndValues) {
    ProjectDocument document;
    const MenuTemplate& menuTemplate = First();
    // Counted on the new document first, so that the last check measures only what the added
    // caption brings.
    const std::size_t before = document.checks(menuTemplate).size();
    // A caption with markup, which the first template writes as it is, is one more risk.
    document.replaceItems(MenuItemList({{"Home", "/", 0}, {"<b>Bold</b>", "b.html", 0}}));
    // The document adds nothing of its own: its checks are those of CheckMenu on its current items
    // and values.
    EXPECT_EQ(document.checks(menuTemplate),
              CheckMenu(menuTemplate, document.items(), document.values(menuTemplate.id())));
    EXPECT_GT(document.checks(menuTemplate).size(), before);
}

} // namespace
} // namespace larkspan
