/*
 * Checks where the page file temp.html goes: beside the executable, in a larkspan folder under the
 * runtime base, or in one under the cache base. The first group of tests lays out folders in a
 * scratch area and passes them straight to ChoosePreviewFolder. The second sets environment
 * variables and reads the candidates built from them. The third writes real pages while the real
 * executable folder switches between writable and unwritable. The tests change process-wide state
 * and folders on disk, so scoped objects and TearDown put the environment, the folders and the
 * page back.
 */
#include "files/preview_file_location.h"
#include "files/whole_file_writer.h"
#include "test_support.h"
#include "unwritable_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::UnwritableFolder;

// Uses lstat, so a symlink reports its own mode and not that of its target. A path that cannot be
// read gives 0, which makes the comparisons with 0700 and 0755 below fail instead of passing by
// accident.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Sets environment variables (nullopt unsets one) for one scope.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The old value is copied before Set runs, because the pointer from getenv may no
            // longer be valid once setenv changes that variable. A variable that did not exist is
            // saved as nullopt, so the destructor unsets it instead of leaving it empty.
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            Set(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            Set(name, value);
        }
    }

private:
    // An empty string and nullopt differ here: "" leaves the variable present with no text, while
    // nullopt removes it. The environment cases below rely on both.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

// A scratch folder beside the test's own executable folder, so that the executable folder
// itself can be made unwritable while the runtime and cache folders stay writable.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders. Anything left by an earlier run with the same id is deleted before the
        // folder is made.
        scratch_ = fs::path(LARKSPAN_TEST_EXE_DIR).parent_path() /
                   ("preview-folders-" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    fs::path scratch_;
};

enum class Runtime {
    kUnset,        // no XDG_RUNTIME_DIR
    kMissing,      // XDG_RUNTIME_DIR names no folder
    kNew,          // no larkspan folder in it yet
    kPrivate,      // larkspan/ exists, ours, 0700
    kOpenToOthers, // larkspan/ exists, ours, 0755
    kSymlink,      // larkspan -> a private folder of ours
    kFile,         // larkspan is a regular file
    kOtherOwner,   // larkspan/ exists, 0700, owned by someone else
};

enum class Cache {
    kUnset,    // neither XDG_CACHE_HOME nor HOME
    kNew,      // the base folder and its parent do not exist yet
    kReadOnly, // the base folder exists and takes no files
};

enum class Chosen { kExecutable, kRuntime, kCache };

// One layout of the three candidate folders and the one that must win. Chosen::kExecutable also
// stands for the case where no folder can take the page, because the choice then falls back to the
// executable folder.
struct LocationCase {
    const char* name;
    bool executableWritable;
    Runtime runtime;
    Cache cache;
    Chosen chosen;
};

// GoogleTest finds this overload by argument type and prints the case name in messages instead of
// the bytes of the struct.
void PrintTo(const LocationCase& c, std::ostream* os) {
    *os << c.name;
}

