#pragma once
// The y+ histogram panel: the band table (counts and surface shares of the seven bands and their
// totals), the six POI boxes, the band bars, the POI axis strip under them and the analysed
// file's name. The main window shows it; korvane-cli makes one without a window to draw the
// same picture.
#include <QGroupBox>
#include <QImage>
#include <QSize>
#include <array>
#include <optional>
#include <string>

#include "yplus/YPlusTexts.h"

class QLabel;

namespace korvane::ui {
class PictureArea;
class TextBox;
} // namespace korvane::ui

namespace korvane::app {

class HistogramPanel : public QGroupBox {
    Q_OBJECT
public:
    // The panel as the main window places it.
    static constexpr QSize kDesignedSize{1080, 298};
    // The smallest picture: the band table and the bars' texts still fit.
    static constexpr QSize kMinimumPictureSize{800, 298};

    // Titled with the number separators in use, as the program shows them.
    explicit HistogramPanel(QWidget *parent = nullptr);

    // What a finished run shows.
    struct Run {
        std::string fileName;
        yplus::YPlusLabels labels;  // the band table's texts
        std::array<float, 7> bandFrac{};
        std::array<float, 7> bandAvg{};
        std::array<std::string, 6> poiTexts;  // as typed, under the bars and in the POI boxes
    };
    // Fills the band table, the POI boxes (where they differ), the bars, the axis and the name.
    void showRun(const Run &run);
    bool hasRun() const { return shown_.has_value(); }

    // The panel as shown (title, band table, POI boxes, bars, axis and file name) at its own size,
    // or at `size`, where the bars, the axis strip and the file name take the room the band table
    // leaves. No text cursor or focus frame is drawn. The empty image for a size below
    // kMinimumPictureSize.
    QImage picture(QSize size = {}) const;

    // Controls, named as the program's documentation names them.
    std::array<QLabel *, 9> pLab{};
    std::array<ui::TextBox *, 6> pVal{};
    std::array<QLabel *, 8> numClab{}, perSlab{};
    ui::PictureArea *pb = nullptr, *pbt = nullptr;
    QLabel *FilenameLab = nullptr;

protected:
    // The bars, the axis and the name take the room a larger panel has, drawn again for it.
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the bars, the axis and the file name for a panel of that size.
    void placePictures(QSize size);

    std::optional<Run> shown_;
};

} // namespace korvane::app
