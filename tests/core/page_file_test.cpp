/*
 * Checks how a page reaches the disk, against real files, links, FIFOs, sockets, devices, mounts
 * and child processes. The fixture gives each test an empty scratch folder and a known umask, and
 * looks for hidden temporary files when it ends. The tests build a layout, call
 * WriteFileAtomically or WritePreviewFile, and then check the bytes, the permission bits, the
 * links and what was left in the folder. Failures are brought about by a lowered file size limit,
 * by replaced system calls in FileWriteCalls, or by stopping a forked writer halfway. The working
 * directory, the umask and the signal handlers belong to the whole process, so a test that changes
 * them restores them or does so in a child.
 */
#include "files/preview_file_location.h"
#include "files/temporary_file_cleanup.h"
#include "files/whole_file_writer.h"
#include "test_support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;

// Writes straight into the file, without the writer under test, so a fault there cannot spoil what
// a test starts from.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Hidden files in folder and its subfolders: what a write would leave behind of its temporary
// file.
std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    // Goes into subfolders but does not follow links to folders, so a linked folder is neither
    // counted twice nor able to lead out of the tree.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match just there, which makes this a test for a
        // leading dot.
        if (name.rfind('.', 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Follows links, and keeps the set-id and sticky bits along with the nine usual ones. A file whose
// status cannot be read gives 0, which differs from each mode that the tests expect of a written
// file.
mode_t PermissionBits(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A socket file at path, bound from its own folder so that a long path still fits.
void MakeSocket(const fs::path& path) {
    // Remembered because the working directory belongs to the whole process; later relative paths
    // would otherwise start from the socket's folder.
    const fs::path before = fs::current_path();
    fs::current_path(path.parent_path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.filename().string();
    // Copies at most one byte less than the array holds. The address was zeroed above, so the name
    // stays terminated.
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    // bind creates the file. Closing the descriptor afterwards leaves it in place, a socket that
    // nobody listens on, which is what the cases need.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    ::close(fd);
    fs::current_path(before);
}

// What a case makes in the scratch folder before writing. "{dir}" at the start of a link's
// target stands for the scratch folder.
struct Layout {
    // The empty defaults let a case name just the members it uses. Designated initializers must
    // follow the order of declaration, so moving a member here breaks the cases that name it
    // together with others.
    std::vector<const char*> folders = {};
    std::vector<std::pair<const char*, mode_t>> files = {}; // each holding "old page\r\n"
    // The link itself first, then the target text stored in it, which need not exist.
    std::vector<std::pair<const char*, const char*>> links = {};
    std::vector<const char*> fifos = {};
    std::vector<const char*> sockets = {};
};

// Replaces the five characters of "{dir}": with a scratch folder /s, "{dir}/target.html" becomes
// "/s/target.html". Other targets stay as they are, so relative links remain relative.
std::string LinkTarget(const fs::path& dir, const std::string& target) {
    return target.rfind("{dir}", 0) == 0 ? dir.string() + target.substr(5) : target;
}

// Folders come first because the files, links and other entries may lie inside them. Links may be
// made before their targets, since creating one does not look at where it points. The ASSERTs end
// this function and not the calling test.
void Make(const fs::path& dir, const Layout& layout) {
    for (const char* folder : layout.folders) {
        fs::create_directories(dir / folder);
    }
    for (const auto& [name, mode] : layout.files) {
        WriteBytes(dir / name, "old page\r\n");
        // Set afterwards, since the mode of a file created by a stream depends on the umask.
        ASSERT_EQ(::chmod((dir / name).c_str(), mode), 0);
    }
    for (const auto& [name, target] : layout.links) {
        fs::create_symlink(LinkTarget(dir, target), dir / name);
    }
    for (const char* name : layout.fifos) {
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0) << std::strerror(errno);
    }
    for (const char* name : layout.sockets) {
        MakeSocket(dir / name);
    }
}

// Every link of the layout still is that link: the writer went through it, not over it.
void ExpectLinksKept(const fs::path& dir, const Layout& layout) {
    for (const auto& [name, target] : layout.links) {
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
        // read_symlink throws on anything that is not a link, so it is asked just when the check
        // above has held.
        if (fs::is_symlink(dir / name)) {
            EXPECT_EQ(fs::read_symlink(dir / name).string(), LinkTarget(dir, target)) << name;
        }
    }
}

// Lowers the file size limit for one scope, so that writing past it fails with EFBIG.
// Root is held to this limit too, unlike to permission bits.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return
        // EFBIG, which is the error that the tests want to see.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        // Lowers the soft limit alone. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
        lowered.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Puts the limit back before the signal handler, so no write of the test program can meet the
    // low limit with the default action in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // To be asserted before the write: if the limit was not set, the write would succeed and the
    // test would fail for a misleading reason.
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool ok_ = false;
};

// Base of the tests here. Both the scratch folder and the preview file lie in the folder of the
// test program.
class PageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's scratch
        // folders.
        scratch_ = fs::path(ExecutableDirectory()) / ("scratch-" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        // remove_all and not remove, because one test puts a folder in the place of the page file.
        fs::remove_all(PreviewFilePath());
        // New files' permissions follow the umask; the usual one, whatever the caller's.
        oldUmask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(oldUmask_);
        // The scratch folder goes first, so what is looked for below is a hidden file beside the
        // executable, where a preview write would leave one. Tests may thus end with hidden files
        // of their own in the scratch folder.
        fs::remove_all(scratch_);
        fs::remove_all(PreviewFilePath());
        EXPECT_EQ(Leftovers(ExecutableDirectory()), std::vector<std::string>{});
    }

    fs::path scratch_;
    // The caller's umask, saved by SetUp. Tests may set another one, as TearDown puts this one
    // back.
    mode_t oldUmask_ = 022;
};

TEST_F(PageFileTest, PreviewFileLiesBesideTheExecutableWhateverTheWorkingDirectory) {
    const fs::path before = fs::current_path();
    // The scratch folder is empty and is not the executable's folder, so a page written relative
    // to the working directory would show up in it.
    fs::current_path(scratch_);
    const std::string path = WritePreviewFile("x\r\n");
    fs::current_path(before);

    const std::string folder = ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    // The page's path is made by appending the name directly, so the folder has to end in a slash.
    EXPECT_EQ(folder.back(), '/');
    // Compares the folders themselves and not their spelling, which may differ by links or by the
    // trailing slash.
    EXPECT_TRUE(fs::equivalent(folder, LARKSPAN_TEST_EXE_DIR));
    EXPECT_EQ(path, folder + "temp.html");
    EXPECT_EQ(PreviewFilePath(), path);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(fs::is_empty(scratch_)) << "written into the working directory";
}

TEST_F(PageFileTest, WritesTheTextOfThePageAsAnOrdinaryFile) {
    const Lines page = AssemblePage({"", "<style type=\"text/css\">"},
                                    {"<a href=\"?a=1&b=2\">Caf\xC3\xA9 \"x\"</a> "});
    const std::string path = WritePreviewFile(page.text());
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes, LinesToText(page));
    // The file has to begin with these very bytes; a byte-order mark would push them to position
    // 3.
    EXPECT_EQ(bytes.rfind("<!DOCTYPE", 0), 0u) << "no byte-order mark";

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Read and write for all is 0666, and the umask of 022 set in SetUp leaves 0644.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(PageFileTest, EachWriteReplacesTheWholeFormerPage) {
    // Goes from a long page to a short one and then to none, so bytes of the former page left
    // behind the new end would be seen each time.
    WritePreviewFile(Lines(1000, "a long line of the first page").text());
    const Lines second = {"short"};
    const std::string path = WritePreviewFile(second.text());
    EXPECT_EQ(ReadFileBytes(path), "short\r\n");
    // An empty text is not an error: it leaves an empty file in place of the page.
    WritePreviewFile({});
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(PageFileTest, DirectoryInThePlaceOfThePageFileIsReportedWithPathAndReason) {
    const std::string path = PreviewFilePath();
    // A folder cannot be replaced by a file, so the writer must report it and leave it where it
    // is.
    fs::create_directory(path);
    try {
        WritePreviewFile("x\r\n");
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), std::strerror(EISDIR));
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". " + std::strerror(EISDIR));
    }
    EXPECT_TRUE(fs::is_directory(path));
}

