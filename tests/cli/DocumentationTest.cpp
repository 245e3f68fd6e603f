// The user guide, the man pages and the programs' own usage say the same things, and the window
// program answers its arguments before it needs a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

using namespace korvane::test;

namespace {

// Runs a shell command without a display; its exit code and everything it printed.
CliResult runWithoutDisplay(const std::string &command)
{
    CliResult r;
    TempDir scratch;
    const std::string err = (scratch.path() / "err").string();
    const std::string line =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + command + " 2>" + quoted(err);
    FILE *pipe = popen(line.c_str(), "r");
    if (!pipe)
        return r;
    char buf[4096];
    for (std::size_t got; (got = fread(buf, 1, sizeof buf, pipe)) > 0;)
        r.out.append(buf, got);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readFile(err);
    return r;
}

std::set<std::string> optionsIn(const std::string &text)
{
    std::set<std::string> found;
    const std::regex option("--[a-z][a-z-]*");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        found.insert(it->str());
    return found;
}

// A man page writes "--case" as "\-\-case".
std::string unescapedMan(std::string page)
{
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;)
        page.replace(at, 2, "-");
    return page;
}

const std::string kProgram = quoted(KORVANE_PROGRAM);
const std::string kCli = quoted(KORVANE_CLI);

} // namespace

TEST(Documentation, EveryOptionOfTheUsageIsInTheManPageAndTheGuide)
{
    const std::string readme = readFile(KORVANE_SOURCE_DIR "/README.md");
    const std::string guide = readFile(KORVANE_BINARY_DIR "/ReadMe.txt");
    const struct {
        std::string program, manPage;
    } programs[] = {{kProgram, "korvane.1.in"}, {kCli, "korvane-cli.1.in"}};
    for (const auto &p : programs) {
        const CliResult help = runWithoutDisplay(p.program + " --help");
        ASSERT_EQ(help.exitCode, 0) << p.program << help.err;
        const std::string man =
            unescapedMan(readFile(KORVANE_SOURCE_DIR "/packaging/man/" + p.manPage));
        const std::set<std::string> options = optionsIn(help.out + help.err);
        EXPECT_TRUE(options.contains("--help")) << help.out;
        for (const std::string &option : options) {
            if (option == "--rounds")
                continue;  // for the tests only
            EXPECT_NE(man.find(option), std::string::npos) << option << " not in " << p.manPage;
            EXPECT_NE(readme.find(option), std::string::npos) << option << " not in README.md";
            EXPECT_NE(guide.find(option), std::string::npos) << option << " not in ReadMe.txt";
        }
    }
}

