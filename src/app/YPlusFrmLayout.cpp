// Builds the main window's controls and lays them out: the designed sizes (pixels at 96 DPI) are
// the default arrangement; the file lists and the histogram take the room a larger window gives,
// and a window smaller than the controls need scrolls.
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "ui/WrapButton.h"
#include "app/FormControls.h"
#include "model/Palette.h"
#include "app/YPlusFrm.h"
#include "app/HistogramPanel.h"
#include "ui/AccessibleValue.h"
#include "ui/DirList.h"
#include "ui/DriveList.h"
#include "ui/ElidedLabel.h"
#include "ui/FileList.h"
#include "ui/PictureArea.h"
#include "ui/TextBox.h"
#include "ui/VbColor.h"

// The help picture is compiled into the program.
static void initResources() { Q_INIT_RESOURCE(korvane); }

namespace korvane::app {
namespace {

// The designed client size, used for the first resize. The monitoring panel's width and the widths
// of its path labels are measured from kClientWidth.
constexpr int kClientWidth = 1100;
constexpr int kClientHeight = 740;
// MonPic is placed at this y, so without the picture the panel's height is MonPic's top.
// placePanels relies on this.
constexpr int kMonitoringPanelHeight = 276;  // without the help picture

} // namespace

// Order matters here. Scroller and its page must exist before createHistogramPanel parents Frame1
// to the page. Frame1 must exist before the column adds it. The two overlay panels are made last,
// as children of the window rather than the page.
void YPlusFrm::createControls()
{
    setObjectName("yPlusFRM");
    resize(kClientWidth, kClientHeight);

    // Everything but the panels laid over the window lives on a page that scrolls when the
    // window is smaller than it.
    Scroller = new QScrollArea(this);
    Scroller->setObjectName("Scroller");
    Scroller->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the page follows the viewport, so a larger window gives the
    // stretched parts more room. Below the page's minimum size, the scroll bars appear instead.
    Scroller->setWidgetResizable(true);
    QWidget *page = new QWidget;
    page->setObjectName("Page");
    Scroller->setWidget(page);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Scroller);

    Label2 = label(page, "Label2", kFoundInProgramFolder, {});
    Label5 = label(page, "Label5",
                   "Click any ParaView generated y+ csv file to generate a Korvane for it.", {});
    File1 = new ui::FileList(page);
    File1->setObjectName("File1");
    // y+ csv files, and solver logs to follow.
    File1->setPattern("*.csv;log;log.*;*.log;slurm-*.out");
    File1->setAccessibleName("y+ csv files");
    File1->setMinimumSize(200, 60);
    Label5->setBuddy(File1);