// A path that cannot be written and the errno value that explains it. The tests compare the text
// that strerror gives for that value, which keeps them independent of the system's wording.
struct UnwritablePathCase {
    const char* name;
    Layout layout;
    std::string relative; // under the scratch folder, which also holds a regular file "plain"
    int error;
};

void PrintTo(const UnwritablePathCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter from WithParamInterface because PageFileTest is already a Test.
// TestWithParam would bring in that base class a second time.
class UnwritablePathTest : public PageFileTest,
                           public ::testing::WithParamInterface<UnwritablePathCase> {};

TEST_P(UnwritablePathTest, FailsWithTheSystemReasonAndLeavesEverythingAsItWas) {
    // Made for each case. It serves as the file that stands where a folder is needed, and as a
    // neighbour whose content must survive.
    WriteBytes(scratch_ / "plain", "plain file");
    Make(scratch_, GetParam().layout);
    const std::string path = (scratch_ / GetParam().relative).string();
    std::error_code unreadable; // a name too long for the system has no status either
    // Looks at the path itself without following a link, so a link replaced by a file would count
    // as a change. With the error code passed in, a name that is too long gives a status instead
    // of an exception.
    const fs::file_type before = fs::symlink_status(path, unreadable).type();
    FileWriteCalls calls;
    // Without a wait, the FIFO case fails at once instead of giving a reader time to come.
    calls.fifoReaderWait = std::chrono::milliseconds(0);
    try {
        WriteFileAtomically(path, "content", Durability::kDurable, calls);
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), std::strerror(GetParam().error));
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". " + std::strerror(GetParam().error));
    }
    // The type must be the one seen before the attempt, which includes "not found" for the paths
    // that did not exist.
    EXPECT_EQ(fs::symlink_status(path, unreadable).type(), before);
    EXPECT_EQ(ReadFileBytes(scratch_ / "plain"), "plain file");
    ExpectLinksKept(scratch_, GetParam().layout);
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

