// One chooser for every data set of the session: the csv files of the drop folder and the data
// sets of a followed case side by side, neither replacing what the user looks at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/YPlusFrm.h"
#include "session/FolderWatch.h"
#include "common/Locale.h"
#include "results/RForm.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/RichTextBox.h"
#include "ui/TextBox.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// A program folder with monitoring on and a case whose coefficient file grows by hand.
struct Session {
    test::TempDir home, caseDir;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> w;
    fs::path coeffs = caseDir.path() / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    int rows = 0;

    Session()
    {
        fs::create_directory(home.path() / "OldCSVs");
        platform = std::make_unique<test::ScriptedPlatform>(home.str());
        w = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        w->CSVlookTimer->stop();
        w->show();
        w->minWhileMon->setChecked(false);
        // The quiet period has tests of its own; here a dropped file settles on its second tick.
        w->folderWatch().setQuietPeriod({});
        w->MAitsTB->setText("5");
        w->PEitsTB->setText("10");
        fs::create_directories(coeffs.parent_path());
        std::ofstream(coeffs) << "# Force coefficients\n# Time\tCd\tCl\tCm\tCs\n";
        grow(40);
    }
    void grow(int more)
    {
        std::ofstream out(coeffs, std::ios::app);
        for (int i = rows + 1; i <= rows + more; ++i)
            out << i << '\t' << 0.5 + 1.0 / i << '\t' << 0.1 * (i % 3) << '\t' << 0.2 + 0.01 * (i % 5)
                << '\t' << 1.0 / (i + 1) << '\n';
        rows += more;
    }
    void dropResiduals()
    {
        if (!w->monitoring())
            w->BeginMonitoring_Click();
        fs::copy_file(fs::path(KORVANE_TEST_DATA) / "monitor" / "resid.csv",
                      home.path() / "resid.csv");
        for (int i = 0; i < 3 && fs::exists(home.path() / "resid.csv"); ++i)
            w->CSVlookTimer_Timer();
    }
    results::RForm &r() { return w->results(); }
    std::string shownFile() { return r().rTB->text().toStdString(); }
    std::vector<std::string> entries()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < r().DataSetBox->count(); ++i)
            texts.push_back(r().DataSetBox->itemText(i).toStdString());
        return texts;
    }
    std::string selected() { return r().DataSetBox->currentText().toStdString(); }
    void choose(const std::string &text)
    {
        const int index = r().DataSetBox->findText(QString::fromStdString(text));
        ASSERT_GE(index, 0) << text;
        emit r().DataSetBox->activated(index);
    }
};

const char *kCase = "forceCoeffs/coefficient.dat";

} // namespace

TEST(DataSetChooser, ACsvFileAndACaseShareTheChooserAndNeitherReplacesTheShownOne)
{
    ScopedSeparators us(".", ",");
    Session s;
    ASSERT_TRUE(s.w->followCase(s.caseDir.str()));
    EXPECT_TRUE(s.w->StopCase->isEnabled());
    EXPECT_NE(s.shownFile().find("forceCoeffs/coefficient.dat"), std::string::npos);
    // One data set alone: nothing to choose between.
    EXPECT_TRUE(s.r().DataSetBox->isHidden());

    // A dropped csv file is shown, and both are in the chooser with the csv file selected.
    s.dropResiduals();
    ASSERT_TRUE(s.dialogs.messages.empty()) << s.dialogs.messages.front();
    EXPECT_NE(s.shownFile().find("'resid'"), std::string::npos);
    EXPECT_FALSE(s.r().DataSetBox->isHidden());
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"resid.csv", kCase}));
    EXPECT_EQ(s.selected(), "resid.csv");

    // The case grows: its entry is refreshed, the shown csv file stays.
    s.grow(10);
    s.w->CSVlookTimer_Timer();
    EXPECT_NE(s.shownFile().find("'resid'"), std::string::npos);
    EXPECT_EQ(s.selected(), "resid.csv");

    // Back to the case (with the rows it has now), then back to the csv file, whose file is
    // gone from the drop folder: its values were kept.
    s.choose(kCase);
    EXPECT_NE(s.shownFile().find("containing 50 iterations."), std::string::npos);
    EXPECT_EQ(s.selected(), kCase);
    EXPECT_FALSE(fs::exists(s.home.path() / "resid.csv"));
    s.choose("resid.csv");
    EXPECT_NE(s.shownFile().find("'resid'"), std::string::npos);
    EXPECT_EQ(s.selected(), "resid.csv");
    EXPECT_TRUE(s.dialogs.messages.empty());
}

TEST(DataSetChooser, StopFollowingKeepsTheShownDataSetAndEndsTheRefreshes)
{
    ScopedSeparators us(".", ",");
    Session s;
    s.dropResiduals();
    ASSERT_TRUE(s.w->followCase(s.caseDir.str()));
    // The csv file shown first stays shown: the case does not take over.
    EXPECT_NE(s.shownFile().find("'resid'"), std::string::npos);
    s.choose(kCase);
    ASSERT_NE(s.shownFile().find("containing 40 iterations."), std::string::npos);

    s.w->StopCase->click();
    EXPECT_TRUE(s.w->CaseLab->text().isEmpty());
    EXPECT_FALSE(s.w->StopCase->isEnabled());
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"resid.csv", kCase}));
    EXPECT_EQ(s.selected(), kCase);
    s.grow(10);
    s.w->CSVlookTimer_Timer();
    EXPECT_NE(s.shownFile().find("containing 40 iterations."), std::string::npos);
}

TEST(DataSetChooser, ARefreshKeepsTheTextsScrollAndANewDataSetShowsFromItsFirstLine)
{
    ScopedSeparators us(".", ",");
    Session s;
    s.dropResiduals();
    ASSERT_TRUE(s.w->followCase(s.caseDir.str()));
    s.choose(kCase);
    results::RForm &r = s.r();
    QScrollBar *down = r.rTB->verticalScrollBar();
    EXPECT_EQ(down->value(), 0);   // from its first line, the header included
    r.dSplitTop = 0;   // the text as short as it gets, so that it scrolls
    r.resizeResults();
    ASSERT_GT(down->maximum(), 1);
    down->setValue(1);
    s.grow(10);
    s.w->CSVlookTimer_Timer();
    ASSERT_NE(s.shownFile().find("containing 50 iterations."), std::string::npos);
    EXPECT_EQ(down->value(), 1);
    down->setValue(0);
    s.grow(10);
    s.w->CSVlookTimer_Timer();
    EXPECT_EQ(down->value(), 0);
}
