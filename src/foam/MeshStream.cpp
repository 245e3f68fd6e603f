#include "foam/MeshStream.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

#include "foam/FoamInput.h"
#include "foam/FoamStream.h"

namespace korvane::foam {

namespace {

// Room for the FoamFile header, its banner and the length of the first list.
constexpr std::size_t kHeaderRoom = std::size_t{1} << 16;
// Room for one number: a longer one is declined.
constexpr std::size_t kNumberRoom = 128;

// More values than any file holds: declined before their bytes are counted.
constexpr int64_t kMostValues = int64_t{1} << 40;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Numbers and brackets in the ascii form, read straight from the stream's window. Every call
// answers false for what it does not expect; the caller then declines the file.
class Cursor {
public:
    explicit Cursor(FoamStream &s) : s_(s) {}

    // Steps over blanks; the next character, or 0 at the end and at a comment.
    char next()
    {
        while (true) {
            if (s_.size() == 0 && !s_.more())
                return 0;
            const char *p = s_.data();
            const std::size_t n = s_.size();
            std::size_t i = 0;
            while (i < n && isSpace(p[i]))
                ++i;
            s_.consume(i);
            if (i < n)
                return p[i] == '/' ? 0 : p[i];
        }
    }

    bool take(char c)
    {
        if (next() != c)
            return false;
        s_.consume(1);
        return true;
    }

    // A number that ends at a blank or at `ends`.
    template <typename T>
    bool number(T &value, char ends)
    {
        if (next() == 0)
            return false;
        if (s_.size() < kNumberRoom)
            s_.fill(kNumberRoom);
        const char *begin = s_.data();
        const char *end = begin + s_.size();
        const auto [stop, ec] = std::from_chars(begin, end, value);
        if (ec != std::errc() || stop == end || (!isSpace(*stop) && *stop != ends))
            return false;
        s_.consume(static_cast<std::size_t>(stop - begin));
        return true;
    }