class ChoosePreviewFolderTest : public ScratchFolderTest,
                                public ::testing::WithParamInterface<LocationCase> {
protected:
    // Lays out the case's folders and returns the candidates that point at them.
    PreviewFolderCandidates Arrange(const LocationCase& c) {
        // These cases use their own "bin" folder, so the folder of the running test is not
        // touched.
        const fs::path executable = scratch_ / "bin";
        const fs::path runtime = scratch_ / "run";
        fs::create_directories(executable);
        PreviewFolderCandidates candidates;
        candidates.executableFolder = executable.string();

        // For kMissing the base is named here but not created below, so the candidate points at a
        // path that does not exist.
        if (c.runtime != Runtime::kUnset) {
            candidates.runtimeBase = runtime.string();
        }
        if (c.runtime != Runtime::kUnset && c.runtime != Runtime::kMissing) {
            fs::create_directories(runtime);
            ::chmod(runtime.c_str(), 0700);
        }
        // kUnset, kMissing and kNew fall to the default branch, which leaves larkspan absent.
        // Where it is created as a folder, chmod sets the mode explicitly, since the mode given at
        // creation depends on the umask.
        const fs::path own = runtime / "larkspan";
        switch (c.runtime) {
        case Runtime::kPrivate:
        case Runtime::kOpenToOthers:
        case Runtime::kOtherOwner:
            fs::create_directory(own);
            ::chmod(own.c_str(), c.runtime == Runtime::kOpenToOthers ? 0755 : 0700);
            if (c.runtime == Runtime::kOtherOwner) {
                EXPECT_EQ(::chown(own.c_str(), 65534, 65534), 0);
            }
            break;
        case Runtime::kSymlink:
            // The target is private and ours, so the link itself is the only ground for refusing
            // this layout.
            fs::create_directory(scratch_ / "elsewhere");
            ::chmod((scratch_ / "elsewhere").c_str(), 0700);
            fs::create_directory_symlink(scratch_ / "elsewhere", own);
            break;
        case Runtime::kFile:
            // The temporary stream is destroyed at the end of the statement, which closes the file
            // before the choice is made.
            std::ofstream(own) << "not a folder";
            break;
        default:
            break;
        }

        if (c.cache == Cache::kNew) {
            // Neither home nor .cache is created here. Choosing this candidate therefore has to
            // make three levels: home, .cache and larkspan.
            candidates.cacheBase = (scratch_ / "home" / ".cache").string();
        } else if (c.cache == Cache::kReadOnly) {
            fs::create_directories(scratch_ / "cache");
            candidates.cacheBase = (scratch_ / "cache").string();
            readOnly_.push_back(std::make_unique<UnwritableFolder>(scratch_ / "cache"));
        }
        if (!c.executableWritable) {
            // This comes after the layout is complete. The guards go into a member so that the
            // folders stay unwritable after Arrange returns.
            readOnly_.push_back(std::make_unique<UnwritableFolder>(executable));
        }
        for (const auto& folder : readOnly_) {
            // EXPECT is used because Arrange returns a value; a fatal ASSERT works only in
            // functions that return void.
            EXPECT_TRUE(folder->ok()) << folder->error();
        }
        return candidates;
    }

    // The guards must end before the scratch folder is deleted. Left to the destruction of the
    // fixture, they would still hold the folders unwritable while the base TearDown tries to
    // remove them.
    void TearDown() override {
        readOnly_.clear();
        ScratchFolderTest::TearDown();
    }

    std::vector<std::unique_ptr<UnwritableFolder>> readOnly_;
};

