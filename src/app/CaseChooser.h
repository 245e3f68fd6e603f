#pragma once
// The choices of an OpenFOAM case's y+ histogram: the case shown, the time (of those with a
// yPlus field) and the patches (all walls, or one patch). Hidden until a case is shown; a new
// choice asks for the histogram again through chosen().
#include <QGroupBox>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace korvane::app {

class CaseChooser : public QGroupBox {
    Q_OBJECT
public:
    explicit CaseChooser(QWidget *parent = nullptr);

    // Shows the case's times and patches with `time` and `patches` (empty: all walls) chosen.
    void showCase(const std::string &caseDir, const std::vector<std::string> &times,
                  const std::vector<std::string> &patchNames, const std::string &time,
                  const std::vector<std::string> &patches);
    const std::string &caseDir() const { return caseDir_; }
    std::string time() const;
    // The chosen patch; empty for all walls.
    std::vector<std::string> patches() const;

    QLabel *CaseName = nullptr;
    QComboBox *CaseTime = nullptr, *CasePatch = nullptr;

signals:
    void chosen();

private:
    std::string caseDir_;
    bool filling_ = false;
};

} // namespace korvane::app