    // Steps past the next `c`.
    bool skipPast(char c)
    {
        while (true) {
            if (s_.size() == 0 && !s_.more())
                return false;
            const void *at = std::memchr(s_.data(), c, s_.size());
            if (at) {
                s_.consume(static_cast<std::size_t>(static_cast<const char *>(at) - s_.data()) + 1);
                return true;
            }
            s_.consume(s_.size());
        }
    }

private:
    FoamStream &s_;
};

// The FoamFile header and the length of the file's first list, up to and with its '('.
bool firstList(FoamStream &s, FoamHeader &header, int64_t &count)
{
    s.fill(kHeaderRoom);
    if (s.failed())
        return false;
    try {
        FoamInput in(std::string_view(s.data(), s.size()), s.path());
        header = in.header();
        if (in.peek() == '(')
            return false;
        count = in.label();
        if (count < 0 || in.peek() != '(')
            return false;
        s.consume(in.position() + 1);
        return true;
    } catch (const FoamReadError &) {
        return false;
    }
}

// The end of the file: a compressed one is unpacked to its end, so that a damaged one is
// refused as when it is read whole; of a plain one nothing more is read.
bool finish(FoamStream &s)
{
    while (s.compressed() && !s.failed() && s.more())
        s.consume(s.size());
    return !s.failed();
}

// `n` binary values of `bytes` each, handed to `use` in blocks: use(first byte, values).
template <typename Use>
bool rawValues(FoamStream &s, uint64_t n, std::size_t bytes, Use &&use)
{
    while (n > 0) {
        if (s.size() < bytes && !s.fill(bytes))
            return false;
        const uint64_t here = std::min<uint64_t>(n, s.size() / bytes);
        use(s.data(), static_cast<std::size_t>(here));
        s.consume(static_cast<std::size_t>(here) * bytes);
        n -= here;
    }
    return true;
}

// The closing ')' of a binary list.
bool closes(FoamStream &s)
{
    if (!s.fill(1) || s.data()[0] != ')')
        return false;
    s.consume(1);
    return true;
}

// An ascii faceList: "N(" then a face "n(a b c ...)" after another; every face holds exactly one
// ')', which is how the faces before the asked ones are stepped over.
bool asciiFaceList(FoamStream &s, int64_t count, const std::vector<PolyMeshReader::FaceRange> &sorted,
                   AskedFaces &asked)
{
    Cursor c(s);
    int64_t at = 0;
    for (const auto &range : sorted) {
        if (range.start + range.count > count)
            return false;
        for (; at < range.start; ++at)
            if (!c.skipPast(')'))
                return false;
        for (int64_t i = 0; i < range.count; ++i, ++at) {
            int64_t n = 0;
            if (!c.number(n, '(') || n < 0 || !c.take('('))
                return false;
            for (int64_t k = 0; k < n; ++k) {
                int64_t label = 0;
                if (!c.number(label, ')'))
                    return false;
                asked.labels.push_back(label);
            }
            if (!c.take(')'))
                return false;
            asked.offsets.push_back(asked.labels.size());
        }
    }
    return finish(s);
}

// A binary faceCompactList: the offsets of the faces' first labels ("N(" raw ")"), then all the
// labels ("M(" raw ")"). Only the asked offsets and labels are read; the rest is stepped over.
bool binaryCompactFaces(FoamStream &s, const FoamHeader &header, int64_t offsetCount,
                        const std::vector<PolyMeshReader::FaceRange> &sorted, AskedFaces &asked)
{
    const auto bytes = static_cast<std::size_t>(header.labelBytes);
    const int64_t count = offsetCount - 1;
    if (offsetCount > kMostValues)
        return false;
    // The offsets of every range, its first face's to one past its last.
    std::vector<std::vector<int64_t>> offsets(sorted.size());
    int64_t at = 0;
    for (std::size_t r = 0; r < sorted.size(); ++r) {
        const auto &range = sorted[r];
        if (range.start + range.count > count)
            return false;
        int64_t from = range.start;
        // A range that starts where the one before ends shares that offset.
        if (from < at) {
            offsets[r].push_back(offsets[r - 1].back());
            ++from;
        }
        if (!s.skip(static_cast<uint64_t>(from - at) * bytes))
            return false;
        const int64_t n = range.start + range.count + 1 - from;
        auto &out = offsets[r];
        if (!rawValues(s, static_cast<uint64_t>(n), bytes, [&](const char *p, std::size_t values) {
                for (std::size_t i = 0; i < values; ++i)
                    out.push_back(rawLabel(p + i * bytes, bytes));
            }))
            return false;
        at = from + n;
    }
    if (!s.skip(static_cast<uint64_t>(offsetCount - at) * bytes) || !closes(s))
        return false;

    Cursor c(s);
    int64_t total = 0;
    if (!c.number(total, '(') || total < 0 || total > kMostValues || !c.take('('))
        return false;
    // Every asked face's labels lie inside the list; the ranges' labels follow one another.
    at = 0;
    for (std::size_t r = 0; r < sorted.size(); ++r) {
        const auto &o = offsets[r];
        for (std::size_t f = 0; f + 1 < o.size(); ++f)
            if (o[f] < 0 || o[f + 1] < o[f] || o[f + 1] > total)
                return false;
        const int64_t first = o.front(), last = o.back();
        if (first < at)
            return false;
        if (!s.skip(static_cast<uint64_t>(first - at) * bytes))
            return false;
        const std::size_t base = asked.labels.size();
        if (!rawValues(s, static_cast<uint64_t>(last - first), bytes, [&](const char *p, std::size_t values) {
                for (std::size_t i = 0; i < values; ++i)
                    asked.labels.push_back(rawLabel(p + i * bytes, bytes));
            }))
            return false;
        for (std::size_t f = 1; f < o.size(); ++f)
            asked.offsets.push_back(base + static_cast<std::size_t>(o[f] - first));
        at = last;
    }
    if (!s.skip(static_cast<uint64_t>(total - at) * bytes) || !closes(s))
        return false;
    return finish(s);
}

} // namespace

bool MeshStream::readFaces(const std::string &path, const std::vector<PolyMeshReader::FaceRange> &sorted,
                           AskedFaces &asked)
{
    std::string reason;
    const std::unique_ptr<FoamStream> s = FoamStream::open(path, reason);
    if (!s)
        return false;
    FoamHeader header;
    int64_t count = 0;
    if (!firstList(*s, header, count))
        return false;
    AskedFaces read;
    int64_t faces = 0;
    for (const auto &range : sorted)
        faces += range.count;
    // Room for the faces the file can hold (a boundary may name more, which is then refused).
    // Every face takes at least 8 bytes ("3(0 1 2)", or 3 labels and an offset).
    const auto fit = static_cast<int64_t>(std::min<uint64_t>(s->mostBytes() / 8, uint64_t{1} << 26));
    const auto room = static_cast<std::size_t>(std::min({faces, count, fit}));
    read.offsets.reserve(room + 1);
    read.labels.reserve(room * 4);
    const bool compact = header.className == "faceCompactList";
    bool done = false;
    if (!header.binary && !compact)
        done = asciiFaceList(*s, count, sorted, read);
    else if (header.binary && compact)
        done = binaryCompactFaces(*s, header, count, sorted, read);
    if (done)
        asked = std::move(read);
    return done;
}

std::vector<char> neededPoints(const std::vector<int64_t> &labels, std::size_t used)
{
    std::vector<char> needed(used, 0);
    for (int64_t label : labels)
        needed[static_cast<std::size_t>(label)] = 1;
    return needed;
}

bool MeshStream::readPoints(const std::string &path, const std::vector<int64_t> &labels, std::size_t used,
                            std::vector<double> &xyz)
{
    std::string reason;
    const std::unique_ptr<FoamStream> s = FoamStream::open(path, reason);
    if (!s)
        return false;
    FoamHeader header;
    int64_t count = 0;
    if (!firstList(*s, header, count) || count > kMostValues || static_cast<std::size_t>(count) < used)
        return false;
    // Memory is set aside only for points the file can hold ("(0 0 0)" or three raw scalars each);
    // the whole-file reader names what is wrong with a file that cannot.
    const uint64_t leastPoint = header.binary ? 3 * static_cast<uint64_t>(header.scalarBytes) : 7;
    if (used > s->mostBytes() / leastPoint)
        return false;
    const std::vector<char> needed = neededPoints(labels, used);
    std::vector<double> out(used * 3);
    if (header.binary) {
        const auto bytes = static_cast<std::size_t>(header.scalarBytes);
        const std::size_t point = 3 * bytes;
        const auto first = static_cast<std::size_t>(std::find(needed.begin(), needed.end(), 1) - needed.begin());
        if (!s->skip(static_cast<uint64_t>(first) * point))
            return false;
        std::size_t i = first;
        if (!rawValues(*s, needed.size() - first, point, [&](const char *p, std::size_t values) {
                for (std::size_t v = 0; v < values; ++v, ++i)
                    if (needed[i])
                        for (std::size_t k = 0; k < 3; ++k)
                            out[3 * i + k] = rawScalar(p + v * point + k * bytes, bytes);
            }))
            return false;
        if (!s->skip(static_cast<uint64_t>(count) * point - needed.size() * point) || !closes(*s) || !finish(*s))
            return false;
        xyz = std::move(out);
        return true;
    }
    Cursor c(*s);
    for (std::size_t i = 0; i < needed.size(); ++i) {
        if (!needed[i]) {
            if (!c.skipPast(')'))
                return false;
            continue;
        }
        if (!c.take('('))
            return false;
        for (std::size_t k = 0; k < 3; ++k)
            if (!c.number(out[3 * i + k], ')'))
                return false;
        if (!c.take(')'))
            return false;
    }
    if (!finish(*s))
        return false;
    xyz = std::move(out);
    return true;
}

} // namespace korvane::foam