TEST_P(ChoosePreviewFolderTest, PicksTheFirstFolderThatTakesThePageAndCreatesOnlyThatOne) {
    const LocationCase& c = GetParam();
    // The check comes before Arrange, whose chown would fail for an ordinary user and report a
    // failure instead of a skip.
    if (c.runtime == Runtime::kOtherOwner && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    const PreviewFolderCandidates candidates = Arrange(c);
    const std::string chosen = ChoosePreviewFolder(candidates);

    const fs::path runtimeFolder = scratch_ / "run" / "larkspan";
    const fs::path cacheFolder = scratch_ / "home" / ".cache" / "larkspan";
    switch (c.chosen) {
    case Chosen::kExecutable:
        // The result carries a trailing slash, so a file name can be appended directly, as is done
        // with temp.html further down.
        EXPECT_EQ(chosen, (scratch_ / "bin").string() + "/");
        break;
    case Chosen::kRuntime:
        EXPECT_EQ(chosen, runtimeFolder.string() + "/");
        // Holds for a folder just created as well as for one that was already private.
        EXPECT_EQ(ModeOf(runtimeFolder), 0700u);
        break;
    case Chosen::kCache:
        EXPECT_EQ(chosen, cacheFolder.string() + "/");
        EXPECT_TRUE(fs::is_directory(cacheFolder));
        break;
    }
    if (c.chosen != Chosen::kCache) {
        EXPECT_FALSE(fs::exists(scratch_ / "home")) << "cache folder made needlessly";
    }
    // Only the case with a writable executable folder gets here: a runtime base was available, yet
    // no larkspan folder may appear in it.
    if (c.runtime == Runtime::kNew && c.chosen != Chosen::kRuntime) {
        EXPECT_FALSE(fs::exists(runtimeFolder)) << "runtime folder made needlessly";
    }
    if (c.runtime == Runtime::kOpenToOthers) {
        EXPECT_EQ(ModeOf(runtimeFolder), 0755u) << "a refused folder is left as it was";
    }
    // The executable folder is left out because it is also the answer when nothing is writable,
    // and a write there would then fail.
    if (c.chosen != Chosen::kExecutable) {
        // The folder chosen really takes the page.
        WriteFileAtomically(chosen + "temp.html", "page\r\n");
        EXPECT_EQ(ReadFileBytes(chosen + "temp.html"), "page\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoosePreviewFolderTest,
    ::testing::Values(LocationCase{"WritableExecutableFolder", true, Runtime::kNew, Cache::kNew,
                                   Chosen::kExecutable},
                      LocationCase{"NewRuntimeFolderIsMadePrivate", false, Runtime::kNew,
                                   Cache::kNew, Chosen::kRuntime},
                      LocationCase{"ExistingPrivateRuntimeFolder", false, Runtime::kPrivate,
                                   Cache::kNew, Chosen::kRuntime},
                      LocationCase{"RuntimeFolderOpenToOthersIsRefused", false,
                                   Runtime::kOpenToOthers, Cache::kNew, Chosen::kCache},
                      LocationCase{"SymlinkedRuntimeFolderIsRefused", false, Runtime::kSymlink,
                                   Cache::kNew, Chosen::kCache},
                      LocationCase{"FileInPlaceOfRuntimeFolderIsRefused", false, Runtime::kFile,
                                   Cache::kNew, Chosen::kCache},
                      LocationCase{"RuntimeFolderOfAnotherUserIsRefused", false,
                                   Runtime::kOtherOwner, Cache::kNew, Chosen::kCache},
                      LocationCase{"NoRuntimeFolderMakesTheCacheFolderWithParents", false,
                                   Runtime::kUnset, Cache::kNew, Chosen::kCache},
                      LocationCase{"MissingRuntimeFolder", false, Runtime::kMissing, Cache::kNew,
                                   Chosen::kCache},
                      LocationCase{"NothingTakesThePage", false, Runtime::kUnset, Cache::kReadOnly,
                                   Chosen::kExecutable},
                      LocationCase{"NoFallbackAtAll", false, Runtime::kUnset, Cache::kUnset,
                                   Chosen::kExecutable}),
    [](const ::testing::TestParamInfo<LocationCase>& info) {
        return std::string(info.param.name);
    });

// Variables to set or unset, and the two bases expected from them. An empty base means that the
// environment offers no such folder.
struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::optional<std::string>> environment;
    std::string runtimeBase;
    std::string cacheBase;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << c.name;
}

class CandidatesFromEnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(CandidatesFromEnvironmentTest, FollowTheXdgRules) {
    // Must be set before the candidates are read and stays in force to the end of the test, when
    // the old values return.
    const ScopedEnvironment environment(GetParam().environment);
    const PreviewFolderCandidates candidates = PreviewFolderCandidatesOfThisProcess();
    EXPECT_EQ(candidates.executableFolder, ExecutableDirectory());
    EXPECT_EQ(candidates.runtimeBase, GetParam().runtimeBase);
    EXPECT_EQ(candidates.cacheBase, GetParam().cacheBase);
}

// With HOME as "/home/u/" the result is "/home/u/.cache", without a doubled slash. In the last
// case XDG_CACHE_HOME is relative and so is HOME, so no cache base remains.
INSTANTIATE_TEST_SUITE_P(
    Environments, CandidatesFromEnvironmentTest,
    ::testing::Values(
        EnvironmentCase{
            "AllSet",
            {{"XDG_RUNTIME_DIR", "/run/user/7"}, {"XDG_CACHE_HOME", "/var/c"}, {"HOME", "/home/u"}},
            "/run/user/7",
            "/var/c"},
        EnvironmentCase{"CacheDefaultsToHome",
                        {{"XDG_RUNTIME_DIR", std::nullopt},
                         {"XDG_CACHE_HOME", std::nullopt},
                         {"HOME", "/home/u"}},
                        "",
                        "/home/u/.cache"},
        EnvironmentCase{"EmptyCacheHomeCountsAsUnset",
                        {{"XDG_RUNTIME_DIR", ""}, {"XDG_CACHE_HOME", ""}, {"HOME", "/home/u/"}},
                        "",
                        "/home/u/.cache"},
        EnvironmentCase{"RelativePathsAreIgnored",
                        {{"XDG_RUNTIME_DIR", "run"}, {"XDG_CACHE_HOME", "c"}, {"HOME", "u"}},
                        "",
                        ""}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& info) {
        return std::string(info.param.name);
    });

// The page file of this very test executable, whose folder is made unwritable in the middle.
class PreviewFileFallbackTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        fs::create_directories(scratch_ / "run");
        ::chmod((scratch_ / "run").c_str(), 0700);
        // This page lies in the real executable folder, outside the scratch area. It is therefore
        // removed before each test, so that an old page cannot affect the result, and again in
        // TearDown.
        besideExecutable_ = ExecutableDirectory() + "temp.html";
        fs::remove(besideExecutable_);
    }
    void TearDown() override {
        fs::remove(besideExecutable_);
        ScratchFolderTest::TearDown();
    }

    std::string besideExecutable_;
};