// The name of NAME_MAX + 1 bytes is one longer than a folder entry may be. The two links of
// LinkLoop point at each other, so following them never reaches a file. A link into a missing
// folder fails like the missing folder itself, although the link exists. A link to a folder or a
// socket must fail with the same error as its target.
INSTANTIATE_TEST_SUITE_P(
    Paths, UnwritablePathTest,
    ::testing::Values(
        UnwritablePathCase{"FolderIsAFile", {}, "plain/page.html", ENOTDIR},
        UnwritablePathCase{"FolderMissing", {}, "missing/page.html", ENOENT},
        UnwritablePathCase{"Directory", {.folders = {"page.html"}}, "page.html", EISDIR},
        UnwritablePathCase{"LinkToDirectory",
                           {.folders = {"sub"}, .links = {{"link.html", "sub"}}},
                           "link.html",
                           EISDIR},
        UnwritablePathCase{"Socket", {.sockets = {"socket"}}, "socket", EOPNOTSUPP},
        UnwritablePathCase{"LinkToSocket",
                           {.links = {{"link.html", "socket"}}, .sockets = {"socket"}},
                           "link.html",
                           EOPNOTSUPP},
        UnwritablePathCase{"FifoWithoutReader", {.fifos = {"pipe"}}, "pipe", EPIPE},
        UnwritablePathCase{"DanglingLinkIntoMissingFolder",
                           {.links = {{"link.html", "missing/new.html"}}},
                           "link.html",
                           ENOENT},
        UnwritablePathCase{
            "LinkLoop", {.links = {{"a.html", "b.html"}, {"b.html", "a.html"}}}, "a.html", ELOOP},
        UnwritablePathCase{
            "NameLongerThanNameMax", {}, std::string(NAME_MAX + 1, 'n'), ENAMETOOLONG}),
    [](const ::testing::TestParamInfo<UnwritablePathCase>& info) {
        return std::string(info.param.name);
    });

struct WrittenTargetCase {
    const char* name;
    Layout layout;
    std::string written; // handed to the writer: under the scratch folder, or absolute
    std::string holder;  // the regular file that holds the bytes afterwards; empty: a device
    mode_t mode;         // the holder's permission bits afterwards
};

void PrintTo(const WrittenTargetCase& c, std::ostream* os) {
    *os << c.name;
}

class WrittenTargetTest : public PageFileTest,
                          public ::testing::WithParamInterface<WrittenTargetCase> {};

// The writer must follow the links to their end and put the new file there. Replacing the link
// would leave the right bytes at the given path, yet the old ones at the file it pointed to.
TEST_P(WrittenTargetTest, BytesLandInTheFileAtTheEndOfTheLinksAndNothingElseChanges) {
    const WrittenTargetCase& c = GetParam();
    Make(scratch_, c.layout);
    const std::string bytes = "new page\r\n" + std::string(5000, 'x');
    // An absolute second path replaces the first when paths are joined, so "/dev/null" is handed
    // on as it is and not placed under the scratch folder.
    WriteFileAtomically((scratch_ / c.written).string(), bytes);

    if (!c.holder.empty()) {
        // Asks about the holder itself and not about what it may point to, so a link standing in
        // its place would fail.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scratch_ / c.holder)));
        EXPECT_EQ(ReadFileBytes(scratch_ / c.holder), bytes);
        EXPECT_EQ(PermissionBits(scratch_ / c.holder), c.mode);
    } else {
        // A device has to be written to directly. Renaming a file over it, which root could do,
        // would turn /dev/null into an ordinary file for the whole system.
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status("/dev/null")));
        // A temporary file for a target in /dev would be made in /dev, so that folder is searched
        // for names with the writer's prefix.
        for (const fs::directory_entry& entry : fs::directory_iterator("/dev")) {
            EXPECT_NE(entry.path().filename().string().rfind(".larkspan", 0), 0u) << entry.path();
        }
    }
    ExpectLinksKept(scratch_, c.layout);
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