    // A long name is shortened in its middle, keeping the time and patches at its end.
    FilenameLab[0] = new ui::ElidedLabel(Qt::ElideMiddle, page);
    FilenameLab[0]->setObjectName("FilenameLab_0");
    QFont bold = FilenameLab[0]->font();
    bold.setBold(true);
    FilenameLab[0]->setFont(bold);
    FilenameLab[0]->setMinimumWidth(360);
    ui::markValueLabel(FilenameLab[0]);
    FilenameLab[0]->setAccessibleName("Analysed file");
    // Each entry makes a caption and its value label through the pointers to the members. The
    // value's last argument is the caption without its colon: "Faces:" gives "Faces".
    const struct {
        QLabel **caption, **value;
        const char *captionName, *valueName, *text;
    } pairs[] = {
        {&Label3, &RowsT, "Label3", "RowsT", "Faces:"},
        {&Label1, &areaTotLab, "Label1", "areaTotLab", "Total Area:"},
        {&Label4, &ypAveLab, "Label4", "ypAveLab", "y+ area average:"},
        {&Label8, &ypCellAveLab, "Label8", "ypCellAveLab", "y+ cell average:"},
        {&Label6, &ypMaxLab, "Label6", "ypMaxLab", "y+ MAX:"},
        {&Label10, &ypMinLab, "Label10", "ypMinLab", "y+ MIN:"},
    };
    auto *summary = new QFormLayout;
    summary->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    summary->setVerticalSpacing(2);
    for (const auto &p : pairs) {
        *p.caption = label(page, p.captionName, p.text, {});
        (*p.caption)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*p.caption)->setMinimumWidth(140);
        *p.value = valueLabel(page, p.valueName, {}, QString(p.text).remove(':'));
        (*p.value)->setFixedSize(220, 22);
        (*p.caption)->setBuddy(*p.value);
        summary->addRow(*p.caption, *p.value);
    }

    Drive1 = new ui::DriveList(page);
    Drive1->setObjectName("Drive1");
    Drive1->setFixedWidth(200);
    Drive1->setAccessibleName("Drive");
    Dir1 = new ui::DirList(page);
    Dir1->setObjectName("Dir1");
    Dir1->setMinimumHeight(48);
    Dir1->setAccessibleName("Folder");

    ViewReadMe = button(page, "ViewReadMe", "View ReadMe", {});
    HowTo[0] = wrapButton(page, "HowTo_0", "How to create y+ csv file");
    HowTo[1] = wrapButton(page, "HowTo_1", "Video of how to create y+ csv file");
    SetDefaults = wrapButton(page, "SetDefaults", "Set POIs to POIs_defaults.txt");
    MeshLog = wrapButton(page, "MeshLog", "Analyze Layers in any Meshing Log");
    setColours(MeshLog, QColor(224, 224, 224), {});
    // Opens the monitoring panel; a button, so that the keyboard reaches it too.
    Monitoring = new ui::WrapButton("Monitor Incoming Plot Data", page, 2);
    Monitoring->setObjectName("Monitoring");
    Monitoring->setCursor(Qt::PointingHandCursor);
    setColours(Monitoring, ui::fromVbColor(ui::vbRgb(255, 0, 0)), {});

    CSVlookTimer = new QTimer(this);
    CSVlookTimer->setObjectName("CSVlookTimer");
    // One tick a second. The timer is not started here.
    CSVlookTimer->setInterval(1000);

    createHistogramPanel();

    // The browser on the left (its list takes the height), the summary on the right.
    auto *top = new QGridLayout;
    // Kept so that createCaseChooser can put the chooser in column 2, rows 2 to 3, beside the
    // summary.
    browserGrid_ = top;
    top->setSpacing(4);
    top->addWidget(Label2, 0, 0, 1, 2);
    top->addWidget(Label5, 1, 0, 1, 2);
    // The file list spans rows 2 and 3. Row 3 alone stretches, so the list and the summary block
    // take the extra height. Extra width is split 44 to 62: of 106 more pixels, 44 go to the
    // browser and 62 to the summary.
    top->addWidget(File1, 2, 0, 2, 1);
    top->addWidget(FilenameLab[0], 2, 1);
    top->addLayout(summary, 3, 1, Qt::AlignTop | Qt::AlignLeft);
    top->addWidget(Drive1, 4, 0, Qt::AlignLeft);
    top->setColumnStretch(0, 44);
    top->setColumnStretch(1, 62);
    top->setRowStretch(3, 1);
    auto *commands = new QHBoxLayout;
    commands->setSpacing(6);
    // Equal stretch, so the command buttons share the row's width evenly.
    for (QWidget *b : std::initializer_list<QWidget *>{ViewReadMe, HowTo[0], HowTo[1],
                                                        SetDefaults, MeshLog, Monitoring})
        commands->addWidget(b, 1);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(10, 4, 10, 4);
    column->setSpacing(4);
    // Extra height is split 3:2:4 between the browser grid, the folder list and the histogram, and
    // the command row gets none. With 90 more pixels that is 30, 20 and 40.
    column->addLayout(top, 3);
    column->addWidget(Dir1, 2);
    column->addLayout(commands);
    column->addWidget(Frame1, 4);

    createMonitoringPanel();
    createMeshLogPanel();
}

ui::WrapButton *YPlusFrm::wrapButton(QWidget *parent, const char *name, const char *text)
{
    auto *b = new ui::WrapButton(text, parent);
    b->setObjectName(name);
    return b;
}

// The panels laid over the window follow its size; so do the texts that run to its right edge.
void YPlusFrm::placePanels()
{
    // With the help picture shown, the panel reaches the picture's bottom: 276 + 300 = 576.
    // Otherwise it ends at the picture's top. The frame is never shorter than the window, so a 740
    // pixel window gives 740 either way.
    const int panel = ShowHelpimage->isChecked() ? MonPic->y() + MonPic->height() : MonPic->y();
    MonitoringFrame->setGeometry(0, 0, width(), std::max(panel, height()));
    // The path labels run to 10 pixels from the right edge but stay at least 120 wide. CaseLab at
    // x 766 in an 1100 wide window gets 324.
    for (QLabel *l : {DropFolderLab, CaseLab})
        l->resize(std::max(120, width() - l->x() - 10), l->height());
    // The mesh log panel always covers the whole window.
    MeshLogFrame->setGeometry(rect());
}

