/*
 * Sums y+, area and y+ times area for each face, both overall and per band between the six POIs,
 * and turns the sums into averages and shares. In computeYPlus, the pipeline's first-block call
 * checks the header and picks the columns. Each parsed block is then added in file order on the
 * calling thread. The outcome is chosen after the run by checking the read error, then the header,
 * then any bad line, and finally the sums. computeYPlusFaces adds faces held in memory.
 */
#include "yplus/YPlusHistogram.h"

#include "common/Utf8.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "yplus/BlockPipeline.h"
#include "yplus/ChunkReader.h"
#include "yplus/FaceParser.h"

namespace korvane::yplus {

namespace {

inline void accumulate(YPlusStats &stats, double y, double area, int band)
{
    ++stats.n;
    double ya = y * area;
    stats.sumY += y;
    stats.sumA += area;
    stats.sumYA += ya;
    if (y > stats.maxY)
        stats.maxY = y;
    if (y < stats.minY)
        stats.minY = y;
    stats.BandArea[band] += area;
    stats.BandCount[band] += 1;
    stats.BandYA[band] += ya;
}

bool inOrder(const PoiSet &pois)
{
    // The negated >= makes a NaN POI count as out of order, so such a set goes to bandOf.
    for (int j = 1; j < kPois; ++j)
        if (!(pois[j] >= pois[j - 1]))
            return false;
    return true;
}

// With the POIs in order, the first POI above y is the count of POIs at or below it; counting
// needs no branches, which matters on files of millions of faces.
inline int bandOfOrdered(double y, const double (&p)[kPois])
{
    // Same band as bandOf: with POIs 0.1, 1, 8, 20, 30, 300 and y 8, three POIs are at or below y,
    // and bandOf stops at 20, which is index 3.
    return int(y >= p[0]) + int(y >= p[1]) + int(y >= p[2]) + int(y >= p[3]) + int(y >= p[4]) +
           int(y >= p[5]);
}

bool allFinite(const YPlusStats &stats, const YPlusDerived &d)
{
    bool ok = std::isfinite(stats.sumY) && std::isfinite(stats.sumA) &&
              std::isfinite(stats.sumYA) && std::isfinite(d.areaAverage) &&
              std::isfinite(d.cellAverage) && std::isfinite(d.totalBandArea) &&
              std::isfinite(d.fracSum * 100.0f);
    for (int k = 0; k < kBands; ++k)
        ok = ok && std::isfinite(d.BandAvg[k]) && std::isfinite(d.BandFrac[k] * 100.0f);
    return ok;
}

// The outcome of a run whose faces are all added, and its derived values when it is Ok.
void finish(YPlusRun &run, bool tooManyFaces)
{
    const YPlusStats &stats = run.stats;
    // The sums of such a run stop short of the file, so nothing is derived from them.
    if (tooManyFaces) {
        run.outcome = YPlusRun::Outcome::NumbersOutOfRange;
        return;
    }
    if (stats.n == 0) {
        run.outcome = YPlusRun::Outcome::NoDataLines;
        return;
    }
    run.derived = derive(stats);
    // ZeroArea is checked first. derive has put 0 in place of each division by zero, and those
    // values are cleared below.
    if (stats.sumA == 0 || run.derived.totalBandArea == 0)
        run.outcome = YPlusRun::Outcome::ZeroArea;
    else if (!allFinite(stats, run.derived))
        run.outcome = YPlusRun::Outcome::NumbersOutOfRange;
    if (run.outcome != YPlusRun::Outcome::Ok)
        run.derived = YPlusDerived{};
}

} // namespace

int bandOf(double y, const PoiSet &pois)
{
    // Gives the index of the first POI above y, or kPois when there is none. With POIs out of
    // order this is not the count of POIs at or below y.
    for (int k = 0; k < kPois; ++k)
        if (static_cast<double>(pois[k]) > y)
            return k;
    return kPois;
}

void addFace(YPlusStats &stats, double y, double area, const PoiSet &pois)
{
    accumulate(stats, y, area, bandOf(y, pois));
}

YPlusDerived derive(const YPlusStats &stats)
{
    // The guards only keep a caller that skipped the outcome checks away from a division by 0.
    YPlusDerived d;
    d.areaAverage = stats.sumA != 0 ? stats.sumYA / stats.sumA : 0;
    d.cellAverage = stats.n != 0 ? stats.sumY / stats.n : 0;
    for (int k = 0; k < kBands; ++k) {
        d.totalBandArea += stats.BandArea[k];
        // The area-weighted mean y+ of a band, which is 0 for a band with no area.
        d.BandAvg[k] = stats.BandArea[k] > 0
                           ? static_cast<float>(stats.BandYA[k] / stats.BandArea[k])
                           : 0.0f;
    }
    for (int k = 0; k < kBands; ++k) {
        // Each band's share of the total band area; for example, 2.5 of 10 gives 0.25.
        d.BandFrac[k] = d.totalBandArea != 0
                            ? static_cast<float>(stats.BandArea[k] / d.totalBandArea)
                            : 0.0f;
        d.fracSum += d.BandFrac[k];
        d.countSum += stats.BandCount[k];
        // 64-bit product: a band of more than 21474836 faces must not overflow.
        d.countShare[k] = stats.n != 0
                              ? static_cast<double>(int64_t{stats.BandCount[k]} * 100) / stats.n
                              : 0.0;
    }
    return d;
}

YPlusRun computeYPlus(const std::string &path, const PoiSet &pois,
                      const std::function<void(int32_t)> &progress)
{
    return computeYPlus(path, pois, progress, YPlusReadOptions{});
}

YPlusRun computeYPlus(const std::string &path, const PoiSet &pois,
                      const std::function<void(int32_t)> &progress,
                      const YPlusReadOptions &options)
{
    YPlusRun run;
    ChunkReader reader(options.blockBytes);
    if (!reader.open(path, run.reason)) {
        run.outcome = YPlusRun::Outcome::CannotOpen;
        return run;
    }

    const bool ordered = inOrder(pois);
    // The POIs become doubles once, so bandOfOrdered compares against the same values that bandOf
    // gets from its cast.
    double widened[kPois];
    for (int k = 0; k < kPois; ++k)
        widened[k] = pois[k];

    bool headerOk = false;
    BlockPipeline pipeline(reader, options.threads);
    auto first = [&](const char *text, std::size_t &begin, std::size_t end) {
        std::size_t e = begin;
        while (e < end && text[e] != '\n' && text[e] != '\r')
            ++e;
        // A byte-order mark (Windows tools write one) is not part of the first line.
        run.firstLine.assign(withoutBom(std::string_view(text + begin, e - begin)));
        const std::optional<FaceColumns> columns = headerColumns(run.firstLine);
        headerOk = columns.has_value();
        if (columns) {
            run.columns = *columns;
            // Set here, before any block is parsed, because the pipeline parses with these
            // columns.
            pipeline.setColumns(*columns);
        }
        // Step over the line end; a CR LF split over two reads is handled by the reader.
        if (e < end)
            e += (text[e] == '\r' && e + 1 < end && text[e + 1] == '\n') ? 2 : 1;
        begin = e;
        // False ends the run before any data is parsed. An empty file comes here as an empty range
        // and so gives WrongFirstLine.
        return headerOk;
    };
    YPlusStats &stats = run.stats;
    bool tooManyFaces = false;
    int64_t linesBefore = 1;   // the first line
    auto consume = [&](const double *ys, const double *areas, const ParsedFaces &parsed) {
        if (parsed.bad != BadLine::None) {
            run.badLine = parsed.bad;
            // Example: the header line and an earlier block of 10 lines make linesBefore 11. With
            // four good lines in this block, the bad line is at 11 + 4 + 1 = 16.
            run.badLineNumber = linesBefore + static_cast<int64_t>(parsed.lines) + 1;
            run.badLineText.assign(parsed.badText);
            return false;
        }
        linesBefore += static_cast<int64_t>(parsed.lines);
        const std::size_t count = parsed.faces;
        // The count is 32-bit: a file of more faces is refused rather than wrapped around.
        if (tooManyFaces || count > static_cast<std::size_t>(INT32_MAX - stats.n)) {
            tooManyFaces = true;
            // Reading goes on without adding faces, so a later bad line or read error still
            // decides the outcome.
            return true;
        }
        for (std::size_t i = 0; i < count; ++i) {
            double y = ys[i];
            accumulate(stats, y, areas[i], ordered ? bandOfOrdered(y, widened) : bandOf(y, pois));
            if (progress && stats.n % kProgressEvery == 0)
                progress(stats.n);
        }
        return true;
    };
    pipeline.run(first, consume);

    // The checks run in this order, so a read error outranks a bad header or a bad line. A bad
    // line also clears the sums gathered up to it.
    if (reader.failed()) {
        run.outcome = YPlusRun::Outcome::CannotOpen;
        run.reason = reader.error();
    } else if (!headerOk) {
        run.outcome = YPlusRun::Outcome::WrongFirstLine;
    } else if (run.badLine != BadLine::None) {
        run.outcome = YPlusRun::Outcome::BadDataLine;
        run.stats = YPlusStats{};
    } else {
        finish(run, tooManyFaces);
    }
    return run;
}

YPlusRun computeYPlusFaces(const double *ys, const double *areas, std::size_t count,
                           const PoiSet &pois)
{
    YPlusRun run;
    // More faces than the 32-bit count holds give NumbersOutOfRange at once.
    if (count > static_cast<std::size_t>(INT32_MAX)) {
        finish(run, true);
        return run;
    }
    double widened[kPois];
    for (int k = 0; k < kPois; ++k)
        widened[k] = pois[k];
    const bool ordered = inOrder(pois);
    for (std::size_t i = 0; i < count; ++i)
        accumulate(run.stats, ys[i], areas[i], ordered ? bandOfOrdered(ys[i], widened) : bandOf(ys[i], pois));
    finish(run, false);
    return run;
}

} // namespace korvane::yplus
