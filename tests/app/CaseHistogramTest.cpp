#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <memory>

#include "app/CaseChooser.h"
#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/SlabCase.h"
#include "support/TempDir.h"
#include "ui/DirList.h"
#include "ui/FileList.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

struct CaseWindow {
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> window;

    void start()
    {
        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        window = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        window->show();
        window->Dir1->setPath(QString::fromStdString(folder.str()));
    }
    QTreeWidgetItem *entry(const std::string &name) const
    {
        for (QTreeWidgetItemIterator it(window->Dir1); *it; ++it)
            if ((*it)->text(0).toStdString() == name)
                return *it;
        return nullptr;
    }
};

} // namespace

TEST(CaseHistogram, TheBrowserMarksCasesAndAClickShowsTheLatestTime)
{
    ScopedSeparators us(".", ",");
    CaseWindow f;
    test::SlabCase slab;
    slab.time = "50";
    slab.yPlus = [](const std::string &, int64_t) { return 3.0; };
    slab.write(f.folder.path() / "slab");
    slab.time = "100";
    slab.yPlus = [](const std::string &, int64_t i) { return 0.5 + static_cast<double>(i); };
    slab.write(f.folder.path() / "slab");
    fs::create_directories(f.folder.path() / "plain");
    f.folder.write("slab.csv", slab.csv());
    f.start();

    auto &w = *f.window;
    ASSERT_NE(f.entry("slab"), nullptr);
    EXPECT_FALSE(f.entry("slab")->toolTip(0).isEmpty());
    EXPECT_TRUE(f.entry("plain")->toolTip(0).isEmpty());
    EXPECT_FALSE(w.CaseFra->isVisible());

    // The csv of the same faces first: the case must show the same figures.
    w.File1->refresh();
    w.File1->setFileName("slab.csv");
    w.File1_Click();
    ASSERT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
    const QString csvLabels[] = {w.RowsT->text(), w.areaTotLab->text(), w.ypAveLab->text(),
                                 w.ypCellAveLab->text(), w.ypMaxLab->text(), w.ypMinLab->text()};

    emit w.Dir1->entryClicked(QString::fromStdString((f.folder.path() / "slab").string()));
    ASSERT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
    EXPECT_EQ(w.FilenameLab[0]->text(), "slab time 100 (bottom sides)");
    const QString caseLabels[] = {w.RowsT->text(), w.areaTotLab->text(), w.ypAveLab->text(),
                                  w.ypCellAveLab->text(), w.ypMaxLab->text(), w.ypMinLab->text()};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(caseLabels[i], csvLabels[i]) << i;
    EXPECT_TRUE(w.CaseFra->isVisible());
    EXPECT_EQ(w.CaseFra->CaseTime->count(), 2);
    EXPECT_EQ(w.CaseFra->CaseTime->currentText(), "100");
    EXPECT_TRUE(fs::exists(f.folder.path() / ("slab_100_yPlusAve_" + w.ypAveLab->text().toStdString() + ".txt")));

    QDir().mkpath(KORVANE_SHOTS);
    w.grab().save(QString(KORVANE_SHOTS) + "/main-window-case.png");

    // Another time, then one patch.
    w.CaseFra->CaseTime->setCurrentText("50");
    emit w.CaseFra->CaseTime->activated(w.CaseFra->CaseTime->currentIndex());
    EXPECT_EQ(w.ypMaxLab->text(), "3.000");
    EXPECT_EQ(w.FilenameLab[0]->text(), "slab time 50 (bottom sides)");
    w.CaseFra->CasePatch->setCurrentText("sides");
    emit w.CaseFra->CasePatch->activated(w.CaseFra->CasePatch->currentIndex());
    EXPECT_EQ(w.RowsT->text(), "14");
    EXPECT_EQ(w.FilenameLab[0]->text(), "slab time 50 (sides)");

    // A case that cannot be read keeps the shown histogram and says why.
    fs::remove(f.folder.path() / "slab" / "constant" / "polyMesh" / "points");
    emit w.Dir1->entryClicked(QString::fromStdString((f.folder.path() / "slab").string()));
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_NE(f.dialogs.messages[0].find("points"), std::string::npos) << f.dialogs.messages[0];
    EXPECT_EQ(w.RowsT->text(), "14");

    // A csv hides the case's choices.
    w.File1_Click();
    EXPECT_FALSE(w.CaseFra->isVisible());
}