void YPlusFrm::createHistogramPanel()
{
    // The panel's controls are copied into the form's own members, so the rest of the form uses
    // pLab, pVal and the others directly. FilenameLab[1] is the panel's name label.
    Frame1 = new HistogramPanel(Scroller->widget());
    pLab = Frame1->pLab;
    pVal = Frame1->pVal;
    numClab = Frame1->numClab;
    perSlab = Frame1->perSlab;
    pb = Frame1->pb;
    pbt = Frame1->pbt;
    FilenameLab[1] = Frame1->FilenameLab;

    SavePicture = new QAction("Save picture...", this);
    SavePicture->setObjectName("SavePicture");
    // Window shortcuts, added to the window, work wherever the focus is inside it.
    SavePicture->setShortcut(QKeySequence::Save);
    SavePicture->setShortcutContext(Qt::WindowShortcut);
    addAction(SavePicture);
    CopyPicture = new QAction("Copy picture", this);
    CopyPicture->setObjectName("CopyPicture");
    CopyPicture->setShortcut(QKeySequence("Ctrl+Shift+C"));
    CopyPicture->setShortcutContext(Qt::WindowShortcut);
    addAction(CopyPicture);
    HistogramMenu = new QMenu(this);
    HistogramMenu->setObjectName("HistogramMenu");
    HistogramMenu->addAction(SavePicture);
    HistogramMenu->addAction(CopyPicture);
    // CustomContextMenu makes Frame1 emit customContextMenuRequested instead of showing a default
    // menu. HistogramMenu holds the two picture actions for that.
    Frame1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void YPlusFrm::createMonitoringPanel()
{
    // A child of the window, not of the scrolled page, so it lies over the page at fixed pixel
    // positions. It starts hidden.
    MonitoringFrame = new QGroupBox("2D data file monitoring parameters", this);
    MonitoringFrame->setObjectName("MonitoringFrame");
    MonitoringFrame->setAutoFillBackground(true);
    MonitoringFrame->setGeometry(0, 0, kClientWidth, kMonitoringPanelHeight);
    QWidget *f = MonitoringFrame;

    BeginMonitoring = button(f, "BeginMonitoring", "Begin Monitoring", {10, 24, 180, 30});
    setColours(BeginMonitoring, ui::fromVbColor(ui::vbRgb(255, 0, 0)), {});
    CloseMonFrame = button(f, "CloseMonFrame", "Close parameter frame", {196, 24, 180, 30});
    ApplyMONparms = button(f, "ApplyMONparms", "APPLY these changes", {382, 24, 180, 30});
    ApplyMONparms->hide();
    minWhileMon = new QCheckBox("Minimize While Monitoring", f);
    minWhileMon->setObjectName("minWhileMon");
    minWhileMon->setGeometry(574, 24, 220, 30);
    MonitorLabel1 = label(f, "MonitorLabel1", "Monitoring is ON", {10, 58, 180, 22});
    MonitorLabel1->setAlignment(Qt::AlignCenter);
    setColours(MonitorLabel1, ui::fromVbColor(ui::vbRgb(0, 255, 0)), {});
    MonitorLabel1->hide();

    Label9 = label(f, "Label9", "# of Iterations in moving average filter", {10, 86, 330, 22});
    MAitsTB = textBox(f, "MAitsTB", "50", {346, 86, 80, 22}, Label9);
    Label12 = label(f, "Label12", "# of Iterations for ORSI % calculations", {10, 112, 330, 22});
    PEitsTB = textBox(f, "PEitsTB", "500", {346, 112, 80, 22}, Label12);
    const char *rangeCaptions[5] = {"Smallest percentage range to isolate (%)",
                                    "Next largest range to isolate (%)",
                                    "Next largest range to isolate (%)",
                                    "Next largest range to isolate (%)",
                                    "Largest percentage range to isolate (%)"};
    const char *rangeTexts[5] = {"1", "2", "4", "8", "16"};
    for (int b = 0; b < 5; ++b) {
        // Rows at 142, 168, 194, 220 and 246. The last ends at 268, above the help picture at 276.
        const int y = 142 + 26 * b;
        Label11[b] = label(f, arrayName("Label11", b), rangeCaptions[b], {10, y, 330, 22});
        pTB[b] = textBox(f, arrayName("pTB", b), rangeTexts[b], {346, y, 80, 22}, Label11[b]);
        pTB[b]->setAccessibleName(QString("%1, band %2").arg(rangeCaptions[b]).arg(b));
        // Each range box shows its band's colour, with white or black text as whiteTextOnBand
        // decides. bandBoxes reads these colours back.
        pTB[b]->setBackColor(model::kBandPalette[static_cast<std::size_t>(b)]);
        setColours(pTB[b], {}, model::whiteTextOnBand(b) ? Qt::white : Qt::black);
    }
    // Where the folder watch looks for new csv files.
    DropFolder = button(f, "DropFolder", "Drop folder...", {446, 84, 120, 28});
    // At the designed width this is 516 pixels, ending 10 from the right edge. placePanels keeps
    // that margin when the window changes size.
    DropFolderLab = label(f, "DropFolderLab", QString(), {574, 86, kClientWidth - 584, 24});
    DropFolderLab->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    DropFolderLab->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui::markValueLabel(DropFolderLab);
    DropFolderLab->setAccessibleName("Drop folder");
    // An OpenFOAM case followed through its postProcessing files.
    WatchCase = button(f, "WatchCase", "Watch an OpenFOAM case...", {446, 112, 190, 28});
    StopCase = button(f, "StopCase", "Stop following", {642, 112, 116, 28});
    StopCase->setEnabled(false);
    CaseLab = label(f, "CaseLab", QString(), {766, 114, kClientWidth - 776, 24});
    CaseLab->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CaseLab->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui::markValueLabel(CaseLab);
    CaseLab->setAccessibleName("Followed OpenFOAM case");
    Larger10x = button(f, "Larger10x", "10x Larger", {446, 146, 120, 28});
    Smaller10x = button(f, "Smaller10x", "10x Smaller", {446, 178, 120, 28});
    ShowHelpimage = new QCheckBox("Show HELP image", f);
    ShowHelpimage->setObjectName("ShowHelpimage");
    ShowHelpimage->setGeometry(446, 214, 200, 24);

    Label13 = label(f, "Label13", "Begin averaging at Iteration #", {600, 142, 220, 22});
    BeginItTB = textBox(f, "BeginItTB", "200", {826, 142, 80, 22}, Label13);
    // Never shown: its back colour is the colour of band 5, a trend outside every range.
    pTB[5] = textBox(f, "pTB_5", "16", {826, 170, 80, 22}, nullptr);
    pTB[5]->setBackColor(model::kBandPalette[model::kOutsideBands]);
    for (QWidget *hidden : std::initializer_list<QWidget *>{Label13, BeginItTB, pTB[5]})
        hidden->hide();

    // Q_INIT_RESOURCE cannot be called inside a namespace, hence the helper above it. It must run
    // before the pixmap is loaded from the resource path.
    initResources();
    // Placed just below the parameter controls. placePanels measures the panel from this label's
    // top and height.
    MonPic = label(f, "MonPic", QString(), {10, kMonitoringPanelHeight, 760, 300});
    MonPic->setPixmap(QPixmap(":/korvane/MonParmsHelp.png"));
    MonPic->setScaledContents(true);
    MonPic->setAccessibleName("What the monitoring parameters mean");
    MonitoringFrame->hide();
    MonitoringFrame->installEventFilter(this);
}

void YPlusFrm::createMeshLogPanel()
{
    MeshLogFrame = new QWidget(this);
    MeshLogFrame->setObjectName("MeshLogFrame");
    MeshLogFrame->setAutoFillBackground(true);
    MeshLogFrame->installEventFilter(this);
    QWidget *f = MeshLogFrame;
    // The paste button takes three parts of the row's width and the close button one, aligned to
    // the top.
    auto *paste = new ui::WrapButton(
        "Paste Windows Clipboard and analyze the Meshing Log layer table found in it (from "
        "'patch' to 'Finalising parallel run' or 'End')",
        f);
    paste->setObjectName("PasteClipboard_3");
    PasteClipboard = paste;
    CloseMeshLog = button(f, "CloseMeshLog_0", "Close this Mesh Log window", {});
    CloseMeshLog->setMinimumHeight(36);
    Label14 = label(f, "Label14",
                    "This feature only works when the log table has faces where ALL of them are "
                    "being layered to the SAME number of layers...",
                    {});
    Label14->setWordWrap(true);
    MeshLogLab = new QPlainTextEdit(f);
    MeshLogLab->setObjectName("MeshLogLab");
    MeshLogLab->setReadOnly(true);
    MeshLogLab->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both scroll bars, always: the log's long lines are read by scrolling, never lost at the edge.
    MeshLogLab->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeshLogLab->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-width font and no wrapping keep the layer table's columns lined up.
    MeshLogLab->setFont(QFont("DejaVu Sans Mono", 9));
    MeshLogLab->setAccessibleName("Mesh log analysis");

    auto *row = new QHBoxLayout;
    row->addWidget(PasteClipboard, 3);
    row->addWidget(CloseMeshLog, 1, Qt::AlignTop);
    auto *column = new QVBoxLayout(f);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(row);
    column->addWidget(Label14);
    column->addWidget(MeshLogLab, 1);
    MeshLogFrame->hide();
}

} // namespace korvane::app
