/*
 * Draws the histogram into ui::PictureArea objects scaled 0..1 on both axes, with y = 0 at the
 * top. The bar picture has seven side-by-side bars that rise from the bottom by each band's
 * surface share, two titles, separators and per-band averages. The axis strip puts the POI texts
 * at the band boundaries. Each picture is set up first (back colour, scale), then drawn, and each
 * drawing starts by clearing. paintHistogram does all of this on two off-screen areas and
 * composites them onto any QPainter.
 */
#include "app/HistogramPainter.h"

#include <QPainter>
#include <cmath>

#include "common/NumberFormat.h"
#include "ui/PictureArea.h"
#include "ui/Strings.h"
#include "ui/VbColor.h"

namespace korvane::app {
namespace {

constexpr const char *kSans = "Arial";

struct BandColours {
    int32_t fill, outline;
};

// Indexed by band number; only band 6's outline differs from its fill.
constexpr BandColours kBars[7] = {
    {ui::vbRgb(0, 0, 0), ui::vbRgb(0, 0, 0)},         {ui::vbRgb(0, 0, 255), ui::vbRgb(0, 0, 255)},
    {ui::vbRgb(0, 255, 0), ui::vbRgb(0, 255, 0)},     {ui::vbRgb(255, 255, 0), ui::vbRgb(255, 255, 0)},
    {ui::vbRgb(255, 165, 0), ui::vbRgb(255, 165, 0)}, {ui::vbRgb(255, 0, 0), ui::vbRgb(255, 0, 0)},
    {ui::vbRgb(0, 0, 0), ui::vbRgb(255, 255, 255)},   // band 6: black with a white outline
};

// The pen width, composition mode and draw/fill styles that both drawings start from.
void drawingSettings(ui::PictureArea &p)
{
    p.setDrawWidth(1);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setDrawStyle(0);
    p.setFillStyle(0);
}

void printAt(ui::PictureArea &p, double x, double y, const QString &text)
{
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(text);
}

} // namespace

// Equal sevenths: band 2's bar spans 2/7 to 3/7.
float barRight(int band) { return band == 6 ? 1.0f : static_cast<float>(band + 1) / 7.0f; }

void drawBandBars(ui::PictureArea &pb, const std::array<float, 7> &bandFrac,
                  const std::array<float, 7> &bandAvg)
{
    drawingSettings(pb);
    pb.cls();
    for (int k = 0; k < 7; ++k) {
        const double left = k == 0 ? 0.0 : barRight(k - 1);
        pb.setFillColor(kBars[k].fill);
        // A bar runs from the bottom (1.0) up to 1 - share: a share of 0.25 puts its top at 0.75.
        pb.box(left, 1.0, barRight(k), 1.0 - bandFrac[k], kBars[k].outline);
    }

    pb.setForeColor(ui::vbRgb(0, 0, 0));
    pb.setFillColor(ui::vbRgb(0, 0, 0));
    pb.setFontName(kSans);
    pb.setFontSize(7);
    const QString t1 = "^^ 100% of surface ^^";
    // The height of the small title is the unit for the rows below it: the second title at 1.05 th
    // and the averages at 2.4 th.
    const double th = pb.textHeight(t1);
    printAt(pb, 0.5 - pb.textWidth(t1) / 2, 0, t1);

    // The separators under the centred titles stop below them: the two middle ones at the
    // designed width, more where narrower bars put more of them under the titles.
    const QString t2 = "POI PErange yPlus area averages";
    pb.setFontSize(10);
    // Measured at size 10, the second title's font, because it is the wider one; a space's width
    // is added as a margin.
    const double titleHalf = pb.textWidth(t2) / 2 + pb.textWidth(" ");  // the wider title
    for (int k = 0; k < 6; ++k) {
        // A separator whose x lies within titleHalf of the centre stops at 2.4 th, below the
        // titles; the others run to the top.
        const bool underTitles = std::abs(barRight(k) - 0.5) < titleHalf;
        pb.line(barRight(k), 1.0, barRight(k), underTitles ? 2.4 * th : 0.0, ui::vbRgb(0, 0, 0));
    }

    pb.setForeColor(ui::vbRgb(255, 255, 255));
    printAt(pb, 0.5 - pb.textWidth(t2) / 2, 1.05 * th, t2);

    for (int k = 0; k < 7; ++k) {
        const QString s = ui::qs(digits5(bandAvg[k]));
        if (s.isEmpty())
            continue;
        // barRight(0)/2 is half a bar, so this centres the text in band k: k = 3 gives 4/7 - 1/14
        // = 0.5. A band whose average formats as empty gets no text.
        printAt(pb, barRight(k) - barRight(0) / 2 - pb.textWidth(s) / 2, 2.4 * th, s);
    }
}

void drawPoiAxis(ui::PictureArea &pbt, const std::array<std::string, 6> &poiTexts)
{
    drawingSettings(pbt);
    pbt.cls();
    pbt.setFillColor(ui::vbRgb(0, 0, 0));
    pbt.setFontName(kSans);
    pbt.setFontSize(12);
    for (int k = 0; k < 6; ++k) {
        const QString s = ui::qs(poiTexts[k]);
        // POI k+1 is centred on the boundary between bands k and k+1.
        printAt(pbt, barRight(k) - pbt.textWidth(s) / 2, 0, s);
    }
    printAt(pbt, 0.005, 0, "y+");
    printAt(pbt, 0.995 - pbt.textWidth("y+"), 0, "y+");
}

void setUpBandBars(ui::PictureArea &pb)
{
    pb.setBackColor(ui::vbRgb(192, 192, 192));
    pb.setScale(0, 0, 1, 1);
}

void setUpPoiAxis(ui::PictureArea &pbt, const QColor &back, const QColor &text)
{
    pbt.setBackColor(ui::toVbColor(back));
    pbt.setForeColor(ui::toVbColor(text));
    pbt.setScale(0, 0, 1, 1);
}

void paintHistogram(QPainter &painter, QPoint at, const HistogramPicture &picture)
{
    ui::PictureArea pb;
    pb.resize(picture.bars);
    setUpBandBars(pb);
    drawBandBars(pb, picture.bandFrac, picture.bandAvg);
    ui::PictureArea pbt;
    pbt.resize(picture.axis);
    setUpPoiAxis(pbt, picture.axisBack, picture.axisText);
    drawPoiAxis(pbt, picture.poiTexts);
    // The axis strip goes below the bars, at the bars' height plus the gap.
    painter.drawImage(at, pb.grabComposite());
    painter.drawImage(at + QPoint(0, picture.bars.height() + picture.gap), pbt.grabComposite());
}

} // namespace korvane::app
