// korvane-cli and korvane on hostile ground: output that cannot be written, special files, huge
// files without line ends, data sets whose names look alike, unreadable parts of a case, and a
// disk that fills up. Each ends with a clear message and an exit status that says it failed,
// and no file the user had is lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "foam/FoamFixtures.h"
#include "support/CliRunner.h"
#include "support/SmallDisk.h"

namespace fs = std::filesystem;
using namespace korvane::test;

namespace {

// A command that hangs fails the test instead of the whole run.
CliResult runBounded(const std::string &args, const std::string &before = {})
{
    // Runs the program with an empty first argument, the C locale, and a prefix placed before the
    // command. The prefix `before` comes first, so a caller can put setpriv ahead of timeout.
    // `timeout 60` kills a program still running after 60 seconds, so a hang ends with a nonzero
    // status instead of blocking the test run.
    return runCliIn({}, args, "C", before + "timeout 60 ");
}

std::string residuals(int rows)
{
    // Builds a monitored results CSV with the "Time (s)," header. Rows start at 1, so `rows` rows
    // give that many iterations. p falls as 1 + 1/i (row 2 gives 1.5) and Ux stays 2, so the
    // columns differ.
    std::string text = "Time (s),p,Ux\n";
    for (int i = 1; i <= rows; ++i)
        text += std::to_string(i) + "," + std::to_string(1.0 + 1.0 / i) + ",2\n";
    return text;
}

std::string foamRows(int n, double first)
{
    // Builds space-separated rows under a "#" header. Cd is `first` + 1/i, so two calls with
    // different `first` values (0.5 and 7.5 below) give data sets whose contents differ.
    std::string text = "# Time Cd Cl\n";
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + " " + std::to_string(first + 1.0 / i) + " 2\n";
    return text;
}

} // namespace

TEST(Hardening, VersionAndHelpThatCannotBeWrittenFail)
{
    // On Linux, every write to /dev/full fails with "No space left on device". Output that cannot
    // be written must therefore become status 1 and a message. Stderr goes to a scratch file
    // because stdout cannot carry the message.
    for (const std::string program : {KORVANE_CLI, KORVANE_GUI}) {
        for (const char *arg : {"--version", "--help"}) {
            TempDir scratch;
            const std::string err = (scratch.path() / "err").string();
            const int status = std::system(
                (quoted(program) + " " + arg + " >/dev/full 2>" + quoted(err)).c_str());
            // std::system returns a wait status. WIFEXITED is checked first, so a program ended by
            // a signal fails here rather than reading a meaningless exit code.
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1) << program << " " << arg;
            EXPECT_NE(readFile(err).find("could not write the output: No space left on device"),
                      std::string::npos)
                << readFile(err);
        }
    }
}

