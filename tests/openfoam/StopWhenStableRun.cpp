// The real solver: OpenFOAM's airFoil2D tutorial with endTime 5000 and no residualControl,
// followed by korvane-cli, which stops it once Cd and Cl are stable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <regex>
#include <thread>

#include <fstream>
#include "support/CliRunner.h"

extern char **environ;

namespace fs = std::filesystem;
using korvane::test::CliResult;
using korvane::test::TempDir;
using korvane::test::quoted;
using korvane::test::readFile;
using korvane::test::runCli;

namespace {

void writeText(const fs::path &file, const std::string &text)
{
    std::ofstream(file, std::ios::binary) << text;
}

const fs::path kScript = fs::path(KORVANE_SOURCE_DIR) / "scripts" / "openfoam-case.sh";

// The solver of the case, started in the background.
class Solver {
public:
    explicit Solver(const fs::path &caseDir)
    {
        const std::string script = kScript.string(), dir = caseDir.string();
        const char *argv[] = {"bash", script.c_str(), "--run", dir.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "bash", &actions, nullptr, const_cast<char **>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Solver()
    {
        if (pid_ > 0 && !ended(std::chrono::seconds(0))) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    // True once the solver has ended (waiting up to `limit`).
    bool ended(std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        do {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }

private:
    pid_t pid_ = -1;
};

// fvSolution without its residualControl block, so that only endTime would end the run.
void dropResidualControl(const fs::path &fvSolution)
{
    std::string text = readFile(fvSolution);
    const std::size_t key = text.find("residualControl");
    ASSERT_NE(key, std::string::npos);
    const std::size_t close = text.find('}', key);
    text.erase(key, close + 1 - key);
    writeText(fvSolution, text);
}

} // namespace

TEST(StopWhenStableRun, AirFoil2DStopsOnceCdAndClAreStable)
{
    if (!fs::exists("/usr/share/openfoam/etc/bashrc"))
        GTEST_SKIP() << "OpenFOAM is not installed (./test installs it)";
    TempDir dir;
    const fs::path caseDir = dir.path() / "airFoil2D";
    const std::string prepare = quoted(kScript.string()) +
                                " --prepare-only --end-time 5000 incompressible/simpleFoam/airFoil2D " +
                                quoted(caseDir.string()) + " >/dev/null";
    ASSERT_EQ(std::system(prepare.c_str()), 0);
    dropResidualControl(caseDir / "system" / "fvSolution");
    const std::string original = readFile(caseDir / "system" / "controlDict");
    ASSERT_NE(original.find("stopAt          endTime;"), std::string::npos);

    Solver solver(caseDir);
    ASSERT_TRUE(solver.started());
    const CliResult r = runCli("stability " + quoted(caseDir.string()) +
                               " --ma 20 --window 100 --follow --stop-when-stable --range 1 --rounds 1200");
    const bool ended = solver.ended(std::chrono::seconds(120));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(ended) << "the solver still runs";

    std::smatch m;
    const std::regex report("Stop requested at iteration ([0-9]+) \\(Cd, Cl within 1% over 100 "
                            "iterations\\); the solver stopped at iteration ([0-9]+) and wrote time ([0-9]+)\\.\n");
    ASSERT_TRUE(std::regex_search(r.out, m, report)) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    // The solver's log says that it read the request and ended.
    EXPECT_NE(r.out.find(m.str(0) + "Evidence: log.simpleFoam ends with \"End\".\n"), std::string::npos) << r.out;
    const int requested = std::stoi(m[1]), stopped = std::stoi(m[2]);
    std::cout << "[ measured ] stop requested at iteration " << requested << ", solver stopped at "
              << stopped << " (endTime 5000)\n";
    // A few iterations after the decision: the solver runs tens of iterations a second here, and
    // Korvane sees a row up to a polling interval after it is written.
    EXPECT_LE(stopped - requested, 50);
    EXPECT_GE(stopped, requested);
    // Long before endTime. Korvane judges the latest row once per tick, and a tick of the sanitizer
    // build comes every hundred or so iterations of this fast case: the request came at 973 to
    // 1105 in runs here.
    EXPECT_LT(stopped, 2500);
    EXPECT_EQ(m[3], std::to_string(stopped));
    EXPECT_TRUE(fs::exists(caseDir / m[3].str() / "U"));
    EXPECT_TRUE(fs::exists(caseDir / m[3].str() / "p"));

    std::string expected = original;
    expected.replace(expected.find("stopAt          endTime;"), 24, "stopAt          writeNow;");
    EXPECT_EQ(readFile(caseDir / "system" / "controlDict"), expected);
    EXPECT_EQ(readFile(caseDir / "system" / "controlDict.korvane-orig"), original);
}
