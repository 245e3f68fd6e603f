/*
 * Builds a hidden group box with an elided case-path label and two combo boxes, one for the time
 * and one for the patch. showCase refills both lists, picks the requested entries and then shows
 * the box. A user choice in either list emits chosen(), and while showCase refills the lists the
 * filling_ flag keeps that signal silent. time() and patches() read the current choices back, and
 * patches() turns the first patch entry into an empty list.
 */
#include "app/CaseChooser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <algorithm>

#include "ui/ElidedLabel.h"
#include "ui/Strings.h"

namespace korvane::app {

namespace {
// Always the first patch entry, index 0; patches() reads that index, or no entry at all (-1), as
// all walls.
const char *const kAllWalls = "all walls";
}

CaseChooser::CaseChooser(QWidget *parent) : QGroupBox(QStringLiteral("OpenFOAM case"), parent)
{
    setObjectName("CaseChooser");
    auto *form = new QFormLayout(this);
    // A long path is shortened in its middle; the box keeps a width the summary leaves room for.
    auto *caseName = new ui::ElidedLabel(Qt::ElideMiddle, this);
    caseName->setWidestHint(340);
    CaseName = caseName;
    CaseName->setObjectName("CaseName");
    CaseName->setAccessibleName("OpenFOAM case");
    CaseTime = new QComboBox(this);
    CaseTime->setObjectName("CaseTime");
    CaseTime->setAccessibleName("Time");
    CasePatch = new QComboBox(this);
    CasePatch->setObjectName("CasePatch");
    CasePatch->setAccessibleName("Patch");
    // Long patch names show whole in the open list, not by widening the window.
    for (QComboBox *c : {CaseTime, CasePatch}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    }
    form->addRow(CaseName);
    form->addRow(QStringLiteral("&Time:"), CaseTime);
    form->addRow(QStringLiteral("&Patch:"), CasePatch);
    // activated fires only on a user's choice; filling_ also keeps chosen() quiet while showCase
    // clears and refills the lists.
    const auto changed = [this] {
        if (!filling_)
            emit chosen();
    };
    connect(CaseTime, &QComboBox::activated, this, changed);
    connect(CasePatch, &QComboBox::activated, this, changed);
    hide();
}

void CaseChooser::showCase(const std::string &caseDir, const std::vector<std::string> &times,
                           const std::vector<std::string> &patchNames, const std::string &time,
                           const std::vector<std::string> &patches)
{
    filling_ = true;
    caseDir_ = caseDir;
    CaseName->setText(ui::qs(caseDir));
    CaseTime->clear();
    for (auto it = times.rbegin(); it != times.rend(); ++it)   // the latest first
        CaseTime->addItem(ui::qs(*it));
    // On these non-editable lists a time that is not listed changes nothing, so the first item,
    // the latest time, stays current.
    CaseTime->setCurrentText(ui::qs(time));
    CasePatch->clear();
    CasePatch->addItem(kAllWalls);
    for (const auto &p : patchNames)
        CasePatch->addItem(ui::qs(p));
    // Only a single patch is looked up: an unknown name gives findText's -1, clamped to 0 (all
    // walls), and an empty or longer list also chooses all walls.
    CasePatch->setCurrentIndex(patches.size() == 1 ? std::max(0, CasePatch->findText(ui::qs(patches.front()))) : 0);
    // Only where there is something to choose.
    CaseTime->setEnabled(times.size() > 1);
    CasePatch->setEnabled(!patchNames.empty());
    filling_ = false;
    show();
}

std::string CaseChooser::time() const { return ui::ss(CaseTime->currentText()); }

std::vector<std::string> CaseChooser::patches() const
{
    // Index 0 is all walls, and -1 (an empty list) counts the same, so both give the empty list.
    if (CasePatch->currentIndex() <= 0)
        return {};
    return {ui::ss(CasePatch->currentText())};
}

} // namespace korvane::app
