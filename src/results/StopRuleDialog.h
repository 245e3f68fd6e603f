#pragma once
// Choosing when to end a followed run: the columns that must be stable (every column of every data
// set of the case, the shown data set's first; its Cd and Cl, or its first column, ticked), one of
// the five ranges (the smallest chosen), and the columns that must be below a value (a value box
// beside each column; an empty box sets no condition). One rule holds all of them.
#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/StopRule.h"

class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;

namespace korvane::results {

class StopRuleDialog : public QDialog {
    Q_OBJECT
public:
    struct DataSetColumns {
        std::string name;
        std::vector<std::string> columns;
    };
    // `ranges` are the five range boxes' texts, smallest first.
    StopRuleDialog(const std::vector<DataSetColumns> &dataSets, const std::string &shown,
                   const std::array<std::string, 5> &ranges, QWidget *parent = nullptr);

    // The ticked columns, the chosen range and the columns with a value to be below.
    analysis::StopRule rule() const;
    // What is wrong with a value typed ("'1e-5x' below log.simpleFoam: residuals: p_initial is
    // no number"), or nullopt.
    std::optional<std::string> problem() const;
    // Sets the value box of a column (tests); false when there is no such column.
    bool setBelow(const std::string &dataSet, const std::string &column, const QString &value);

    // OK with a value that is no number says so and stays open.
    void accept() override;

    QListWidget *Columns = nullptr;
    QComboBox *Range = nullptr;
    QTableWidget *Below = nullptr;   // per row: "data set: column", then the value box (a QLineEdit)
    QLabel *Problem = nullptr;

private:
    struct BelowRow {
        std::string dataSet, column;
    };
    std::vector<BelowRow> belowRows_;
};

} // namespace korvane::results