TEST(Hardening, SpecialFilesAreRefusedAtOnce)
{
    TempDir dir;
    const std::string fifo = (dir.path() / "run.csv").string();
    // A named pipe with no writer blocks any reader that opens it. The file type must therefore be
    // checked before opening, or the case would hang until the 60 second timeout.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string pipe = "it is a named pipe (FIFO), not a regular file";
    const std::string device = "it is a device, not a regular file";
    struct Case {
        std::string args, message;
    };
    // /dev/zero is a character device that never reaches end of file. The yplus case matches only
    // the reason, not a prefix naming the file.
    for (const Case &c : std::vector<Case>{
             {"stability " + quoted(fifo), "cannot read " + fifo + ": " + pipe},
             {"stability /dev/zero", "cannot read /dev/zero: " + device},
             {"yplus " + quoted(fifo), pipe},
             {"layers " + quoted(fifo), "Can not open the file '" + fifo + "': " + pipe},
             {"layers /dev/zero", "Can not open the file '/dev/zero': " + device},
         }) {
        const auto start = std::chrono::steady_clock::now();
        const CliResult r = runBounded(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        // The steady clock measures elapsed time for each case. The refusal must come well inside
        // the 60 seconds the timeout allows, showing it happens before any read.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.args;
    }
}

TEST(Hardening, HugeFilesWithoutLineEndsAreRefusedBeforeTheyAreRead)
{
    TempDir dir;
    // 2 GB that take no room: a header followed by zeros, and zeros alone.
    const fs::path header = dir.path() / "header.csv", zeros = dir.path() / "zeros.log";
    // resize_file extends with zero bytes that take no disk space. `std::uintmax_t{2} << 30` is
    // 2147483648 bytes. The header file becomes "Time (s),p" followed by zeros and no newline, one
    // 2 GiB first line.
    writeText(header, "Time (s),p");
    fs::resize_file(header, std::uintmax_t{2} << 30);
    writeText(zeros, "");
    fs::resize_file(zeros, std::uintmax_t{2} << 30);

    const CliResult stability = runBounded("stability " + quoted(header.string()));
    EXPECT_EQ(stability.exitCode, 2);
    EXPECT_NE(stability.err.find("its first line is longer than 1 MB"), std::string::npos)
        << stability.err;
    const CliResult other = runBounded("stability " + quoted(zeros.string()));
    EXPECT_EQ(other.exitCode, 2);
    // The zeros-only file is refused for how its first line begins, not for its length.
    EXPECT_NE(other.err.find("not a monitored results file"), std::string::npos) << other.err;

    const CliResult layers = runBounded("layers " + quoted(zeros.string()));
    EXPECT_EQ(layers.exitCode, 2);
    EXPECT_NE(layers.err.find("it is larger than 256 MB, more than any meshing log"),
              std::string::npos)
        << layers.err;
    // The same 256 MB limit must hold when the log comes through standard input as "-", not only
    // when it is named as a file.
    const CliResult piped = runBounded("layers - <" + quoted(zeros.string()));
    EXPECT_EQ(piped.exitCode, 2);
    EXPECT_NE(piped.err.find("larger than 256 MB"), std::string::npos) << piped.err;
}

TEST(Hardening, DataSetsWhoseSafeNamesClashWriteFilesOfTheirOwn)
{
    TempDir dir;
    const fs::path pp = dir.path() / "postProcessing";
    // "a/0/b_F.dat" and "a_b/0/F.dat" both give the output name part "a_b_F.dat", as the expected
    // names below show. One table must get the "-2" suffix instead of overwriting the other.
    writeText(pp / "a" / "0" / "b_F.dat", foamRows(8, 0.5));
    writeText(pp / "a_b" / "0" / "F.dat", foamRows(8, 7.5));
    const fs::path out = dir.path() / "OUT.csv";
    const CliResult r =
        runCli("stability " + quoted(pp.string()) + " --ma 2 --window 2 --csv " + quoted(out.string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const fs::path first = dir.path() / "OUT-a_b_F.dat.csv", second = dir.path() / "OUT-a_b_F.dat-2.csv";
    ASSERT_TRUE(fs::exists(first)) << r.out;
    ASSERT_TRUE(fs::exists(second)) << r.out;
    // The contents differ because each file was built with a different `first`, so this shows two
    // tables were written and not one twice.
    EXPECT_NE(readFile(first), readFile(second));
    EXPECT_NE(r.out.find("table: " + second.string()), std::string::npos) << r.out;
}

TEST(Hardening, UnreadablePartsOfAFollowedCaseAreNamedWithTheirReason)
{
    TempDir dir;
    const fs::path pp = dir.path() / "case" / "postProcessing";
    writeText(pp / "forces" / "0" / "coefficient.dat", foamRows(8, 0.5));
    writeText(pp / "secret" / "0" / "coefficient.dat", foamRows(8, 0.5));
    writeText(pp / "probes" / "0" / "p", foamRows(8, 0.5));
    // With no permissions, the "secret" folder cannot be listed and the "p" file cannot be read.
    // "forces" stays readable, so the run reports what it can and still ends with status 2.
    fs::permissions(pp / "secret", fs::perms::none);
    fs::permissions(pp / "probes" / "0" / "p", fs::perms::none);
    // Root reads everything: the program runs as the user nobody then.
    const std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";

    const CliResult r = runBounded("stability " + quoted((dir.path() / "case").string()) +
                                       " --ma 2 --window 2",
                                   asUser);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("forces/coefficient.dat"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("cannot read " + (pp / "secret").string() + ": Permission denied"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cannot read " + (pp / "probes" / "0" / "p").string() + ": Permission denied"),
              std::string::npos)
        << r.err;

    // The unreadable folder given directly must report its permission error rather than the
    // generic "no OpenFOAM data file found".
    const CliResult fo = runBounded("stability " + quoted((pp / "secret").string()), asUser);
    EXPECT_EQ(fo.exitCode, 2);
    EXPECT_EQ(fo.err.find("no OpenFOAM data file found"), std::string::npos) << fo.err;
    EXPECT_NE(fo.err.find("Permission denied"), std::string::npos) << fo.err;
    // Gives the owner back access to the folder, without which its contents could not be removed
    // afterwards.
    fs::permissions(pp / "secret", fs::perms::owner_all);
}

TEST(Hardening, AFullDiskKeepsTheEarlierTableAndPictureAndSaysSo)
{
    // Uses a 256k tmpfs. ok() is false where mounting is not allowed, and the test is then skipped
    // instead of failing.
    SmallDisk disk("256k");
    if (!disk.ok())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    TempDir dir;
    const fs::path csv = dir.path() / "run.csv";
    writeText(csv, residuals(40));
    const fs::path table = disk.path() / "t.csv", picture = disk.path() / "t.png";
    writeText(table, "earlier table\r\n");
    writeText(picture, "earlier picture");
    // The disk is filled only after the earlier table and picture are in place. Writing their
    // replacements then fails with ENOSPC.
    disk.fill();
    const CliResult r = runCli("stability " + quoted(csv.string()) + " --ma 2 --window 2 --csv " +
                               quoted(table.string()) + " --png " + quoted(picture.string()));
    EXPECT_EQ(r.exitCode, 2);
    // No "table: " line may be printed, because the table was not written.
    EXPECT_EQ(r.out.find("table: "), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("the table could not be written to '" + table.string() +
                         "': No space left on device"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the picture could not be written to '" + picture.string() +
                         "': No space left on device"),
              std::string::npos)
        << r.err;
    // The earlier contents, CRLF included, must survive byte for byte. A failed write may not
    // truncate or partly overwrite the file already there.
    EXPECT_EQ(readFile(table), "earlier table\r\n");
    EXPECT_EQ(readFile(picture), "earlier picture");
}

TEST(Hardening, AFileSizeLimitKeepsTheEarlierPicture)
{
    TempDir dir;
    const fs::path csv = dir.path() / "run.csv", picture = dir.path() / "t.png";
    writeText(csv, residuals(40));
    writeText(picture, "earlier picture");
    // SIGXFSZ ignored: the write fails with EFBIG instead of killing the program.
    const CliResult r = runCliIn({}, "stability " + quoted(csv.string()) +
                                         " --ma 2 --window 2 --png " + quoted(picture.string()),
                                 "C", "trap '' XFSZ; ulimit -f 8; ");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("the picture could not be written to '" + picture.string() +
                         "': File too large"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(picture), "earlier picture");
    // Counting the folder's entries instead of naming them catches a leftover file under any name.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u);   // no temporary file left
}
