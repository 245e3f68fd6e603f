#pragma once
// Choosing what "stable" means for ending a followed run: the columns to watch (every column of
// every data set of the case, the shown data set's first; its Cd and Cl, or its first column,
// ticked) and one of the five ranges (the smallest chosen).
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "analysis/StopRule.h"

class QComboBox;
class QListWidget;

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

    // The ticked columns and the chosen range.
    analysis::StopRule rule() const;

    QListWidget *Columns = nullptr;
    QComboBox *Range = nullptr;
};

} // namespace korvane::results
