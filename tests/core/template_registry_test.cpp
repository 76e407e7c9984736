// The registry: each template's entry against the generator and settings record it wraps.

#include "generator/menu_generators.h"
#include "generator/template_registry.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace larkspan {
namespace {

using testing::Lettered;

TEST(TemplateRegistryTest, ListsTheTemplatesInWindowOrderWithUniqueIds) {
    std::vector<std::string> ids;
    std::set<std::string> unique;
    for (const MenuTemplate& menuTemplate : Templates()) {
        ids.push_back(menuTemplate.id());
        unique.insert(menuTemplate.id());
        // Compares addresses: the lookup must return the very entry in the registry, not a copy.
        // The loop variable has to stay a reference for this to hold.
        EXPECT_EQ(FindTemplate(menuTemplate.id()), &menuTemplate);
    }
    // An ASSERT, because the iterator range below would run past the end of a list with fewer than
    // three ids.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(unique.size(), ids.size());
    EXPECT_EQ((std::vector<std::string>(ids.begin(), ids.begin() + 3)),
              (std::vector<std::string>{"horizontal", "vertical", "combobox"}));
    // Ids are matched with their case, and an unknown id gives a null pointer, which the tests
    // below dereference without a check for ids they know exist.
    EXPECT_EQ(FindTemplate("Horizontal"), nullptr);
    EXPECT_EQ(FindTemplate(""), nullptr);
}

TEST(TemplateRegistryTest, FieldNamesAreUniqueAndChoiceFieldsOfferTheirDefault) {
    for (const MenuTemplate& menuTemplate : Templates()) {
        std::set<std::string> names;
        for (const Field& field : menuTemplate.fields()) {
            // insert reports false for a name already in the set, so a repeated field name fails
            // here.
            EXPECT_TRUE(names.insert(field.name).second) << menuTemplate.id() << " " << field.name;
            // Checks both directions: a choice field must offer choices, and a field of another
            // kind must have none.
            EXPECT_EQ(field.kind == FieldKind::kChoice, !field.choices.empty()) << field.name;
            // The set has just grown by this field, so its size minus one is the field's position:
            // the first field gives 0, the second 1. A repeated name would upset this count too.
            EXPECT_EQ(menuTemplate.fieldIndex(field.name), names.size() - 1);
        }
        EXPECT_FALSE(menuTemplate.fieldIndex("noSuchField").has_value());
    }
}

// One field of a template set through the registry's values and directly in the record:
// both must give the same code.
struct BindingCase {
    const char* name;
    const char* templateId;
    const char* field;
    const char* value;
    // A plain function pointer is enough because the lambdas below capture nothing. Each one sets
    // the record member itself, which gives a result that does not pass through the registry's
    // values.
    GeneratedCode (*direct)(const MenuItemList&);
};

void PrintTo(const BindingCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldBindingTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(FieldBindingTest, ValueReachesTheRecordMemberOfTheSameName) {
    const MenuTemplate& menuTemplate = *FindTemplate(GetParam().templateId);
    FieldValues values = menuTemplate.defaults();
    // Starts from the defaults and replaces one entry, so any difference in the page comes from
    // this field. The template id and field name in the case must exist, since neither lookup is
    // checked before it is dereferenced.
    values[*menuTemplate.fieldIndex(GetParam().field)] = GetParam().value;
    const MenuItemList items = Lettered(3);
    EXPECT_EQ(menuTemplate.generate(items, values).page, GetParam().direct(items).page);
    // Without this, a field that is ignored on both paths would still give equal pages and pass.
    EXPECT_NE(menuTemplate.generate(items, menuTemplate.defaults()).page,
              GetParam().direct(items).page);
}

// Values travel through the registry as text while the record may hold another type: "2" for
// selectedItem must give the same page as the number 2. A value added here must differ from the
// field's default, or the inequality check above fails.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldBindingTest,
    ::testing::Values(BindingCase{"HorizontalSeparator", "horizontal", "separatorColor", "#123456",
                                  [](const MenuItemList& items) {
                                      HorizontalMenuSettings s;
                                      s.separatorColor = "#123456";
                                      return GenerateHorizontalMenu(items, s);
                                  }},
                      BindingCase{"HorizontalSelectedItem", "horizontal", "selectedItem", "2",
                                  [](const MenuItemList& items) {
                                      HorizontalMenuSettings s;
                                      s.selectedItem = 2;
                                      return GenerateHorizontalMenu(items, s);
                                  }},
                      BindingCase{"VerticalPadding", "vertical", "padding", "1em",
                                  [](const MenuItemList& items) {
                                      VerticalMenuSettings s;
                                      s.padding = "1em";
                                      return GenerateVerticalMenu(items, s);
                                  }},
                      BindingCase{"VerticalRightBorder", "vertical", "borderRightWidth", "2px",
                                  [](const MenuItemList& items) {
                                      VerticalMenuSettings s;
                                      s.borderRightWidth = "2px";
                                      return GenerateVerticalMenu(items, s);
                                  }},
                      BindingCase{"ComboBoxWidth", "combobox", "width", "9em",
                                  [](const MenuItemList& items) {
                                      ComboBoxMenuSettings s;
                                      s.width = "9em";
                                      return GenerateComboBoxMenu(items, s);
                                  }},
                      BindingCase{"ComboBoxSelectedItem", "combobox", "selectedItem", "3",
                                  [](const MenuItemList& items) {
                                      ComboBoxMenuSettings s;
                                      s.selectedItem = 3;
                                      return GenerateComboBoxMenu(items, s);
                                  }}),
    [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.name); });

