/*
 * Lays out a group box with a fixed band table on the left: counts and surface shares for seven
 * bands plus totals, and six POI captions with text boxes. Two picture areas and a file-name label
 * take the room on the right. showRun fills all of these and keeps a copy of the run in shown_.
 * resizeEvent re-places the pictures and redraws them from that copy. picture() renders a hidden
 * copy of the panel, at the panel's size or a requested one, into an image.
 */
#include "app/HistogramPanel.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include "app/FormControls.h"
#include "app/HistogramPainter.h"
#include "common/Locale.h"
#include "ui/AccessibleValue.h"
#include "ui/ElidedLabel.h"
#include "ui/PictureArea.h"
#include "ui/Strings.h"
#include "ui/TextBox.h"

namespace korvane::app {

// Pixels at 96 DPI. The band table keeps its place at every size; the pictures right of it
// take the rest.
namespace {
constexpr int kPicturesLeft = 440;
constexpr int kRightMargin = 20;
constexpr int kBarsTop = 20;
constexpr int kAxisHeight = 26;
constexpr int kNameHeight = 20;
constexpr int kGap = 2;
constexpr int kBottomMargin = 4;
} // namespace

HistogramPanel::HistogramPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("Korvane ") + ui::qs(getThousandsSep() + getDecimalSep()), parent)
{
    setObjectName("Frame1_0");
    resize(kDesignedSize);
    // The panel cannot shrink below the smallest size picture() accepts.
    setMinimumSize(kMinimumPictureSize);

    pLab[6] = label(this, "pLab_6", "Num Faces", {170, 20, 150, 20});
    pLab[7] = label(this, "pLab_7", "% of surface", {326, 20, 100, 20});
    for (int k : {6, 7})
        pLab[k]->setAlignment(Qt::AlignCenter);

    // Band label colours: background / text; band 6 keeps the window's own colours.
    const QColor window = palette().color(QPalette::Window);
    const QColor windowText = palette().color(QPalette::WindowText);
    // Entry 6 is band 6 in the window's colours, entry 7 the grey totals row; only the black and
    // blue rows get white text, and only band 2 gets black text.
    const QColor back[8] = {Qt::black,          QColor(0, 0, 255),   QColor(0, 255, 0),
                            QColor(255, 255, 0), QColor(255, 128, 0), QColor(255, 0, 0),
                            window,             QColor(192, 192, 192)};
    const QColor text[8] = {Qt::white, Qt::white, Qt::black, windowText,
                            windowText, windowText, windowText, windowText};
    for (int k = 0; k < 8; ++k) {
        // Rows are 30 pixels apart from y = 42; the totals row sits 6 pixels lower, at 258.
        const int y = k < 7 ? 42 + 30 * k : 42 + 30 * 7 + 6;
        const QString row = k < 7 ? QString("band %1").arg(k) : QString("totals");
        numClab[k] = valueLabel(this, arrayName("numClab", k), {170, y, 150, 26},
                                "Num Faces, " + row);
        perSlab[k] = valueLabel(this, arrayName("perSlab", k), {326, y, 100, 26},
                                "% of surface, " + row);
        setColours(numClab[k], back[k], text[k]);
        setColours(perSlab[k], back[k], text[k]);
    }
    pLab[8] = label(this, "pLab_8", "TOTALS", {72, 42 + 30 * 7 + 6, 92, 26});
    pLab[8]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const char *designed[6] = {".01", "1", "5", "11", "30", "300"};
    for (int k = 0; k < 6; ++k) {
        // k = 0 gives 70, two pixels above band row 1 at 72; the 22-pixel caption and box are
        // centred on that line.
        const int boundary = 42 + 30 * (k + 1) - 2;  // between band rows k and k+1
        pLab[k] = label(this, arrayName("pLab", k), QString("POI %1:").arg(k + 1),
                        {10, boundary - 11, 56, 22});
        pLab[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The designed POIs start in the boxes; the caption also gives each box its accessible
        // name, such as "POI 1".
        pVal[k] = textBox(this, arrayName("pVal", k), designed[k], {70, boundary - 11, 94, 22},
                          pLab[k]);
    }

    pb = new ui::PictureArea(this);
    pb->setObjectName("pb");
    setUpBandBars(*pb);
    pb->setAccessibleName("Band bars");
    pbt = new ui::PictureArea(this);
    pbt->setObjectName("pbt");
    setUpPoiAxis(*pbt, window, windowText);
    pbt->setAccessibleName("POI axis");
    FilenameLab = new ui::ElidedLabel(Qt::ElideMiddle, this);
    FilenameLab->setObjectName("FilenameLab_1");
    FilenameLab->setAlignment(Qt::AlignCenter);
    ui::markValueLabel(FilenameLab);
    FilenameLab->setAccessibleName("Analysed file");
    // Placed for the designed size before any resize event comes.
    placePictures(kDesignedSize);
}

void HistogramPanel::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    placePictures(size());
    // With no run yet, the pictures are only moved, not drawn again.
    if (shown_) {
        drawBandBars(*pb, shown_->bandFrac, shown_->bandAvg);
        drawPoiAxis(*pbt, shown_->poiTexts);
    }
}

