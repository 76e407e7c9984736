// Another program changes a page between the run that reads the pages and the moment each is
// written: the writer must notice, keep that program's change and never write outside the root.

#include "../cli/test_files.h"
#include "files/whole_file_writer.h"
#include "generator/template_registry.h"
#include "project/project_file.h"
#include "site/site_injection.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Plans an injection for a site of two pages, then lets a callback alter the site between
// PlanInjection and the write of one chosen page. Each Race row supplies that callback and the
// contents the page must show afterwards. The fixture puts a second folder beside the site, with
// files named like the pages, so a write that followed a swapped link would land on an existing
// file. Comparing snapshots of that folder from before and after the write reveals it, and the
// error must name the raced page.
const std::string kPage = "<!DOCTYPE html>\n<title>Page</title>\n<body>\n"
                          "<!-- larkspan:body -->\n<!-- /larkspan:body -->\n</body>\n";
const std::string kOtherVersion = "<p>saved by another program meanwhile</p>\n";
const std::string kOutside = "<p>a file outside the site</p>\n";

// Every file below folder (links not followed) with its bytes, links as "-> target".
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // Asked first because is_regular_file follows links and would record a link to a file as a
        // plain file.
        if (entry.is_symlink()) {
            files.emplace_back(name, "-> " + fs::read_symlink(entry.path()).string());
        } else if (entry.is_regular_file()) {
            files.emplace_back(name, ReadFile(entry.path()));
        }
    }
    // Directory order is unspecified, so two snapshots can be compared only once sorted.
    std::sort(files.begin(), files.end());
    return files;
}

// A race: what another program does to the site right before the writer reaches page.
struct Race {
    const char* name;
    std::string page; // below the site root
    std::function<void(const fs::path& site, const fs::path& outside)> act;
    // Read through links, so for a page swapped for a link this is the target's text.
    std::string changedPage; // what the raced page holds afterwards
};

void PrintTo(const Race& race, std::ostream* os) {
    *os << race.name;
}

class InjectionRaceTest : public ::testing::TestWithParam<Race> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-race-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(site() / "docs");
        fs::create_directories(outside());
        WriteFile(site() / "index.html", kPage);
        WriteFile(site() / "docs" / "page.html", kPage);
        WriteFile(outside() / "index.html", kOutside);
        WriteFile(outside() / "page.html", kOutside);
        project_ = ParseProject(
            R"({"template": "navbar", "items": [{"caption": "Home", "link": "/"}]})", "test");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path site() const { return dir_ / "site"; }
    fs::path outside() const { return dir_ / "outside"; }

    // Reads both pages as they are now, so it has to run before the race acts.
    InjectionPlan plan() const {
        return PlanInjection(
            project_, *FindTemplate("navbar"),
            {(site() / "index.html").string(), (site() / "docs" / "page.html").string()},
            site().string());
    }

    fs::path dir_;
    Project project_;
};

// The control: without a race the same plan writes both pages, so a refusal in the test below is
// due to the change and not to the setup.
TEST_F(InjectionRaceTest, WithoutARaceEveryPageIsWritten) {
    const InjectionPlan planned = plan();
    ASSERT_TRUE(planned.problems.empty());
    EXPECT_EQ(WriteInjection(planned), 2u);
    for (const fs::path& page : {site() / "index.html", site() / "docs" / "page.html"}) {
        EXPECT_NE(ReadFile(page).find("<!-- larkspan:body -->\n<nav"), std::string::npos) << page;
    }
}

TEST_P(InjectionRaceTest, ChangedPageIsKeptAndNothingOutsideIsWritten) {
    const Race& race = GetParam();
    const InjectionPlan planned = plan();
    ASSERT_TRUE(planned.problems.empty());
    const auto outsideBefore = Snapshot(outside());
    bool acted = false;
    InjectionWriteHooks hooks;
    // Called from inside WriteInjection, after planning and right before the page is handled. In
    // the "docs/page.html" row the call for index.html does nothing.
    hooks.beforePage = [&](const PageUpdate& page) {
        if (page.sitePath == race.page) {
            race.act(site(), outside());
            acted = true;
        }
    };
    try {
        WriteInjection(planned, {}, hooks);
        ADD_FAILURE() << "a page that changed since it was read was written";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.path(), (site() / race.page).string());
        EXPECT_NE(std::string(error.what()).find("after it was read"), std::string::npos)
            << error.what();
    }
    // Shows that the hook met the raced page; a name that matched no sitePath would leave the race
    // unrun.
    EXPECT_TRUE(acted);
    EXPECT_EQ(Snapshot(outside()), outsideBefore);
    EXPECT_EQ(ReadFile(site() / race.page), race.changedPage);
    // No temporary file is left beside the pages.
    for (const auto& [name, bytes] : Snapshot(site())) {
        EXPECT_EQ(name.find(".larkspan-"), std::string::npos) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Races, InjectionRaceTest,
    ::testing::Values(Race{"RenamedOver", "index.html",
                           [](const fs::path& site, const fs::path&) {
                               WriteFile(site / "saved.tmp", kOtherVersion);
                               fs::rename(site / "saved.tmp", site / "index.html");
                           },
                           kOtherVersion},
                      Race{"WrittenInPlace", "index.html",
                           [](const fs::path& site, const fs::path&) {
                               // Appending keeps the same file and adds three bytes, so a check of
                               // the file's identity alone would miss it. The row above is the
                               // reverse: a new file under the old name.
                               std::ofstream(site / "index.html", std::ios::binary | std::ios::app)
                                   << "<p>";
                           },
                           kPage + "<p>"},
                      Race{"SwappedForALinkOutside", "index.html",
                           [](const fs::path& site, const fs::path& outside) {
                               fs::remove(site / "index.html");
                               fs::create_symlink(outside / "index.html", site / "index.html");
                           },
                           kOutside},
                      Race{"FolderSwappedForALinkOutside", "docs/page.html",
                           [](const fs::path& site, const fs::path& outside) {
                               // The page's path still ends in a regular file, now the one in the
                               // outside folder, so looking for a link at the last path component
                               // is not enough: the folders on the way count too. The original
                               // page lives on in docs-old.
                               fs::rename(site / "docs", site / "docs-old");
                               fs::create_directory_symlink(outside, site / "docs");
                           },
                           kOutside}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace larkspan
