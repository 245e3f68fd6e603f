// Builds the main window's controls at their designed places (pixels at 96 DPI; the window is
// not resizable, as designed).
#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/ClickLabel.h"
#include "app/FormControls.h"
#include "monitor/Palette.h"
#include "app/YPlusFrm.h"
#include "app/HistogramPanel.h"
#include "ui/AccessibleValue.h"
#include "ui/DirList.h"
#include "ui/DriveList.h"
#include "ui/FileList.h"
#include "ui/PictureArea.h"
#include "ui/TextBox.h"
#include "ui/VbColor.h"

// The help picture is compiled into the program.
static void initResources() { Q_INIT_RESOURCE(korvane); }

namespace korvane::app {
namespace {

constexpr int kClientWidth = 1100;
constexpr int kClientHeight = 740;

} // namespace

void YPlusFrm::createControls()
{
    setObjectName("yPlusFRM");
    setFixedSize(kClientWidth, kClientHeight);

    Label2 = label(this, "Label2",
                   "These csv files were found in the directory where this program resides.",
                   {10, 6, 600, 18});
    Label5 = label(this, "Label5",
                   "Click any ParaView generated y+ csv file to generate a Korvane for it.",
                   {10, 24, 600, 18});
    File1 = new ui::FileList(this);
    File1->setObjectName("File1");
    File1->setPattern("*.csv");
    File1->setGeometry(10, 46, 440, 188);
    File1->setAccessibleName("y+ csv files");
    Label5->setBuddy(File1);

    FilenameLab[0] = label(this, "FilenameLab_0", QString(), {470, 46, 620, 22});
    QFont bold = FilenameLab[0]->font();
    bold.setBold(true);
    FilenameLab[0]->setFont(bold);
    ui::markValueLabel(FilenameLab[0]);
    FilenameLab[0]->setAccessibleName("Analysed file");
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
    int y = 74;
    for (const auto &p : pairs) {
        *p.caption = label(this, p.captionName, p.text, {470, y, 140, 24});
        (*p.caption)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *p.value = valueLabel(this, p.valueName, {616, y, 220, 24},
                              QString(p.text).remove(':'));
        (*p.caption)->setBuddy(*p.value);
        y += 26;
    }

    Drive1 = new ui::DriveList(this);
    Drive1->setObjectName("Drive1");
    Drive1->setGeometry(10, 240, 200, 26);
    Drive1->setAccessibleName("Drive");
    Dir1 = new ui::DirList(this);
    Dir1->setObjectName("Dir1");
    Dir1->setGeometry(10, 270, kClientWidth - 20, 120);
    Dir1->setAccessibleName("Folder");

    ViewReadMe = button(this, "ViewReadMe", "View ReadMe", {10, 396, 110, 34});
    HowTo[0] = button(this, "HowTo_0", "How to create y+ csv file", {126, 396, 180, 34});
    HowTo[1] = button(this, "HowTo_1", "Video of how to create y+ csv file", {312, 396, 220, 34});
    SetDefaults = button(this, "SetDefaults", "Set POIs to POIs_defaults.txt", {538, 396, 200, 34});
    MeshLog = button(this, "MeshLog", "Analyze Layers in any Meshing Log", {744, 396, 220, 34});
    setColours(MeshLog, QColor(224, 224, 224), {});
    Monitoring = new ClickLabel("Monitor Incoming Plot Data", this);
    Monitoring->setObjectName("Monitoring");
    Monitoring->setGeometry(970, 396, 120, 34);
    Monitoring->setWordWrap(true);
    Monitoring->setAlignment(Qt::AlignCenter);
    Monitoring->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Monitoring->setCursor(Qt::PointingHandCursor);
    Monitoring->setAccessibleName("Monitor Incoming Plot Data");
    setColours(Monitoring, ui::fromVbColor(ui::vbRgb(255, 0, 0)), {});

    CSVlookTimer = new QTimer(this);
    CSVlookTimer->setObjectName("CSVlookTimer");
    CSVlookTimer->setInterval(1000);

    createHistogramPanel();
    createMonitoringPanel();
    createMeshLogPanel();
}

void YPlusFrm::createHistogramPanel()
{
    Frame1 = new HistogramPanel(this);
    Frame1->move(10, 436);
    pLab = Frame1->pLab;
    pVal = Frame1->pVal;
    numClab = Frame1->numClab;
    perSlab = Frame1->perSlab;
    pb = Frame1->pb;
    pbt = Frame1->pbt;
    FilenameLab[1] = Frame1->FilenameLab;

    SavePicture = new QAction("Save picture...", this);
    SavePicture->setObjectName("SavePicture");
    SavePicture->setShortcut(QKeySequence::Save);
    SavePicture->setShortcutContext(Qt::WindowShortcut);
    addAction(SavePicture);
    CopyPicture = new QAction("Copy picture", this);
    CopyPicture->setObjectName("CopyPicture");
    HistogramMenu = new QMenu(this);
    HistogramMenu->setObjectName("HistogramMenu");
    HistogramMenu->addAction(SavePicture);
    HistogramMenu->addAction(CopyPicture);
    Frame1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void YPlusFrm::createMonitoringPanel()
{
    MonitoringFrame = new QGroupBox("2D data file monitoring parameters", this);
    MonitoringFrame->setObjectName("MonitoringFrame");
    MonitoringFrame->setAutoFillBackground(true);
    MonitoringFrame->setGeometry(0, 0, kClientWidth, 276);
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
        const int y = 142 + 26 * b;
        Label11[b] = label(f, arrayName("Label11", b), rangeCaptions[b], {10, y, 330, 22});
        pTB[b] = textBox(f, arrayName("pTB", b), rangeTexts[b], {346, y, 80, 22}, Label11[b]);
        pTB[b]->setAccessibleName(QString("%1, band %2").arg(rangeCaptions[b]).arg(b));
        pTB[b]->setBackColor(monitor::kBandPalette[static_cast<std::size_t>(b)]);
        setColours(pTB[b], {}, monitor::whiteTextOnBand(b) ? Qt::white : Qt::black);
    }
    // Where the folder watch looks for new csv files.
    DropFolder = button(f, "DropFolder", "Drop folder...", {446, 84, 120, 28});
    DropFolderLab = label(f, "DropFolderLab", QString(), {574, 86, kClientWidth - 584, 24});
    DropFolderLab->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    DropFolderLab->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui::markValueLabel(DropFolderLab);
    DropFolderLab->setAccessibleName("Drop folder");
    // An OpenFOAM case followed through its postProcessing files.
    WatchCase = button(f, "WatchCase", "Watch an OpenFOAM case...", {446, 112, 190, 28});
    CaseLab = label(f, "CaseLab", QString(), {644, 114, kClientWidth - 654, 24});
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
    pTB[5]->setBackColor(monitor::kBandPalette[monitor::kOutsideBands]);
    for (QWidget *hidden : std::initializer_list<QWidget *>{Label13, BeginItTB, pTB[5]})
        hidden->hide();

    initResources();
    MonPic = label(f, "MonPic", QString(), {10, 276, 760, 300});
    MonPic->setPixmap(QPixmap(":/korvane/MonParmsHelp.png"));
    MonPic->setScaledContents(true);
    MonPic->setAccessibleName("What the monitoring parameters mean");
    MonitoringFrame->hide();
}

void YPlusFrm::createMeshLogPanel()
{
    MeshLogFrame = new QWidget(this);
    MeshLogFrame->setObjectName("MeshLogFrame");
    MeshLogFrame->setAutoFillBackground(true);
    QWidget *f = MeshLogFrame;
    PasteClipboard = button(f, "PasteClipboard_3",
                            "Paste Windows Clipboard and analyze the Meshing Log layer table found "
                            "in it (from 'patch' to 'Finalising parallel run' or 'End')",
                            {10, 10, 800, 36});
    CloseMeshLog = button(f, "CloseMeshLog_0", "Close this Mesh Log window", {820, 10, 260, 36});
    Label14 = label(f, "Label14",
                    "This feature only works when the log table has faces where ALL of them are "
                    "being layered to the SAME number of layers...",
                    {10, 52, 1070, 20});
    MeshLogLab = new QPlainTextEdit(f);
    MeshLogLab->setObjectName("MeshLogLab");
    MeshLogLab->setReadOnly(true);
    MeshLogLab->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both scroll bars, always: the log's long lines are read by scrolling, never lost at the edge.
    MeshLogLab->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeshLogLab->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeshLogLab->setFont(QFont("DejaVu Sans Mono", 9));
    MeshLogLab->setGeometry(10, 78, 400, 200);
    MeshLogLab->setAccessibleName("Mesh log analysis");
    MeshLogFrame->hide();
}

} // namespace korvane::app
