#include "results/StopRuleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/Strings.h"

namespace korvane::results {

StopRuleDialog::StopRuleDialog(const std::vector<DataSetColumns> &dataSets, const std::string &shown,
                               const std::array<std::string, 5> &ranges, QWidget *parent)
    : QDialog(parent)
{
    setObjectName("StopRuleDialog");
    setWindowTitle("Stop the run when stable");
    auto *layout = new QVBoxLayout(this);

    auto *columnsLab = new QLabel("Columns that must be stable (data set: column):", this);
    layout->addWidget(columnsLab);
    Columns = new QListWidget(this);
    Columns->setObjectName("StopColumns");
    Columns->setAccessibleName("Columns that must be stable");
    columnsLab->setBuddy(Columns);
    layout->addWidget(Columns, 1);

    // The shown data set first, its Cd and Cl ticked (or its first column).
    std::vector<DataSetColumns> ordered = dataSets;
    std::stable_partition(ordered.begin(), ordered.end(),
                          [&](const DataSetColumns &d) { return d.name == shown; });
    for (const DataSetColumns &d : ordered) {
        const bool isShown = d.name == shown;
        const bool coefficients = std::count(d.columns.begin(), d.columns.end(), "Cd") &&
                                  std::count(d.columns.begin(), d.columns.end(), "Cl");
        for (std::size_t c = 0; c < d.columns.size(); ++c) {
            auto *item = new QListWidgetItem(ui::qs(d.name + ": " + d.columns[c]), Columns);
            item->setData(Qt::UserRole, ui::qs(d.name));
            item->setData(Qt::UserRole + 1, ui::qs(d.columns[c]));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool tick = isShown && (coefficients ? d.columns[c] == "Cd" || d.columns[c] == "Cl" : c == 0);
            item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        }
    }

    auto *rangeLab = new QLabel("Within the range:", this);
    layout->addWidget(rangeLab);
    Range = new QComboBox(this);
    Range->setObjectName("StopRange");
    Range->setAccessibleName("Within the range");
    rangeLab->setBuddy(Range);
    for (std::size_t b = 0; b < ranges.size(); ++b)
        Range->addItem(ui::qs(ranges[b] + "%"));
    layout->addWidget(Range);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("Stop when stable");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 360);
}

analysis::StopRule StopRuleDialog::rule() const
{
    analysis::StopRule r;
    for (int i = 0; i < Columns->count(); ++i) {
        const QListWidgetItem *item = Columns->item(i);
        if (item->checkState() == Qt::Checked)
            r.columns.push_back({ui::ss(item->data(Qt::UserRole).toString()),
                                 ui::ss(item->data(Qt::UserRole + 1).toString())});
    }
    r.range = std::max(0, Range->currentIndex());
    return r;
}

} // namespace korvane::results
