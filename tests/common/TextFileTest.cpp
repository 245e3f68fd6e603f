// Writing a file never loses the one it replaces: a write that fails (a full disk, a file-size
// limit) keeps the old file, leaves no temporary file behind and says why.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "common/OpenFile.h"
#include "common/TextFile.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Lists the file names in one folder, sorted, so a test can check that no temporary file is left
// beside the target.
std::vector<std::string> namesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(TextFile, AWriteOverTheFileSizeLimitKeepsTheOldFile)
{
    test::TempDir dir;
    const std::string path = dir.write("t.csv", "old table\r\n");
    // In a child process: the limit and the ignored SIGXFSZ stay there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status: 0 only when the small write succeeds and the
    // large one fails with the file-size error text.
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 4096-byte limit lets the 100-byte write through and stops the 10000-byte one.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto small = writeTextFile(path, std::string(100, 's'));   // fits
        const auto large = writeTextFile(path, std::string(10000, 'l'));
        ::_exit(!small && large && *large == "File too large" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The file holds the text of the last write that succeeded, and no other file is in the
    // folder.
    EXPECT_EQ(dir.read("t.csv"), std::string(100, 's'));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"t.csv"});
}

TEST(TextFile, AWriteOnAFullDiskKeepsTheOldFile)
{
    test::SmallDisk disk;
    if (!disk.ok())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const std::string path = (disk.path() / "t.csv").string();
    ASSERT_FALSE(writeTextFile(path, "old table\r\n"));
    // Takes the space that is left, so even a one-byte write fails; for each size the old text
    // must stay and .filler must be the only other entry.
    disk.fill();
    for (const std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{100000}}) {
        const auto failure = writeTextFile(path, std::string(size, 'n'));
        ASSERT_TRUE(failure) << size;
        EXPECT_EQ(*failure, "No space left on device");
        EXPECT_EQ(test::readFile(path), "old table\r\n");
        EXPECT_EQ(namesIn(disk.path()), (std::vector<std::string>{".filler", "t.csv"}));
    }
}

TEST(OpenFile, OnlyRegularFilesAreOpenedAndNothingWaitsForAWriter)
{
    test::TempDir dir;
    // A named pipe named like a data file; opening it for reading could wait for a writer, which
    // openRegularFile must not do.
    const std::string fifo = (dir.path() / "run.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = dir.write("plain.csv", "x");
    struct Case {
        std::string path, reason;
    };
    for (const Case &c : std::vector<Case>{
             {fifo, "it is a named pipe (FIFO), not a regular file"},
             {"/dev/zero", "it is a device, not a regular file"},
             {dir.str(), "it is a folder, not a file"},
             {(dir.path() / "none").string(), "No such file or directory"},
         }) {
        std::string reason;
        // Each refused path gives -1 and a reason; for a missing path the reason is the system's
        // error text, not a kind of file.
        EXPECT_EQ(openRegularFile(c.path, reason), -1) << c.path;
        EXPECT_EQ(reason, c.reason);
    }
    std::string reason;
    const int fd = openRegularFile(file, reason);
    EXPECT_GE(fd, 0) << reason;
    ::close(fd);
    EXPECT_EQ(notRegularFileReason(fifo), "it is a named pipe (FIFO), not a regular file");
    // An empty reason means the path is a regular file.
    EXPECT_EQ(notRegularFileReason(file), "");
}
