/*
 * Runs the built larkspan and larkspan-gen programs as child processes and checks how they answer
 * requests for help and version. A table of InformationCase rows drives one parameterised test,
 * which starts the row's program through RunWithoutDisplay and compares exit code, standard output
 * and standard error. A separate test covers the opposite outcome, where the argument is not an
 * option and the app fails for want of a display. The program paths and the expected version come
 * in as macros, so the build has to define them.
 */
#include "run_command.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace larkspan {
namespace {

// Held as std::string so that the rows below can join it to literals with +.
const std::string kVersion = LARKSPAN_EXPECTED_VERSION;

struct InformationCase {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    int exitCode;
    std::string outStart; // what standard output begins with
    // Texts looked for anywhere in standard output, in no set order; an empty list checks nothing.
    std::vector<std::string> outHolds;
};

void PrintTo(const InformationCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs program with no display at all: without one the app stops at once unless it answers
// without needing a window.
test::CommandResult RunWithoutDisplay(const std::string& program,
                                      const std::vector<std::string>& args) {
    // env removes each variable named after -u. QT_QPA_PLATFORM goes too, since it could choose a
    // Qt platform that needs no display and so hide a dependence on one.
    std::vector<std::string> command{"-u", "DISPLAY",         "-u",   "WAYLAND_DISPLAY",
                                     "-u", "QT_QPA_PLATFORM", program};
    // The arguments must follow the program name, or env would take them as its own options.
    command.insert(command.end(), args.begin(), args.end());
    return test::RunCommand("/usr/bin/env", command);
}

class HelpAndVersionTest : public ::testing::TestWithParam<InformationCase> {};

TEST_P(HelpAndVersionTest, AnswersOnStandardOutputWithoutADisplay) {
    const InformationCase& c = GetParam();
    const test::CommandResult result = RunWithoutDisplay(c.program, c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // substr stops at the end of a short output, which then compares unequal instead of throwing.
    // An empty outStart matches whatever was printed.
    EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart) << result.out;
    for (const std::string& text : c.outHolds) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(result.err, "");
}

const std::vector<std::string> kAppHelpHolds{"-h, --help", "--version", "FILE", "larkspan-gen"};

INSTANTIATE_TEST_SUITE_P(
    Programs, HelpAndVersionTest,
    ::testing::Values(
        InformationCase{"AppHelp",
                        LARKSPAN_APP_PATH,
                        {"--help"},
                        0,
                        "Usage: larkspan [OPTION]... [FILE]\n",
                        kAppHelpHolds},
        InformationCase{"AppShortHelp",
                        LARKSPAN_APP_PATH,
                        {"-h"},
                        0,
                        "Usage: larkspan [OPTION]... [FILE]\n",
                        kAppHelpHolds},
        InformationCase{"AppHelpAfterAFile",
                        LARKSPAN_APP_PATH,
                        {"menu.json", "--help"},
                        0,
                        "Usage: larkspan",
                        {}},
        InformationCase{
            "AppVersion", LARKSPAN_APP_PATH, {"--version"}, 0, "larkspan " + kVersion + "\n", {}},
        InformationCase{"GenVersion",
                        LARKSPAN_GEN_PATH,
                        {"--version"},
                        0,
                        "larkspan-gen " + kVersion + "\n",
                        {}},
        InformationCase{"GenVersionBeforeATemplate",
                        LARKSPAN_GEN_PATH,
                        {"--version", "horizontal"},
                        0,
                        "larkspan-gen " + kVersion + "\n",
                        {}},
        InformationCase{"GenHelpListsVersion",
                        LARKSPAN_GEN_PATH,
                        {"--help"},
                        0,
                        "",
                        {"--version", "print the version and exit"}}),
    [](const ::testing::TestParamInfo<InformationCase>& info) {
        // Becomes part of the test's name, so each row needs a distinct name of letters, digits or
        // underscores.
        return std::string(info.param.name);
    });

TEST(AppArguments, HelpAfterDoubleDashIsNotAnOption) {
    // After "--" the text "--help" counts as an operand, so the app goes on to start up and stops
    // with status 1 because no display is there.
    const test::CommandResult result = RunWithoutDisplay(LARKSPAN_APP_PATH, {"--", "--help"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("no display found"), std::string::npos) << result.err;
}

} // namespace
} // namespace larkspan
