// Kills larkspan-gen with SIGKILL while it writes its --output file, as a user or a build
// system would, and checks what that leaves in the folder.

#include "run_command.h"
#include "test_files.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

const std::string kGen = LARKSPAN_GEN_PATH;

// Enough items that the page (about 2.4 MB) takes the writer a while.
constexpr int kItems = 40000;
// Bounded, so that the test stays quick: half of the kills land while the file is open.
constexpr int kKills = 16;
constexpr int kMaxRounds = 4 * kKills;

std::vector<std::string> HiddenFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') {
            names.push_back(name);
        }
    }
    return names;
}

// Whether process pid has a file open in folder that has no name there (O_TMPFILE shows as
// "<folder>/#<inode> (deleted)") or has one starting with ".larkspan-".
bool WritesInto(pid_t pid, const fs::path& folder) {
    std::error_code gone;
    for (const fs::directory_entry& fd :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
        std::error_code unreadable;
        const std::string target = fs::read_symlink(fd.path(), unreadable).string();
        if (target.rfind(folder.string() + "/#", 0) == 0 ||
            target.rfind(folder.string() + "/.larkspan-", 0) == 0) {
            return true;
        }
    }
    return false;
}

pid_t StartGenerator(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kGen.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, kGen.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

class KilledOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-kill-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::ofstream project(dir_ / "project.json", std::ios::binary);
        project << R"({"template": "horizontal", "items": [)";
        for (int i = 0; i < kItems; ++i) {
            project << (i == 0 ? "" : ",") << R"({"caption": "Menu entry )" << i
                    << R"(", "link": "/page/)" << i << R"(.html"})";
        }
        project << "]}\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(KilledOutputTest, KillLeavesTheOldFileOrTheNewOneAndTheNextRunNoTemporaryFile) {
    const fs::path target = dir_ / "menu.html";
    const std::vector<std::string> args = {"--project", (dir_ / "project.json").string(),
                                           "--output", target.string()};
    const test::CommandResult reference =
        test::RunCommand(kGen, {"--project", (dir_ / "project.json").string()});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::string newPage = reference.out;
    const std::string oldPage = "old page\r\n";

    int killedWhileWriting = 0;
    int leftAfterKill = 0;
    // A kill aimed at the write can miss it on a busy machine (the writer may finish between
    // two looks): such rounds are run again, a bounded number of times.
    int rounds = 0;
    for (int round = 0; round < kKills && rounds < kMaxRounds; ++round, ++rounds) {
        std::ofstream(target, std::ios::binary | std::ios::trunc) << oldPage;
        const pid_t child = StartGenerator(args);
        ASSERT_GT(child, 0);
        if (round % 2 == 0) {
            // Kill it while the output file is open: mid-write.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!WritesInto(child, dir_) && std::chrono::steady_clock::now() < deadline &&
                   ::waitpid(child, nullptr, WNOHANG) == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        } else {
            // Kill it at some moment of its run, reading, generating or writing.
            std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        }
        const bool writing = WritesInto(child, dir_);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (writing && WIFSIGNALED(status)) {
            ++killedWhileWriting;
        } else if (round % 2 == 0) {
            --round; // missed the write: aim again
        }
        const std::string left = ReadFile(target);
        EXPECT_TRUE(left == oldPage || left == newPage)
            << "round " << round << ": a partial file of " << left.size() << " bytes";
        leftAfterKill += static_cast<int>(HiddenFiles(dir_).size());
        // The next write in the folder takes away whatever a kill left.
        ASSERT_EQ(test::RunCommand(kGen, {"--project", (dir_ / "project.json").string(), "--output",
                                          (dir_ / "other.html").string()})
                      .exitCode,
                  0);
        EXPECT_EQ(HiddenFiles(dir_), std::vector<std::string>{}) << "round " << round;
    }
    EXPECT_GE(killedWhileWriting, kKills / 2) << "kills that landed while the file was open";
    // The temporary file has a name only from its link to its rename: a kill can hardly hit it.
    EXPECT_LE(leftAfterKill, 1);
    RecordProperty("killedWhileWriting", killedWhileWriting);
    RecordProperty("leftAfterKill", leftAfterKill);
}

} // namespace
} // namespace larkspan
