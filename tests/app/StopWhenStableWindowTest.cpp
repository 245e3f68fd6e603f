// The results window's "Stop the run when stable..." on a followed case the test writes: the
// columns and range chosen in its dialog, the rule shown until it fires, the decision and the
// outcome in the results text, cancelling, and a case that cannot be stopped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <fstream>
#include <functional>

#include "app/YPlusFrm.h"
#include "results/RForm.h"
#include "results/StopControl.h"
#include "results/StopRuleDialog.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/RichTextBox.h"
#include "ui/TextBox.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

const std::string kControlDict = "application simpleFoam;\nstopAt endTime;\nrunTimeModifiable true;\n";

void write(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct FollowedCase {
    test::TempDir folder;
    fs::path caseDir = folder.path() / "case";
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> w;

    // Cd and Cl steady from row 1 (Cl moving by `clStep` at row 25), a residual, and the solver
    // log `log` when one is given.
    explicit FollowedCase(double clStep = 0, const std::string &controlDict = kControlDict,
                          const std::string &log = {})
    {
        if (!log.empty())
            write(caseDir / "log.simpleFoam", log);
        write(caseDir / "system" / "controlDict", controlDict);
        // written well before the run, so that the solver would notice its change
        fs::last_write_time(caseDir / "system" / "controlDict",
                            fs::file_time_type::clock::now() - std::chrono::minutes(1));
        std::string coeffs = "# Time Cd Cl\n", residuals = "# Time p\n";
        for (int r = 1; r <= 30; ++r) {
            coeffs += std::to_string(r) + " 0.5 " + std::to_string(r < 25 ? 1.2 : 1.2 + clStep) + "\n";
            residuals += std::to_string(r) + " " + std::to_string(1.0 / r) + "\n";
        }
        write(caseDir / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat", coeffs);
        write(caseDir / "postProcessing" / "residuals" / "0" / "residuals.dat", residuals);

        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        w = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        w->show();
        w->MAitsTB->setText("2");
        w->PEitsTB->setText("10");
        EXPECT_TRUE(w->followCase(caseDir.string()));
    }
    results::StopControl &control() { return w->results().stopControl(); }
    QString text() { return w->results().rTB->text(); }

    // Clicks the control's button; `answer` fills in the dialog, which is then accepted.
    void chooseRule(const std::function<void(results::StopRuleDialog &)> &answer)
    {
        bool seen = false;
        w->runStopDialog = [&](results::StopRuleDialog &d) {
            seen = true;
            answer(d);
            return true;
        };
        control().StopWhenStable->click();
        EXPECT_TRUE(seen);
    }
};

// A simpleFoam log of 30 steps whose p initial residual falls by a decade every 5 steps.
std::string solverLog()
{
    std::string log = "Exec   : simpleFoam\nStarting time loop\n\n";
    for (int r = 1; r <= 30; ++r) {
        const double p = std::pow(10.0, -r / 5.0);
        log += "Time = " + std::to_string(r) + "\n\n"
               "smoothSolver:  Solving for Ux, Initial residual = 0.001, Final residual = 1e-05, No Iterations 2\n"
               "GAMG:  Solving for p, Initial residual = " + std::to_string(p) + ", Final residual = " +
               std::to_string(p / 100) + ", No Iterations 5\n"
               "ExecutionTime = " + std::to_string(r) + " s  ClockTime = " + std::to_string(r) + " s\n\n";
    }
    return log;
}

std::vector<std::string> ticked(const results::StopRuleDialog &d)
{
    std::vector<std::string> items;
    for (int i = 0; i < d.Columns->count(); ++i)
        if (d.Columns->item(i)->checkState() == Qt::Checked)
            items.push_back(d.Columns->item(i)->text().toStdString());
    return items;
}

} // namespace

TEST(StopWhenStableWindow, ChosenRuleIsShownThenFiresAndTheOutcomeFollowsTheTable)
{
    FollowedCase c;
    ASSERT_TRUE(c.control().isVisible());
    EXPECT_TRUE(c.control().StopWhenStable->isVisible());
    EXPECT_EQ(c.control().StopWhenStable->text(), "Stop the run when stable...");

    c.chooseRule([](results::StopRuleDialog &d) {
        // The shown data set first, its Cd and Cl ticked; the smallest range.
        EXPECT_EQ(d.Columns->item(0)->text(), "forceCoeffs/coefficient.dat: Cd");
        EXPECT_EQ(ticked(d), (std::vector<std::string>{"forceCoeffs/coefficient.dat: Cd",
                                                       "forceCoeffs/coefficient.dat: Cl"}));
        EXPECT_EQ(d.Range->currentText(), "1%");
        EXPECT_EQ(d.Range->count(), 5);
    });
    EXPECT_TRUE(c.control().CancelStop->isVisible());
    EXPECT_EQ(c.control().StopRuleLab->text(), "Stops the run when Cd, Cl within 1% over 10 iterations");
    EXPECT_TRUE(c.text().endsWith("\r\nStops the run when Cd, Cl within 1% over 10 iterations.\r\n")) << c.text().toStdString();

    // The rule holds, but no row came since it was set: a case that is not seen running waits.
    c.w->CSVlookTimer_Timer();
    EXPECT_NE(c.text().indexOf("Cd, Cl within 1% over 10 iterations holds at iteration 30; the stop is requested "
                               "once the run writes a new row"),
              -1)
        << c.text().toStdString();
    EXPECT_EQ(test::readFile(c.caseDir / "system" / "controlDict"), kControlDict);
    write(c.caseDir / "log.simpleFoam", "Time = 31\n\n");
    std::ofstream(c.caseDir / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat", std::ios::app)
        << "31 0.5 1.2\n";
    c.w->CSVlookTimer_Timer();   // the run writes: the stop is requested
    EXPECT_EQ(c.control().StopRuleLab->text(), "Stop requested; waiting for the solver to stop");
    EXPECT_NE(c.text().indexOf("\r\nStop requested at iteration 31 (Cd, Cl within 1% over 10 iterations): "
                               "system/controlDict says stopAt writeNow"),
              -1)
        << c.text().toStdString();
    EXPECT_EQ(test::readFile(c.caseDir / "system" / "controlDict"),
              "application simpleFoam;\nstopAt writeNow;\nrunTimeModifiable true;\n");
#ifdef KORVANE_SHOTS
    QDir().mkpath(KORVANE_SHOTS);
    EXPECT_TRUE(c.w->results().grab().save(QString(KORVANE_SHOTS) + "/stop_requested.png"));
#endif

    std::ofstream(c.caseDir / "log.simpleFoam", std::ios::app)
        << "    Re-reading object controlDict from file \"system/controlDict\"\nTime = 32\n\nEnd\n";
    c.w->CSVlookTimer_Timer();
    EXPECT_TRUE(c.control().StopWhenStable->isVisible());
    EXPECT_FALSE(c.control().CancelStop->isVisible());
    EXPECT_TRUE(c.text().endsWith("Stop requested at iteration 31 (Cd, Cl within 1% over 10 iterations); "
                                  "the solver stopped at iteration 31.\r\nEvidence: log.simpleFoam ends "
                                  "with \"End\".\r\n"))
        << c.text().toStdString();
    EXPECT_TRUE(c.dialogs.messages.empty());
}

TEST(StopWhenStableWindow, CancelledRuleNeverActs)
{
    FollowedCase c(0.5);   // Cl moved by 40 % within the window: not stable
    c.chooseRule([](results::StopRuleDialog &d) { d.Range->setCurrentIndex(2); });
    c.w->CSVlookTimer_Timer();
    EXPECT_EQ(c.control().StopRuleLab->text().toStdString(), "Stops the run when Cd, Cl within 3.2% over 10 iterations");
    EXPECT_NE(c.control().StopRuleLab->toolTip().indexOf("Cl: 29% (not within 3.2%)"), -1)
        << c.control().StopRuleLab->toolTip().toStdString();
    c.control().CancelStop->click();
    EXPECT_TRUE(c.control().StopWhenStable->isVisible());
    EXPECT_FALSE(c.control().CancelStop->isVisible());
    EXPECT_TRUE(c.text().endsWith("\r\nStop cancelled: Cd, Cl within 3.2% over 10 iterations.\r\n"))
        << c.text().toStdString();
    c.w->CSVlookTimer_Timer();
    EXPECT_EQ(test::readFile(c.caseDir / "system" / "controlDict"), kControlDict);
}

TEST(StopWhenStableWindow, ACaseThatCannotBeStoppedIsRefusedWithItsReason)
{
    FollowedCase c(0, "stopAt endTime;\n#include \"more\"\nrunTimeModifiable true;\n");
    c.chooseRule([](results::StopRuleDialog &) {});
    ASSERT_EQ(c.dialogs.messages.size(), 1u);
    EXPECT_EQ(c.dialogs.messages[0].rfind("Korvane cannot stop this run: system/controlDict includes "
                                          "another file (#include \"more\" on line 2)", 0), 0u)
        << c.dialogs.messages[0];
    EXPECT_TRUE(c.control().StopWhenStable->isVisible());
    EXPECT_FALSE(c.control().CancelStop->isVisible());
}

TEST(StopWhenStableWindow, ControlSitsBesideTheChooserAndLeavesWithTheCase)
{
    FollowedCase c(0.5);   // not stable: the rule stays armed
    results::RForm &r = c.w->results();
    ASSERT_TRUE(r.DataSetTools->isVisible());
    EXPECT_EQ(c.control().parentWidget(), r.DataSetTools);
    ASSERT_TRUE(r.DataSetBox->isVisible());   // two data sets: a choice
    EXPECT_LE(r.DataSetBox->geometry().right(), r.DataSetTools->geometry().left());
    EXPECT_LE(r.DataSetTools->geometry().right(), r.width());
    EXPECT_GE(r.DataSetTools->width(), c.control().StopWhenStable->sizeHint().width());

    c.chooseRule([](results::StopRuleDialog &) {});
    ASSERT_TRUE(c.control().CancelStop->isVisible());
    EXPECT_LE(r.DataSetTools->geometry().right(), r.width());

    // Following stops: the control goes, the armed rule with it, and the case is left alone.
    c.w->StopCase_Click();
    EXPECT_FALSE(r.DataSetTools->isVisible());
    EXPECT_EQ(c.text().indexOf("Stops the run when"), -1) << c.text().toStdString();
    c.w->CSVlookTimer_Timer();
    EXPECT_EQ(test::readFile(c.caseDir / "system" / "controlDict"), kControlDict);
    EXPECT_TRUE(c.dialogs.messages.empty());

    // Following the case again offers the stop afresh.
    ASSERT_TRUE(c.w->followCase(c.caseDir.string()));
    c.w->CSVlookTimer_Timer();
    EXPECT_TRUE(r.DataSetTools->isVisible());
    EXPECT_TRUE(c.control().StopWhenStable->isVisible());
    EXPECT_FALSE(c.control().CancelStop->isVisible());
}

TEST(StopWhenStableWindow, AColumnBelowAValueJoinsTheStableOnesInOneRule)
{
    FollowedCase c(0, kControlDict, solverLog());
    const std::string residuals = "log.simpleFoam: residuals";
    // p_initial at the log's last whole step (29): 10^-5.8, written as 0.000002
    c.chooseRule([&](results::StopRuleDialog &d) {
        ASSERT_TRUE(d.setBelow(residuals, "p_initial", "1e-5x"));
        d.accept();   // OK with a value that is no number: said in the dialog, which stays open
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.Problem->isHidden());
        EXPECT_EQ(d.Problem->text().toStdString(), "'1e-5x' below log.simpleFoam: residuals: p_initial is no "
                                                   "number (write it with a point: 1e-5, 0.001).");
#ifdef KORVANE_SHOTS
        QDir().mkpath(KORVANE_SHOTS);
        EXPECT_TRUE(d.grab().save(QString(KORVANE_SHOTS) + "/stop_rule_dialog_below.png"));
#endif
        ASSERT_TRUE(d.setBelow(residuals, "p_initial", " 1e-7 "));
        EXPECT_FALSE(d.setBelow(residuals, "nothing", "1"));
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    ASSERT_TRUE(c.control().CancelStop->isVisible());
    EXPECT_EQ(c.control().StopRuleLab->text().toStdString(),
              "Stops the run when Cd, Cl within 1% over 10 iterations and p_initial below 1e-07");
    c.w->CSVlookTimer_Timer();
    EXPECT_EQ(c.control().StopRuleLab->toolTip().toStdString(),
              "Stops the run when Cd, Cl within 1% over 10 iterations and p_initial below 1e-07:\n"
              "Cd: 0.% (within 1%)\nCl: 0.% (within 1%)\n"
              "p_initial: 2e-06 (not below 1e-07)");
    EXPECT_EQ(test::readFile(c.caseDir / "system" / "controlDict"), kControlDict);

    // A value the residual is below: the rule holds (and waits for the run to write).
    c.control().CancelStop->click();
    c.chooseRule([&](results::StopRuleDialog &d) { d.setBelow(residuals, "p_initial", "1e-5"); });
    c.w->CSVlookTimer_Timer();
    EXPECT_NE(c.text().indexOf("Cd, Cl within 1% over 10 iterations and p_initial below 1e-05 holds at "
                               "iteration 30; the stop is requested once the run writes a new row"),
              -1)
        << c.text().toStdString();
    EXPECT_TRUE(c.dialogs.messages.empty());
}
