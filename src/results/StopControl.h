#pragma once
// The control of the results window that ends a followed run once it is stable: while no stop is
// asked for, the button "Stop the run when stable..."; while one is, the rule (with where each
// watched column stands in its tooltip: its % stable, or its value beside the one it must be below) and "Cancel stop". It shows and asks; the main window
// decides (onStart, onCancel) and the monitoring session holds the stop.
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace korvane::results {

class StopControl : public QWidget {
    Q_OBJECT
public:
    explicit StopControl(QWidget *parent = nullptr);

    // No stop asked for: the button alone.
    void showIdle();
    // A stop asked for: what it waits for in short, and the whole status as the tooltip.
    void showArmed(const std::string &text, const std::string &status);
    bool armed() const;

    std::function<void()> onStart;
    std::function<void()> onCancel;

    QPushButton *StopWhenStable = nullptr;
    QLabel *StopRuleLab = nullptr;
    QPushButton *CancelStop = nullptr;
};

} // namespace korvane::results
