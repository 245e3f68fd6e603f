/*
 * Builds the dialog that gathers a stop rule and turns its widgets back into an
 * analysis::StopRule. The constructor fills three widgets: a checkable list with one item per data
 * set column, a combo box with the range texts, and a two-column table whose rows pair each column
 * with a line edit. belowRows_ records, row by row, which data set and column each table row
 * stands for. rule() reads the ticked items and the value boxes that parse, problem() reports the
 * first box whose text is no number, and accept() refuses to close while problem() has something
 * to say.
 */
#include "results/StopRuleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "ui/Strings.h"

namespace korvane::results {

namespace {

// A value typed into a box: a number with a point ("1e-5", "0.001"), blanks around it dropped.
std::optional<double> belowValue(const QString &typed)
{
    // Trimming first lets " 1e-5 " pass; std::from_chars ignores the locale, so a comma as decimal
    // mark stops the parse and the text is refused.
    std::string text = ui::ss(typed.trimmed());
    // std::from_chars accepts a leading minus but not a plus, so one plus is dropped here:
    // "+0.001" reads as 0.001, while "++1" still fails.
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The parse must use up the whole text, so "1e-5x" stops before the x and is refused; "inf"
    // and "nan" parse but fail isfinite, and a blank box gives nullopt too.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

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
    // Every data set named `shown` moves to the front and the others keep the order given; if none
    // has that name, the order stays and nothing is ticked.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [&](const DataSetColumns &d) { return d.name == shown; });
    for (const DataSetColumns &d : ordered) {
        const bool isShown = d.name == shown;
        // Both Cd and Cl must be present; a data set with only one of them falls back to ticking
        // its first column.
        const bool coefficients = std::count(d.columns.begin(), d.columns.end(), "Cd") &&
                                  std::count(d.columns.begin(), d.columns.end(), "Cl");
        for (std::size_t c = 0; c < d.columns.size(); ++c) {
            auto *item = new QListWidgetItem(ui::qs(d.name + ": " + d.columns[c]), Columns);
            // Names are kept in item data so rule() never has to split the shown "name: column"
            // text, which would go wrong for a name that itself holds ": ".
            item->setData(Qt::UserRole, ui::qs(d.name));
            item->setData(Qt::UserRole + 1, ui::qs(d.columns[c]));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Shown columns {Time, Cd, Cl} tick Cd and Cl; {p, U} tick only p; columns of other
            // data sets start unticked.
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
    // One item per range text in the given order, so the combo box index is the range index rule()
    // returns; nothing sets the current item, so index 0, the first text, is chosen.
    for (std::size_t b = 0; b < ranges.size(); ++b)
        Range->addItem(ui::qs(ranges[b] + "%"));
    layout->addWidget(Range);

    // The same columns, each with a box for the value it must fall below.
    auto *belowLab = new QLabel("Columns that must be below a value (type the value, e.g. 1e-5; "
                                "an empty box sets none):", this);
    belowLab->setWordWrap(true);
    layout->addWidget(belowLab);
    Below = new QTableWidget(0, 2, this);
    Below->setObjectName("StopBelow");
    Below->setAccessibleName("Columns that must be below a value");
    belowLab->setBuddy(Below);
    Below->setHorizontalHeaderLabels({"Data set: column", "Below"});
    Below->verticalHeader()->hide();
    Below->setSelectionMode(QAbstractItemView::NoSelection);
    // Values are typed into the QLineEdit cell widgets, not into table items, and the name cells
    // are only enabled, so they cannot be selected or edited.
    Below->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Below->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Below->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    Below->setColumnWidth(1, 90);
    // Rows take a line edit's preferred height so the value boxes fit their cells.
    Below->verticalHeader()->setDefaultSectionSize(QLineEdit().sizeHint().height());
    for (const DataSetColumns &d : ordered)
        for (const std::string &column : d.columns) {
            const int row = Below->rowCount();
            Below->insertRow(row);
            auto *name = new QTableWidgetItem(ui::qs(d.name + ": " + column));
            name->setFlags(Qt::ItemIsEnabled);
            Below->setItem(row, 0, name);
            auto *value = new QLineEdit(Below);
            value->setAccessibleName(ui::qs("Below, " + d.name + ": " + column));
            value->setPlaceholderText("none");
            Below->setCellWidget(row, 1, value);
            // belowRows_[i] describes table row i; rule(), problem(), setBelow() and accept() all
            // index the table by this, so rows may only be added here, in this order.
            belowRows_.push_back({d.name, column});
        }
    layout->addWidget(Below, 1);

    Problem = new QLabel(this);
    Problem->setObjectName("StopProblem");
    // Plain text, because the message quotes whatever the user typed.
    Problem->setTextFormat(Qt::PlainText);
    Problem->setWordWrap(true);
    Problem->hide();
    layout->addWidget(Problem);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("Stop when stable");
    // Calling through the member pointer dispatches virtually, so OK runs the accept() override
    // below and its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(480, 520);
}

analysis::StopRule StopRuleDialog::rule() const
{
    analysis::StopRule r;
    for (int i = 0; i < Columns->count(); ++i) {
        const QListWidgetItem *item = Columns->item(i);
        // A ticked column becomes an entry with two fields only; a column that is both ticked and
        // given a value appears as two separate entries.
        if (item->checkState() == Qt::Checked)
            r.columns.push_back({ui::ss(item->data(Qt::UserRole).toString()),
                                 ui::ss(item->data(Qt::UserRole + 1).toString())});
    }
    for (std::size_t i = 0; i < belowRows_.size(); ++i) {
        const auto *box = static_cast<const QLineEdit *>(Below->cellWidget(static_cast<int>(i), 1));
        // Blank boxes and boxes that are no number are skipped here; accept() keeps the dialog
        // open on the latter, so after OK every filled box has become an entry.
        if (const auto v = belowValue(box->text()))
            r.columns.push_back({belowRows_[i].dataSet, belowRows_[i].column, *v});
    }
    // currentIndex() is -1 only for an empty combo box; the range is then 0.
    r.range = std::max(0, Range->currentIndex());
    return r;
}

std::optional<std::string> StopRuleDialog::problem() const
{
    for (std::size_t i = 0; i < belowRows_.size(); ++i) {
        const auto *box = static_cast<const QLineEdit *>(Below->cellWidget(static_cast<int>(i), 1));
        // Blank boxes are allowed; only the first row in table order whose text belowValue refuses
        // is reported.
        if (!box->text().trimmed().isEmpty() && !belowValue(box->text()))
            return "'" + ui::ss(box->text().trimmed()) + "' below " + belowRows_[i].dataSet + ": " +
                   belowRows_[i].column + " is no number (write it with a point: 1e-5, 0.001).";
    }
    return std::nullopt;
}

bool StopRuleDialog::setBelow(const std::string &dataSet, const std::string &column, const QString &value)
{
    for (std::size_t i = 0; i < belowRows_.size(); ++i)
        if (belowRows_[i].dataSet == dataSet && belowRows_[i].column == column) {
            static_cast<QLineEdit *>(Below->cellWidget(static_cast<int>(i), 1))->setText(value);
            return true;
        }
    return false;
}

void StopRuleDialog::accept()
{
    if (const auto why = problem()) {
        Problem->setText(ui::qs(*why));
        Problem->show();
        for (std::size_t i = 0; i < belowRows_.size(); ++i) {
            auto *box = static_cast<QLineEdit *>(Below->cellWidget(static_cast<int>(i), 1));
            // This is the same test as in problem(), so the box scrolled to and focused is the one
            // the message names.
            if (!box->text().trimmed().isEmpty() && !belowValue(box->text())) {
                Below->scrollToItem(Below->item(static_cast<int>(i), 0));
                box->setFocus();
                break;
            }
        }
        // Returning without QDialog::accept keeps the dialog open and exec() waiting.
        return;
    }
    QDialog::accept();
}

} // namespace korvane::results