TEST_F(PreviewFileFallbackTest, PageMovesToTheRuntimeFolderOnceTheExecutableFolderIsReadOnly) {
    const ScopedEnvironment environment({{"XDG_RUNTIME_DIR", (scratch_ / "run").string()},
                                         {"XDG_CACHE_HOME", (scratch_ / "cache").string()}});
    EXPECT_EQ(WritePreviewFile("first\r\n"), besideExecutable_);

    const std::string inRuntime = (scratch_ / "run" / "larkspan" / "temp.html").string();
    {
        // The inner block limits how long the folder is unwritable; the third write after it
        // depends on the guard having ended.
        const UnwritableFolder readOnly(ExecutableDirectory());
        ASSERT_TRUE(readOnly.ok()) << readOnly.error();
        EXPECT_EQ(WritePreviewFile("second\r\n"), inRuntime);
        // Asking for the path without writing must give the same answer as the write just made.
        EXPECT_EQ(PreviewFilePath(), inRuntime);
        EXPECT_EQ(ReadFileBytes(inRuntime), "second\r\n");
        // The earlier page stays beside the executable with its old text, so moving to the runtime
        // folder neither deletes nor changes it.
        EXPECT_EQ(ReadFileBytes(besideExecutable_), "first\r\n");
    }
    EXPECT_FALSE(fs::exists(scratch_ / "cache"));
    // Writable again: back beside the executable.
    EXPECT_EQ(WritePreviewFile("third\r\n"), besideExecutable_);
    EXPECT_EQ(ReadFileBytes(besideExecutable_), "third\r\n");
}

TEST_F(PreviewFileFallbackTest, ErrorNamesThePageBesideTheExecutableWhenNoFolderTakesIt) {
    // The cache folder has to exist before it can be made unwritable. With the runtime variable
    // unset, neither remaining candidate can take the page.
    fs::create_directories(scratch_ / "cache");
    const ScopedEnvironment environment(
        {{"XDG_RUNTIME_DIR", std::nullopt}, {"XDG_CACHE_HOME", (scratch_ / "cache").string()}});
    const UnwritableFolder readOnlyCache(scratch_ / "cache");
    const UnwritableFolder readOnly(ExecutableDirectory());
    ASSERT_TRUE(readOnlyCache.ok()) << readOnlyCache.error();
    ASSERT_TRUE(readOnly.ok()) << readOnly.error();

    // Permission bits do not stop root, so under root the expected failure is that of a read-only
    // file system.
    const std::string reason = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
    try {
        WritePreviewFile("x\r\n");
        // Reached only when the write throws nothing, which would otherwise let the test pass
        // without checking the message.
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + besideExecutable_ + "\". " + reason);
    }
    // A failed write must not leave an empty or partial page behind.
    EXPECT_FALSE(fs::exists(besideExecutable_));
}

} // namespace
} // namespace larkspan
