#include "generator/page_file.h"
#include "test_support.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Hidden files in folder: what a write would leave behind of its temporary file.
std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind('.', 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Lowers the file size limit for one scope, so that writing past it fails with EFBIG.
// Root is held to this limit too, unlike to permission bits.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool ok_ = false;
};

class PageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = fs::path(ExecutableDirectory()) / ("scratch-" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        fs::remove_all(PreviewFilePath());
    }
    void TearDown() override {
        fs::remove_all(scratch_);
        fs::remove_all(PreviewFilePath());
        EXPECT_EQ(Leftovers(ExecutableDirectory()), std::vector<std::string>{});
    }

    fs::path scratch_;
};

TEST_F(PageFileTest, PreviewFileLiesBesideTheExecutableWhateverTheWorkingDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(scratch_);
    const std::string path = WritePreviewFile({"x"});
    fs::current_path(before);

    const std::string folder = ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::equivalent(folder, LARKSPAN_TEST_EXE_DIR));
    EXPECT_EQ(path, folder + "temp.html");
    EXPECT_EQ(PreviewFilePath(), path);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(fs::is_empty(scratch_)) << "written into the working directory";
}

TEST_F(PageFileTest, WritesTheTextOfThePageAsAnOrdinaryFile) {
    const Lines page = AssemblePage({"", "<style type=\"text/css\">"},
                                    {"<a href=\"?a=1&b=2\">Caf\xC3\xA9 \"x\"</a> "});
    const std::string path = WritePreviewFile(page);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes, LinesToText(page));
    EXPECT_EQ(bytes.rfind("<!DOCTYPE", 0), 0u) << "no byte-order mark";

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(PageFileTest, EachWriteReplacesTheWholeFormerPage) {
    WritePreviewFile(Lines(1000, "a long line of the first page"));
    const Lines second = {"short"};
    const std::string path = WritePreviewFile(second);
    EXPECT_EQ(ReadFileBytes(path), "short\r\n");
    WritePreviewFile({});
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(PageFileTest, DirectoryInThePlaceOfThePageFileIsReportedWithPathAndReason) {
    const std::string path = PreviewFilePath();
    fs::create_directory(path);
    try {
        WritePreviewFile({"x"});
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), std::strerror(EISDIR));
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". " + std::strerror(EISDIR));
    }
    EXPECT_TRUE(fs::is_directory(path));
}

struct UnwritablePathCase {
    const char* name;
    const char* relative; // under the scratch folder; "plain" is a regular file there
    int error;
};

void PrintTo(const UnwritablePathCase& c, std::ostream* os) {
    *os << c.name;
}

class UnwritablePathTest : public PageFileTest,
                           public ::testing::WithParamInterface<UnwritablePathCase> {};

TEST_P(UnwritablePathTest, FailsWithTheSystemReasonAndLeavesNothing) {
    WriteBytes(scratch_ / "plain", "plain file");
    const std::string path = (scratch_ / GetParam().relative).string();
    try {
        WriteFileAtomically(path, "content");
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), std::strerror(GetParam().error));
    }
    EXPECT_EQ(ReadFileBytes(scratch_ / "plain"), "plain file");
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnwritablePathTest,
    ::testing::Values(UnwritablePathCase{"FolderIsAFile", "plain/page.html", ENOTDIR},
                      UnwritablePathCase{"FolderMissing", "missing/page.html", ENOENT}),
    [](const ::testing::TestParamInfo<UnwritablePathCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PageFileTest, FailedWriteLeavesTheFormerContentIntact) {
    const fs::path target = scratch_ / "page.html";
    WriteBytes(target, "old page\r\n");
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        EXPECT_THROW(WriteFileAtomically(target.string(), std::string(100000, 'x')),
                     FileWriteError);
    }
    EXPECT_EQ(ReadFileBytes(target), "old page\r\n");
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

TEST_F(PageFileTest, FailedPreviewWriteKeepsThePreviousPage) {
    const Lines first = {"first page"};
    const std::string path = WritePreviewFile(first);
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        try {
            WritePreviewFile(Lines(10000, "a line that will not fit"));
            FAIL() << "no error";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_EQ(e.reason(), std::strerror(EFBIG));
        }
    }
    EXPECT_EQ(ReadFileBytes(path), "first page\r\n");
}

class KeptModeTest : public PageFileTest, public ::testing::WithParamInterface<mode_t> {};

TEST_P(KeptModeTest, ReplacedFileKeepsItsPermissionBits) {
    const fs::path target = scratch_ / "page.html";
    WriteBytes(target, "old page\r\n");
    ASSERT_EQ(::chmod(target.c_str(), GetParam()), 0);
    WriteFileAtomically(target.string(), "new page\r\n");

    EXPECT_EQ(ReadFileBytes(target), "new page\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, GetParam());
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptModeTest, ::testing::Values(0600, 0640, 0755, 0444));

TEST_F(PageFileTest, NewFileIsReadableByAll) {
    const fs::path target = scratch_ / "new.html";
    WriteFileAtomically(target.string(), "x\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(PageFileTest, WritesIntoTheWorkingDirectoryForABareName) {
    const fs::path before = fs::current_path();
    fs::current_path(scratch_);
    WriteFileAtomically("bare.html", "x\r\n");
    fs::current_path(before);
    EXPECT_EQ(ReadFileBytes(scratch_ / "bare.html"), "x\r\n");
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

} // namespace
} // namespace larkspan