void HistogramPanel::placePictures(QSize size)
{
    // At the designed 1080 × 298: width 1080 - 440 - 20 = 620, nameTop 274, axisTop 246 and bar
    // height 224. These are HistogramPicture's default sizes and gap.
    const int width = size.width() - kPicturesLeft - kRightMargin;
    const int nameTop = size.height() - kBottomMargin - kNameHeight;
    const int axisTop = nameTop - kGap - kAxisHeight;
    pb->setGeometry(kPicturesLeft, kBarsTop, width, axisTop - kGap - kBarsTop);
    pbt->setGeometry(kPicturesLeft, axisTop, width, kAxisHeight);
    FilenameLab->setGeometry(kPicturesLeft, nameTop, width, kNameHeight);
}

void HistogramPanel::showRun(const Run &run)
{
    for (int k = 0; k < 8; ++k) {
        numClab[k]->setText(ui::qs(run.labels.numClab[k]));
        perSlab[k]->setText(ui::qs(run.labels.perSlab[k]));
    }
    for (int k = 0; k < 6; ++k) {
        const QString poi = ui::qs(run.poiTexts[k]);
        if (pVal[k]->text() != poi)
            pVal[k]->setText(poi);
    }
    drawBandBars(*pb, run.bandFrac, run.bandAvg);
    drawPoiAxis(*pbt, run.poiTexts);
    FilenameLab->setText(ui::qs(run.fileName));
    // Kept so a resize and picture() can draw the same run again.
    shown_ = run;
}

QImage HistogramPanel::picture(QSize size) const
{
    if (size.isEmpty())
        size = this->size();
    // An empty size means the panel's own size; a size below the minimum in either direction gives
    // a null image.
    if (size.width() < kMinimumPictureSize.width() || size.height() < kMinimumPictureSize.height())
        return {};
    // Drawn by a copy that never had the focus and is never shown: no cursor, no focus frame,
    // and the window's panel keeps its place and size. The POI boxes show the POIs of the run.
    HistogramPanel copy;
    copy.setAttribute(Qt::WA_DontShowOnScreen);
    copy.setTitle(title());
    copy.resize(size);
    copy.placePictures(size);
    // The typed POIs come first, so a copy without a run shows what the boxes hold; with a run,
    // showRun replaces them with the run's POIs.
    for (int k = 0; k < 6; ++k)
        copy.pVal[k]->setText(pVal[k]->text());
    if (shown_)
        copy.showRun(*shown_);

    QImage image(size, QImage::Format_RGB32);
    // A new QImage's pixels are not set, so the window colour fills any area the render leaves
    // unpainted.
    image.fill(copy.palette().color(QPalette::Window));
    copy.render(&image, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

} // namespace korvane::app