// In ChainOfLinks, first.html leads to a/second.html; that one says "../b/third.html", read from
// a, and b/third.html says "end.html", read from b. The bytes thus belong in b/end.html, which
// keeps its 0600. The names of 250 and NAME_MAX bytes leave little or no room for a suffix, so a
// temporary name made by lengthening the target's name would be refused.
INSTANTIATE_TEST_SUITE_P(
    Targets, WrittenTargetTest,
    ::testing::Values(
        WrittenTargetCase{"NewFile", {}, "page.html", "page.html", 0644},
        WrittenTargetCase{"ExistingFileMode0600",
                          {.files = {{"page.html", 0600}}},
                          "page.html",
                          "page.html",
                          0600},
        WrittenTargetCase{
            "LinkToFile",
            {.files = {{"target.html", 0640}}, .links = {{"link.html", "target.html"}}},
            "link.html",
            "target.html",
            0640},
        WrittenTargetCase{
            "AbsoluteLinkToFile",
            {.files = {{"target.html", 0600}}, .links = {{"link.html", "{dir}/target.html"}}},
            "link.html",
            "target.html",
            0600},
        WrittenTargetCase{
            "DanglingLink", {.links = {{"link.html", "new.html"}}}, "link.html", "new.html", 0644},
        // A relative link is read from the link's own folder, not the working directory.
        WrittenTargetCase{"DanglingLinkIntoSubfolder",
                          {.folders = {"sub"}, .links = {{"link.html", "sub/new.html"}}},
                          "link.html",
                          "sub/new.html",
                          0644},
        WrittenTargetCase{"ChainOfLinks",
                          {.folders = {"a", "b"},
                           .files = {{"b/end.html", 0600}},
                           .links = {{"first.html", "a/second.html"},
                                     {"a/second.html", "../b/third.html"},
                                     {"b/third.html", "end.html"}}},
                          "first.html",
                          "b/end.html",
                          0600},
        // "alias/.." is the folder above deep/er, where the kernel goes, not the scratch folder.
        WrittenTargetCase{"LinkInsideALinkedFolder",
                          {.folders = {"deep/er"},
                           .links = {{"alias", "deep/er"}, {"deep/er/link.html", "../page.html"}}},
                          "alias/link.html",
                          "deep/page.html",
                          0644},
        WrittenTargetCase{"NameOf250Bytes", {}, std::string(250, 'n'), std::string(250, 'n'), 0644},
        WrittenTargetCase{
            "NameOfNameMaxBytes", {}, std::string(NAME_MAX, 'n'), std::string(NAME_MAX, 'n'), 0644},
        WrittenTargetCase{
            "LinkToCharacterDevice", {.links = {{"null.html", "/dev/null"}}}, "null.html", "", 0},
        WrittenTargetCase{"CharacterDevice", {}, "/dev/null", "", 0}),
    [](const ::testing::TestParamInfo<WrittenTargetCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PageFileTest, FailedWriteLeavesTheFormerContentIntact) {
    const fs::path target = scratch_ / "page.html";
    WriteBytes(target, "old page\r\n");
    {
        // The page of 100000 bytes passes this limit after its first 4096, so the write fails with
        // part of the page already stored.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        EXPECT_THROW(WriteFileAtomically(target.string(), std::string(100000, 'x')),
                     FileWriteError);
    }
    // Read after the block, with the old limit back. The old page survives because the bytes that
    // did fit went into a temporary file and not into the target.
    EXPECT_EQ(ReadFileBytes(target), "old page\r\n");
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

TEST_F(PageFileTest, FailedPreviewWriteKeepsThePreviousPage) {
    const Lines first = {"first page"};
    const std::string path = WritePreviewFile(first.text());
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        try {
            // 10000 lines of 24 characters plus a line end of two make 260000 bytes, well past the
            // limit.
            WritePreviewFile(Lines(10000, "a line that will not fit").text());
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
    // Done after the content is written: a file with mode 0444 could no longer be opened for
    // writing by an ordinary user.
    ASSERT_EQ(::chmod(target.c_str(), GetParam()), 0);
    WriteFileAtomically(target.string(), "new page\r\n");

    EXPECT_EQ(ReadFileBytes(target), "new page\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, GetParam());
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

// 0444 is the telling one. Nobody may write into such a file, but replacing it takes rights to the
// folder and not to the file, so the write succeeds and the new file is read-only again.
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
    // The path has no folder part, so the writer has to take the current folder for its temporary
    // file and for the rename.
    WriteFileAtomically("bare.html", "x\r\n");
    fs::current_path(before);
    EXPECT_EQ(ReadFileBytes(scratch_ / "bare.html"), "x\r\n");
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

class NewFileUmaskTest : public PageFileTest,
                         public ::testing::WithParamInterface<std::pair<mode_t, mode_t>> {};

TEST_P(NewFileUmaskTest, NewFileGetsReadAndWriteForAllLessTheUmask) {
    // A new file starts from 0666 and loses the bits of the mask: 027 takes away writing for the
    // group and everything for others, which gives 0640. TearDown restores the mask that is set
    // here.
    const auto [mask, expected] = GetParam();
    ::umask(mask);
    const fs::path target = scratch_ / "new.html";
    WriteFileAtomically(target.string(), "x\r\n");
    EXPECT_EQ(PermissionBits(target), expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, NewFileUmaskTest,
                         ::testing::Values(std::pair<mode_t, mode_t>{022, 0644},
                                           std::pair<mode_t, mode_t>{027, 0640},
                                           std::pair<mode_t, mode_t>{077, 0600},
                                           std::pair<mode_t, mode_t>{0, 0666}));

// Reads a FIFO on a thread of its own, as `cat fifo` would (or `head -c`, given stopAfter). Its
// open blocks until a writer comes; if none does, the destructor opens the other end to let it go.
class FifoReader {
public:
    // stopAfter is compared before each read, so it is a point at which to stop and not an exact
    // count. With 1, the thread makes one successful read, which may bring up to 65536 bytes, and
    // then closes its end.
    explicit FifoReader(const fs::path& fifo, std::size_t stopAfter = SIZE_MAX)
        : fifo_(fifo), thread_([this, stopAfter] {
              const int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC);
              char buffer[65536];
              ssize_t length = 0;
              // Ends when the opening failed, when enough has come, at the end of the data, or on
              // a read error.
              while (fd >= 0 && received_.size() < stopAfter &&
                     (length = ::read(fd, buffer, sizeof buffer)) > 0) {
                  received_.append(buffer, static_cast<std::size_t>(length));
              }
              ::close(fd);
          }) {}
    ~FifoReader() {
        // Once received() has joined the thread there is nothing left to release. Otherwise the
        // thread may still be blocked in open; opening the other end without blocking wakes it,
        // and closing that end at once gives it the end of the data.
        if (thread_.joinable()) {
            ::close(::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            thread_.join();
        }
    }
    // Everything read until the writer closed its end.
    const std::string& received() {
        // Joining comes before the string is read, as the thread appends to it until it ends. It
        // may be called once per reader, since joining a second time throws.
        thread_.join();
        return received_;
    }

private:
    fs::path fifo_;
    std::string received_;
    // Has to stay the last member. Members are initialised in this order, and the thread uses
    // fifo_ and received_ as soon as it starts.
    std::thread thread_;
};

class FifoTest : public PageFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FifoTest, ReaderGetsEveryByteAndTheFifoStaysAFifo) {
    // Used with the FIFO's own path and with a link to it. Both must deliver into the pipe and not
    // replace either name by a file.
    const Layout layout{.links = {{"link.html", "pipe"}}, .fifos = {"pipe"}};
    Make(scratch_, layout);
    // More than a pipe holds, so that the writer must wait for the reader on the way.
    std::string bytes;
    // Numbered lines up to 1 MiB. As the lines differ, a block that was lost, repeated or out of
    // order would show in the comparison, which it would not in a run of one letter.
    for (int i = 0; bytes.size() < (1u << 20); ++i) {
        bytes += "line " + std::to_string(i) + "\r\n";
    }
    // Started before the write because the writer needs somebody at the other end; without one it
    // gives up with EPIPE.
    FifoReader reader(scratch_ / "pipe");
    WriteFileAtomically((scratch_ / GetParam()).string(), bytes);
    EXPECT_EQ(reader.received(), bytes);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(scratch_ / "pipe")));
    ExpectLinksKept(scratch_, layout);
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Paths, FifoTest, ::testing::Values("pipe", "link.html"));

// Writing to a pipe that nobody reads raises SIGPIPE, which by default ends the process. The
// writer must turn that into a FileWriteError, and this test would not live to report it if it did
// not.
TEST_F(PageFileTest, ReaderLeavingHalfwayIsABrokenPipeErrorNotTheProgramsEnd) {
    Make(scratch_, {.fifos = {"pipe"}});
    const std::string path = (scratch_ / "pipe").string();
    // Stops after its first read. The 4 MiB written below are far more than the pipe and that read
    // can take together, so the writer is still busy when the reader goes.
    FifoReader reader(path, 1);
    try {
        WriteFileAtomically(path, std::string(1 << 22, 'x'));
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.reason(), std::strerror(EPIPE));
    }
    EXPECT_FALSE(reader.received().empty());
    sigset_t pending;
    // A signal that was blocked during the write and not taken afterwards would still wait for
    // this thread and strike once it is unblocked.
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no SIGPIPE left to end the program later";
}

// The system calls expected for one write, by durability and by whether a file is already at the
// target.
struct SyncOrderCase {
    const char* name;
    Durability durability;
    bool replacing;
    std::vector<std::string> calls;
};

void PrintTo(const SyncOrderCase& c, std::ostream* os) {
    *os << c.name;
}

class SyncOrderTest : public PageFileTest, public ::testing::WithParamInterface<SyncOrderCase> {};

TEST_P(SyncOrderTest, CallsComeInTheOrderThatSurvivesACrash) {
    const fs::path target = scratch_ / "page.html";
    if (GetParam().replacing) {
        WriteBytes(target, "old page\r\n");
    }
    std::vector<std::string> calls;
    std::vector<ino_t> synced;
    // Each replaced call notes its name and then makes the real system call, so the file is really
    // written while the order is recorded. Calls that are not replaced keep their defaults.
    FileWriteCalls recording;
    recording.write = [&](int fd, const void* data, std::size_t size) {
        calls.push_back("write");
        return ::write(fd, data, size);
    };
    recording.fsync = [&](int fd) {
        struct stat info {};
        ::fstat(fd, &info);
        // Both kinds of fsync arrive through the same function with nothing but a descriptor, so
        // fstat tells the folder from the file.
        calls.push_back(S_ISDIR(info.st_mode) ? "fsync folder" : "fsync file");
        synced.push_back(info.st_ino);
        return ::fsync(fd);
    };
    recording.rename = [&](int fromFolder, const char* from, int toFolder, const char* to,
                           unsigned flags) {
        // With RENAME_EXCHANGE the two names swap their files in one step, and the old page is
        // then found under the temporary name.
        calls.push_back(flags == RENAME_EXCHANGE ? "exchange" : "rename");
        return ::renameat2(fromFolder, from, toFolder, to, flags);
    };
    WriteFileAtomically(target.string(), "new page\r\n", GetParam().durability, recording);

    // Compares the whole list, so an additional call fails the test just as a missing or misplaced
    // one does.
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_EQ(ReadFileBytes(target), "new page\r\n");
    if (GetParam().durability == Durability::kDurable) {
        // The file synced is the one now at the target, and the folder is the target's.
        ASSERT_EQ(synced.size(), 2u);
        struct stat placed {};
        ::stat(target.c_str(), &placed);
        // A rename keeps the inode. Equal numbers thus show that the file synced under its
        // temporary state is the very one that now bears the target's name.
        EXPECT_EQ(synced[0], placed.st_ino);
        struct stat folder {};
        ::stat(scratch_.c_str(), &folder);
        EXPECT_EQ(synced[1], folder.st_ino);
    }
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

// The content must be on disk before the name leads to it, or a crash could leave the name on an
// empty or partial file. The folder is synced last, because the rename itself is a change to the
// folder and could otherwise be lost.
const std::vector<std::string> kDurableCalls = {"write", "fsync file", "rename", "fsync folder"};

// A scratch write gives up both syncs. Where it replaces a file it exchanges the two, which leaves
// the old page under the temporary name; the check for leftovers shows that it is then removed.
INSTANTIATE_TEST_SUITE_P(
    Writes, SyncOrderTest,
    ::testing::Values(
        SyncOrderCase{"DurableNewFile", Durability::kDurable, false, kDurableCalls},
        SyncOrderCase{"DurableReplacing", Durability::kDurable, true, kDurableCalls},
        SyncOrderCase{"ScratchNewFile", Durability::kScratch, false, {"write", "rename"}},
        SyncOrderCase{"ScratchReplacing", Durability::kScratch, true, {"write", "exchange"}}),
    [](const ::testing::TestParamInfo<SyncOrderCase>& info) {
        return std::string(info.param.name);
    });

// Plain numbers: chown does not ask whether an account with such an id exists.
constexpr uid_t kOtherUser = 4321;
constexpr gid_t kOtherGroup = 8765;

TEST_F(PageFileTest, RootRewritingAnotherUsersFileKeepsItsOwnerGroupAndMode) {
    // The condition is part of the set-up and not of what is tested, so an ordinary user sees a
    // skipped test and no failure.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const fs::path target = scratch_ / "page.html";
    WriteBytes(target, "old page\r\n");
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    WriteFileAtomically(target.string(), "new page\r\n");

    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The replacement is a new file, which starts out as root's. These values therefore show that
    // the writer handed owner, group and mode over to it.
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(info.st_gid, kOtherGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(target), "new page\r\n");
}

// Runs body in a child process and returns its wait status.
template <typename Body> int RunInChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(PageFileTest, UserWhoMayNotGiveTheFileAwayStillReplacesIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may make a file that its writer does not own";
    }
    // The folder is the writer's, the file another user's: the rewrite succeeds and the new
    // file is the writer's, as with any editor that saves by renaming.
    constexpr uid_t kWriter = 65534;
    const fs::path target = scratch_ / "page.html";
    WriteBytes(target, "old page\r\n");
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    // The writer must be able to create and rename files here, which takes rights to the folder.
    // The file inside stays with the other user.
    ASSERT_EQ(::chown(scratch_.c_str(), kWriter, kWriter), 0);
    const int status = RunInChild([&] {
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group. Exit code 2 marks a failed set-up, apart from 1 for a failed write.
        if (::setgid(kWriter) != 0 || ::setuid(kWriter) != 0) {
            return 2;
        }
        try {
            WriteFileAtomically(target.string(), "new page\r\n");
            return 0;
        } catch (const FileWriteError&) {
            return 1;
        }
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // An ordinary user cannot give files away, so the new file stays with the writer instead of
    // the write being refused.
    EXPECT_EQ(info.st_uid, kWriter);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(ReadFileBytes(target), "new page\r\n");
}

// Calls whose O_TMPFILE open fails as on a file system without it, so that the writer falls
// back to a named temporary file.
FileWriteCalls WithoutUnnamedFiles(int error = EOPNOTSUPP) {
    FileWriteCalls calls;
    calls.openUnnamed = [error](int, mode_t) {
        errno = error;
        return -1;
    };
    return calls;
}

// A child process that writes a 1 MiB page over target and stops halfway through its write,
// as a large page on a slow disk would. The constructor returns once it is halfway.
class HalfwayWriter {
public:
    HalfwayWriter(const fs::path& target, bool unnamed, bool cleanupOnSignals) {
        // The child sends one byte through this pipe when it is halfway; ready[0] is for reading
        // and ready[1] for writing.
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            // halfway_ stays false, and the tests assert halfway() before going on.
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            if (cleanupOnSignals) {
                // Installed in the child after the fork, so the test program keeps its own signal
                // handling.
                InstallTemporaryFileCleanup();
            }
            FileWriteCalls calls = unnamed ? FileWriteCalls{} : WithoutUnnamedFiles();
            // Stores half of what it is given, 524288 bytes when the page comes in one call, tells
            // the parent, and then sleeps until a signal ends the process. Exit code 3 means that
            // the half write or the report failed, and 4 that the writer came to an end without
            // being stopped.
            calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
                const ssize_t written = ::write(fd, data, size / 2);
                const char halfway = 'h';
                if (written > 0 && ::write(ready[1], &halfway, 1) == 1) {
                    for (;;) {
                        ::pause();
                    }
                }
                ::_exit(3);
            };
            try {
                WriteFileAtomically(target.string(), std::string(1 << 20, 'x'),
                                    Durability::kDurable, calls);
            } catch (...) {
            }
            ::_exit(4);
        }
        ::close(ready[1]);
        char halfway = 0;
        // The parent has closed its copy of the writing end before this read. If the child dies
        // early, no writer is left and the read returns 0 instead of blocking for ever.
        halfway_ = pid_ > 0 && ::read(ready[0], &halfway, 1) == 1;
        ::close(ready[0]);
    }
    ~HalfwayWriter() {
        // Ends a child that the test did not end itself, so that no sleeping process outlives a
        // failed test.
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool halfway() const { return halfway_; }
    // Sends signal and returns the wait status.
    int end(int signal) {
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Marks the child as waited for. Its process id may be given to another process from now
        // on, so the destructor must not signal it again.
        status_ = status;
        return status;
    }

private:
    // Stays at -1 when the pipe could not be made. kill takes -1 to mean every process it may
    // signal, which is why the destructor asks for a positive id first.
    pid_t pid_ = -1;
    bool halfway_ = false;
    int status_ = -1;
};

struct InterruptedWriteCase {
    int signal;
    bool unnamed; // whether the file system takes O_TMPFILE
};

class InterruptedWriteTest : public PageFileTest,
                             public ::testing::WithParamInterface<InterruptedWriteCase> {};

TEST_P(InterruptedWriteTest, SignalLeavesNoTemporaryFileAndEndsTheProcess) {
    const fs::path target = scratch_ / "page.html";
    WriteBytes(target, "old page\r\n");
    // Asks for the signal cleanup, which matters where the temporary file has a name. An unnamed
    // one disappears with the last descriptor to it.
    HalfwayWriter writer(target, GetParam().unnamed, true);
    ASSERT_TRUE(writer.halfway()) << "the child ended before writing";
    // An unnamed file has nothing in the folder to leave behind.
    EXPECT_EQ(Leftovers(scratch_).size(), GetParam().unnamed ? 0u : 1u);
    const int status = writer.end(GetParam().signal);
    // The process has to end by the signal and not by an exit code, so that a shell or another
    // parent sees what really ended it.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(target), "old page\r\n");
}

// SIGKILL appears just with an unnamed file. No handler can run for it, so a named file would stay
// behind; the next test covers that case. The names combine the signal's short form with the kind
// of file, as in INTUnnamed.
INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptedWriteTest,
    ::testing::Values(InterruptedWriteCase{SIGINT, true}, InterruptedWriteCase{SIGTERM, true},
                      InterruptedWriteCase{SIGHUP, true}, InterruptedWriteCase{SIGKILL, true},
                      InterruptedWriteCase{SIGINT, false}, InterruptedWriteCase{SIGTERM, false},
                      InterruptedWriteCase{SIGHUP, false}),
    [](const ::testing::TestParamInfo<InterruptedWriteCase>& info) {
        return std::string(sigabbrev_np(info.param.signal)) +
               (info.param.unnamed ? "Unnamed" : "Named");
    });

TEST_F(PageFileTest, NextWriteInTheFolderRemovesWhatAKilledWriterLeft) {
    // SIGKILL runs no handler: a named temporary file stays until the next write. A writer
    // still at work in the same folder keeps its file.
    HalfwayWriter running(scratch_ / "other.html", false, true);
    // Both writers must be halfway before the next write starts, so that the temporary file of
    // each is sure to exist.
    ASSERT_TRUE(running.halfway());
    const fs::path target = scratch_ / "page.html";
    WriteBytes(target, "old page\r\n");
    HalfwayWriter killed(target, false, true);
    ASSERT_TRUE(killed.halfway());
    // The low seven bits of a wait status hold the signal that ended the process.
    ASSERT_EQ(killed.end(SIGKILL) & 0x7f, SIGKILL);
    // One file of the killed writer and one of the running writer.
    ASSERT_EQ(Leftovers(scratch_).size(), 2u);

    // Writes a third file, so neither writer's target is touched. Starting this write is what
    // sweeps the folder.
    WriteFileAtomically((scratch_ / "next.html").string(), "next page\r\n");
    EXPECT_EQ(Leftovers(scratch_).size(), 1u) << "only the running writer's file is left";
    EXPECT_EQ(ReadFileBytes(target), "old page\r\n");
    // With its owner gone, the second file has become a leftover too, and the same kind of write
    // must now remove it.
    running.end(SIGKILL);
    WriteFileAtomically((scratch_ / "next.html").string(), "next page\r\n");
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

// A process id that no process has now: a child that has ended and been waited for.
pid_t EndedProcessId() {
    // Waiting for the child is essential: one that has ended but was not waited for keeps its
    // process id in use and would still look alive.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

struct StaleFileCase {
    const char* name;
    std::string fileName; // "{ended}" and "{live}" stand for such a process's id
    bool locked;          // held with flock by this process, as by a writer in another namespace
    bool removed;
};

void PrintTo(const StaleFileCase& c, std::ostream* os) {
    *os << c.name;
}

class StaleFileTest : public PageFileTest, public ::testing::WithParamInterface<StaleFileCase> {};

TEST_P(StaleFileTest, NextWriteRemovesOnlyFilesNoLiveWriterHolds) {
    std::string name = GetParam().fileName;
    // With an ended process 4711, ".larkspan-{ended}-abcdEFG9" becomes ".larkspan-4711-abcdEFG9".
    // The parent of the test program serves as the live process, since it is neither this process
    // nor one that has ended.
    for (const auto& [token, pid] : {std::pair<std::string, pid_t>{"{ended}", EndedProcessId()},
                                     std::pair<std::string, pid_t>{"{live}", ::getppid()}}) {
        // A name without the token is left as it is, which the cases without a process id rely on.
        if (const std::size_t at = name.find(token); at != std::string::npos) {
            name.replace(at, token.size(), std::to_string(pid));
        }
    }
    WriteBytes(scratch_ / name, "part of a page");
    // Opened in every case, locked or not, so the lock is the one difference. It stays open during
    // the write because closing it would release the lock.
    const int fd = ::open((scratch_ / name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    if (GetParam().locked) {
        // A flock belongs to the opened file and not to the process, so it also stands against a
        // second open of the file by this same process. LOCK_NB makes a lock held by others fail
        // here instead of hanging the test.
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    WriteFileAtomically((scratch_ / "page.html").string(), "new page\r\n");
    ::close(fd);
    EXPECT_EQ(fs::exists(scratch_ / name), !GetParam().removed) << name;
    EXPECT_EQ(ReadFileBytes(scratch_ / "page.html"), "new page\r\n");
}

// A file is removed when its whole name has the writer's form, its process has ended and nobody
// holds the lock. The other rows each break one of these conditions. A lock outweighs the ended
// process, because a process in another namespace may be alive under an id that means nothing
// here. Names that merely resemble the form may be a user's own files and must stay.
INSTANTIATE_TEST_SUITE_P(
    Files, StaleFileTest,
    ::testing::Values(StaleFileCase{"WriterEnded", ".larkspan-{ended}-abcdEFG9", false, true},
                      StaleFileCase{"WriterEndedButLockHeld", ".larkspan-{ended}-abcdEFG9", true,
                                    false},
                      StaleFileCase{"WriterRunning", ".larkspan-{live}-abcdEFG9", false, false},
                      StaleFileCase{"NotAWritersName", ".larkspan-notes", false, false},
                      StaleFileCase{"NoProcessId", ".larkspan-abcdEFG9", false, false},
                      StaleFileCase{"LongerName", ".larkspan-{ended}-abcdEFG9.html", false, false},
                      StaleFileCase{"OtherPrefix", ".larkspanx-{ended}-abcdEFG9", false, false}),
    [](const ::testing::TestParamInfo<StaleFileCase>& info) {
        return std::string(info.param.name);
    });

class NoUnnamedFilesTest : public PageFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoUnnamedFilesTest, WriterFallsBackToANamedTemporaryFile) {
    const fs::path target = scratch_ / "page.html";
    WriteBytes(target, "old page\r\n");
    // Whichever error the unnamed open gives, the result has to be the same as with an unnamed
    // file: the new page in place and nothing left over.
    WriteFileAtomically(target.string(), "new page\r\n", Durability::kDurable,
                        WithoutUnnamedFiles(GetParam()));
    EXPECT_EQ(ReadFileBytes(target), "new page\r\n");
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

// EOPNOTSUPP: a file system without O_TMPFILE; EISDIR, EINVAL: a kernel without it.
INSTANTIATE_TEST_SUITE_P(Errors, NoUnnamedFilesTest, ::testing::Values(EOPNOTSUPP, EISDIR, EINVAL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Turns the value into its symbolic name, such as EINVAL, which is
                             // allowed in a test name, unlike the text of strerror.
                             return std::string(strerrorname_np(info.param));
                         });

struct FailedReplacementCase {
    const char* name;
    bool existing;
    int renameError;
    const char* verb; // of "Cannot <verb> file"
    std::string reason;
};

void PrintTo(const FailedReplacementCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedReplacementTest : public PageFileTest,
                              public ::testing::WithParamInterface<FailedReplacementCase> {};

TEST_P(FailedReplacementTest, MessageSaysWhetherAFileWasToBeReplacedAndWhy) {
    const fs::path target = scratch_ / "page.html";
    if (GetParam().existing) {
        WriteBytes(target, "old page\r\n");
    }
    FileWriteCalls calls;
    // Fails the last step without renaming anything. By then the new page is complete in its
    // temporary file, which the writer has to remove by itself.
    calls.rename = [&](int, const char*, int, const char*, unsigned) {
        errno = GetParam().renameError;
        return -1;
    };
    try {
        WriteFileAtomically(target.string(), "new page\r\n", Durability::kDurable, calls);
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        // Compares the whole message, so the path, the verb and the reason must all be right.
        EXPECT_EQ(std::string(e.what()), std::string("Cannot ") + GetParam().verb + " file \"" +
                                             target.string() + "\". " + GetParam().reason);
    }
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
    // A failed write must neither take away a file that was there nor leave one where there was
    // none.
    EXPECT_EQ(fs::exists(target), GetParam().existing);
}

// The two EACCES rows differ in whether the target exists, and that alone turns "create" into
// "replace". EBUSY gets a sentence of its own, since the system's text for it would not tell the
// user what is in the way.
INSTANTIATE_TEST_SUITE_P(
    Renames, FailedReplacementTest,
    ::testing::Values(
        FailedReplacementCase{"MountPoint", true, EBUSY, "replace",
                              "It is a mount point (a file mounted there), and another file "
                              "cannot be put in its place."},
        FailedReplacementCase{"ExistingFile", true, EACCES, "replace", "Permission denied"},
        FailedReplacementCase{"NewFile", false, EACCES, "create", "Permission denied"}),
    [](const ::testing::TestParamInfo<FailedReplacementCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PageFileTest, FileMountedOverTheTargetIsReportedAsAMountPoint) {
    const fs::path target = scratch_ / "page.html";
    const fs::path mounted = scratch_ / "mounted.html";
    WriteBytes(target, "old page\r\n");
    WriteBytes(mounted, "mounted page\r\n");
    // In a mount namespace of its own, so that the mount ends with the child.
    const int status = RunInChild([&] {
        // unshare alone is not enough: mounts may be shared between namespaces, so the whole tree
        // is made private before the bind mount. Otherwise the mount could spread back to the
        // parent.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(mounted.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            // An agreed code for a system that does not permit mounts; the parent turns it into a
            // skipped test. Otherwise 0 is success, 1 means that the write went through, and 2
            // that the message or the content was wrong.
            return 77;
        }
        try {
            WriteFileAtomically(target.string(), "new page\r\n");
            return 1;
        } catch (const FileWriteError& e) {
            const std::string expected = "Cannot replace file \"" + target.string() +
                                         "\". It is a mount point (a file mounted there), and "
                                         "another file cannot be put in its place.";
            // Compares characters and not addresses, as one side is a std::string. The mounted
            // page must also still be there, so the writer did not fall back to writing into it.
            return e.what() == expected && ReadFileBytes(target) == "mounted page\r\n" ? 0 : 2;
        }
    });
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no right to mount here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Read in the parent, where the mount is not visible: this is the file beneath it, which must
    // not have changed either.
    EXPECT_EQ(ReadFileBytes(target), "old page\r\n");
    EXPECT_EQ(Leftovers(scratch_), std::vector<std::string>{});
}

TEST_F(PageFileTest, CleanupLeavesAnIgnoredSignalIgnored) {
    // As under nohup: the hang-up must not start ending the process.
    const int status = RunInChild([] {
        std::signal(SIGHUP, SIG_IGN);
        InstallTemporaryFileCleanup();
        // Passing no new action makes sigaction report the current one without changing it.
        struct sigaction hangUp {};
        ::sigaction(SIGHUP, nullptr, &hangUp);
        struct sigaction terminate {};
        ::sigaction(SIGTERM, nullptr, &terminate);
        // Checks both sides: the ignored SIGHUP stays ignored, while SIGTERM, which starts out at
        // its default action in the usual case, has been given a handler. The second half shows
        // that the installation did take place.
        return hangUp.sa_handler == SIG_IGN && terminate.sa_handler != SIG_DFL ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace larkspan