TEST(Documentation, TheUserGuideIsTheReadmeAsText)
{
    const std::string readme = readFile(KORVANE_SOURCE_DIR "/README.md");
    const std::string guide = readFile(KORVANE_BINARY_DIR "/ReadMe.txt");
    ASSERT_FALSE(guide.empty());
    EXPECT_EQ(guide.rfind("KORVANE ", 0), 0u);
    // Every section of the guide's part of README.md, as a heading in capitals.
    const std::size_t end = readme.find("<!-- end of the user guide -->");
    ASSERT_NE(end, std::string::npos);
    const std::regex heading("\n##+ ([^\n]+)");
    int sections = 0;
    for (std::sregex_iterator it(readme.begin(), readme.begin() + static_cast<long>(end), heading),
         stop;
         it != stop; ++it, ++sections) {
        std::string upper;
        for (char c : (*it)[1].str())
            if (c != '`' && c != '*')
                upper += c;
        for (char &c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(guide.find("\n" + upper + "\n"), std::string::npos) << upper;
    }
    EXPECT_GT(sections, 5);
    // Nothing of the developers' part, no markdown marks.
    EXPECT_EQ(guide.find("For developers"), std::string::npos);
    EXPECT_EQ(guide.find("```"), std::string::npos);
    EXPECT_EQ(guide.find("]("), std::string::npos);
    EXPECT_EQ(guide.find("!["), std::string::npos);
}

// Wrong arguments are told as such, with the usage, where no display exists (over ssh).
TEST(Documentation, TheWindowProgramAnswersItsArgumentsWithoutADisplay)
{
    const struct {
        const char *args;
        int exitCode;
        const char *says;
    } cases[] = {
        {"--bogus", 1, "korvane: unknown option '--bogus'\nusage: korvane"},
        {"--case", 1, "korvane: --case needs a folder\nusage: korvane"},
        {"a.csv b.csv", 1, "korvane: unexpected argument 'b.csv'\nusage: korvane"},
        {"--case /tmp --case /tmp", 1, "korvane: --case is given twice"},
        {".", 1, "korvane: no display to show the window on"},
        {"--case /tmp", 1, "korvane: no display to show the window on"},
    };
    for (const auto &c : cases) {
        const CliResult r = runWithoutDisplay(kProgram + " " + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    const CliResult help = runWithoutDisplay(kProgram + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: korvane [FILE.csv | FOLDER] [--case DIR]", 0), 0u);
}

namespace {

// The exit statuses a text gives for output that could not be written, as "file" (a file Korvane
// writes: --png, --csv, a report) and "stdout" (the standard output). A list of statuses
// ("0 on success, 2 when …, 1 on …") is cut at each status; a sentence that ends on its status
// ("… cannot be written … gives exit status 2") counts as one claim.
struct WrittenClaims {
    std::set<int> file, stdoutput;
};

WrittenClaims unwrittenOutputClaims(std::string text)
{
    text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    WrittenClaims claims;
    const auto add = [&](const std::string &part, int status) {
        if (part.find("written") == std::string::npos)
            return;
        (part.find("standard output") != std::string::npos ? claims.stdoutput : claims.file).insert(status);
    };
    const std::regex sentence(R"([^.;]+(?:\.[a-z][^.;]*)*)");
    const std::regex listed(R"((?:^|[ ,(])([012]) (?:on |when |\())");
    const std::regex trailing(R"(exit status ([012])\b)");
    for (std::sregex_iterator s(text.begin(), text.end(), sentence), end; s != end; ++s) {
        const std::string part = s->str();
        std::smatch m;
        if (std::regex_search(part, m, trailing) && part.find("written") < std::size_t(m.position(0))) {
            add(part, std::stoi(m[1]));
            continue;
        }
        std::vector<std::pair<std::size_t, int>> at;
        for (std::sregex_iterator l(part.begin(), part.end(), listed); l != end; ++l)
            at.emplace_back(std::size_t(l->position(1)), std::stoi((*l)[1]));
        for (std::size_t k = 0; k < at.size(); ++k)
            add(part.substr(at[k].first, (k + 1 < at.size() ? at[k + 1].first : part.size()) - at[k].first),
                at[k].second);
    }
    return claims;
}

} // namespace

// What the program returns for a file it cannot write and for a standard output it cannot write,
// and what the guide, the developers' notes and the man page say of it: one number each.
TEST(Documentation, TheExitStatusOfOutputThatCannotBeWrittenIsOneNumberEverywhere)
{
    TempDir dir;
    const std::string resid = quoted(KORVANE_TEST_DATA "/monitor/resid.csv");
    const int file = runCli("stability " + resid + " --ma 2 --window 2 --csv " +
                            quoted(dir.str() + "/no/such/folder/t.csv"))
                         .exitCode;
    const int stdoutput = runCli("stability " + resid + " --ma 2 --window 2 >/dev/full").exitCode;
    ASSERT_EQ(file, 2);
    ASSERT_EQ(stdoutput, 1);

    const std::string readme = readFile(KORVANE_SOURCE_DIR "/README.md");
    const std::string man = unescapedMan(readFile(KORVANE_SOURCE_DIR "/packaging/man/korvane-cli.1.in"));
    const std::size_t section = man.find(".SH EXIT STATUS");
    ASSERT_NE(section, std::string::npos);
    const struct {
        const char *where;
        std::string text;
    } texts[] = {{"README.md", readme}, {"korvane-cli.1", man.substr(section, man.find(".SH", section + 1) - section)}};
    for (const auto &t : texts) {
        const WrittenClaims said = unwrittenOutputClaims(t.text);
        EXPECT_EQ(said.file, std::set<int>{file}) << t.where;
        EXPECT_EQ(said.stdoutput, std::set<int>{stdoutput}) << t.where;
    }
}