TEST(TemplateRegistryTest, DefaultsAreTheRecordDefaultsAndMissingValuesTakeThem) {
    const MenuItemList items = Lettered(2);
    const MenuTemplate& horizontal = *FindTemplate("horizontal");
    // The values are empty here, so each setting has to be filled in from the defaults.
    EXPECT_EQ(horizontal.generate(items, {}).page,
              GenerateHorizontalMenu(items, HorizontalMenuSettings{}).page);
    EXPECT_EQ(horizontal.defaults()[*horizontal.fieldIndex("className")], "h_mnu_01");
    EXPECT_EQ(horizontal.defaults()[*horizontal.fieldIndex("selectedItem")], "0");
    const MenuTemplate& vertical = *FindTemplate("vertical");
    EXPECT_EQ(vertical.defaults()[*vertical.fieldIndex("borderColor")], "#FF0000");
}

TEST(TemplateRegistryTest, SelectedItemTextThatIsNoNumberNamesNoItem) {
    const MenuTemplate& combobox = *FindTemplate("combobox");
    const MenuItemList items = Lettered(3);
    // The whole text has to be a number: "2x" and " 2" must not be read as 2, which would select
    // an existing item in this list of three. The last text is too large for a 32-bit integer and
    // must also count as no selection, not wrap round to some other number.
    for (const char* text : {"", "x", "2x", " 2", "99999999999"}) {
        FieldValues values = combobox.defaults();
        values[*combobox.fieldIndex("selectedItem")] = text;
        EXPECT_EQ(combobox.generate(items, values).page,
                  GenerateComboBoxMenu(items, ComboBoxMenuSettings{}).page)
            << '"' << text << '"';
    }
}

TEST(TemplateRegistryTest, DefaultProjectHoldsEveryTemplatesDefaults) {
    const Project project = DefaultProject();
    EXPECT_EQ(project.items, MenuItemList());
    EXPECT_EQ(project.templateId, "horizontal");
    for (const MenuTemplate& menuTemplate : Templates()) {
        EXPECT_EQ(SettingsFor(project, menuTemplate), menuTemplate.defaults());
        // A project built without any settings must yield the defaults as well, so callers need
        // not fill in each template's values first.
        EXPECT_EQ(SettingsFor(Project{}, menuTemplate), menuTemplate.defaults());
    }
}

} // namespace
} // namespace larkspan
