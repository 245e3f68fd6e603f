// A postProcessing tree written step by step (restart folders, continuation files, probes of a
// region, a file without a start folder, a sampled line), followed tick by tick, must give the
// same data sets as a follower that reads the final files afresh; and a tick that names no data
// set as changed must leave every data set as it was.
//
// Byte 1 chooses the followed path (case, postProcessing, function-object folder, one file).
// Then each step is an operation byte and its arguments: append raw bytes or a header or a row,
// cut a file, write it anew in place, replace it by another file, delete it, or tick. The writer
// is modelled as OpenFOAM and a polling follower meet it: a file is only cut, emptied or deleted
// with a tick after it (the follower sees it before anything new is written into it).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "session/CaseFollower.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Small limits, so that long lines and chunk ends are met in small inputs.
constexpr foam::ReadLimits kLimits{40, 16};

const char *const kFiles[] = {
    "fo/0/F.dat",     "fo/0/F_0.dat",     "fo/0/F_1.dat", "fo/5/F.dat",     "fo/F.dat",
    "air/fo/0/F.dat", "probes/solid/0/p", "probes/0/U",   "sets/1/line.xy", "fo/0.5/F_0.dat",
};
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

const fs::path &scratch()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return fs::path(pattern);
    }();
    return folder;
}

void writeFile(const fs::path &file, std::string_view bytes, bool append)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string_view take(std::string_view &input, std::size_t count)
{
    count = std::min(count, input.size());
    const std::string_view taken = input.substr(0, count);
    input.remove_prefix(count);
    return taken;
}

std::string row(std::string_view &input)
{
    const uint8_t time = fuzz::takeByte(input), shape = fuzz::takeByte(input);
    std::string text = std::to_string(time / 4.0);
    const char *values[] = {" 1.5", " -2e-3", " N/A", " (1 2 3)", " 4 5 6", " -1e300", " GAMG", " wall"};
    for (int v = 0; v < 3; ++v)
        text += values[(shape >> (v * 2)) % 8];
    return text + ((shape & 0x80) ? "\r\n" : "\n");
}

std::string header(uint8_t choice)
{
    const char *headers[] = {
        "# Time a b c\n", "# Time patch min max\n", "# Probe 0 (0 0 0)\n# Probe 1 (1 1 1)\n# Time 0 1\n",
        "# Probe 0 1 2\n# Time\n", "# Time p_solver p_initial p_final\n", "# Forces\n",
    };
    return headers[choice % 6];
}

// Everything of a data set that the analysis sees, as bytes.
std::string snapshot(const model::ReadFile &f)
{
    std::string s = std::to_string(f.nRows) + "x" + std::to_string(f.nCols) + ":";
    for (int32_t c = 1; c <= f.nCols; ++c)
        s += f.ColTitle[static_cast<std::size_t>(c)][0] + "|";
    for (int32_t c = 1; c <= f.nCols; ++c)
        for (int32_t r = 1; r <= f.nRows; ++r) {
            const double v = f.RawVal.at(c, r);
            char bytes[sizeof v];
            std::memcpy(bytes, &v, sizeof v);
            s.append(bytes, sizeof v);
        }
    return s;
}

std::map<std::string, std::string> dataSets(const session::CaseFollower &follower)
{
    std::map<std::string, std::string> sets;
    for (const std::string &name : follower.dataSetNames())
        sets[name] = snapshot(follower.readFile(name));
    return sets;
}

void fail(const char *what, const std::string &name)
{
    std::fprintf(stderr, "%s: %s\n", what, name.c_str());
    std::abort();
}

// Ticks and checks that what did not change was not named.
void tick(session::CaseFollower &follower, std::map<std::string, std::string> &before)
{
    const std::vector<std::string> changed = follower.tick();
    std::map<std::string, std::string> now = dataSets(follower);
    for (const auto &[name, set] : now) {
        const bool named = std::find(changed.begin(), changed.end(), name) != changed.end();
        auto old = before.find(name);
        if (!named && (old == before.end() || old->second != set))
            fail("a data set changed without being named by the tick", name);
    }
    before = std::move(now);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const fs::path root = scratch() / "case";
    fs::remove_all(root);
    const fs::path pp = root / "postProcessing";
    fs::create_directories(pp / "fo");   // what is followed exists (but for the one file)
    const fs::path followed[] = {root, pp, pp / "fo", pp / "fo" / "0" / "F.dat"};
    const fs::path path = followed[fuzz::takeByte(input) % 4];

    session::CaseFollower follower(path, kLimits);
    std::map<std::string, std::string> before;
    for (int steps = 0; !input.empty() && steps < 200; ++steps) {
        const uint8_t op = fuzz::takeByte(input);
        const fs::path file = pp / kFiles[fuzz::takeByte(input) % kFileCount];
        std::error_code ec;
        switch (op % 9) {
        case 0:   // raw bytes
            writeFile(file, take(input, fuzz::takeByte(input) % 64), true);
            break;
        case 1:
            writeFile(file, header(fuzz::takeByte(input)), true);
            break;
        case 2:
        case 3:
            writeFile(file, row(input), true);
            break;
        case 4: { // cut
            const auto length = fs::file_size(file, ec);
            if (!ec)
                fs::resize_file(file, length * fuzz::takeByte(input) / 256, ec);
            tick(follower, before);
            break;
        }
        case 5:   // written anew in place: emptied first
            if (fs::exists(file, ec))
                fs::resize_file(file, 0, ec);
            tick(follower, before);
            writeFile(file, take(input, fuzz::takeByte(input) % 64), true);
            break;
        case 6: { // replaced by another file
            const fs::path other = scratch() / "new";
            writeFile(other, header(fuzz::takeByte(input)) + row(input), false);
            fs::create_directories(file.parent_path());
            fs::rename(other, file, ec);
            break;
        }
        case 7:
            fs::remove(file, ec);
            tick(follower, before);
            break;
        default:
            tick(follower, before);
            break;
        }
    }
    tick(follower, before);

    session::CaseFollower fresh(path, kLimits);
    fresh.tick();
    const std::map<std::string, std::string> afresh = dataSets(fresh);
    for (const auto &[name, set] : afresh)
        if (!before.count(name) || before.at(name) != set)
            fail("followed and read afresh differ", name);
    for (const auto &[name, set] : before)
        if (!afresh.count(name))
            fail("followed but not found afresh", name);
    return 0;
}
