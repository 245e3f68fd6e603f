/*
 * A row with a start button, a label for the rule and a cancel button, shown in one of two states.
 * showIdle shows only the start button; showArmed hides it and shows the rule, its status as a
 * tooltip and the cancel button. Clicks go to the onStart and onCancel callbacks, and an unset
 * callback makes the click do nothing. armed() reads the state back from whether the cancel button
 * is hidden, rather than from a flag.
 */
#include "results/StopControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/Strings.h"

namespace korvane::results {

StopControl::StopControl(QWidget *parent) : QWidget(parent)
{
    setObjectName("StopControl");
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(4);

    StopWhenStable = new QPushButton("Stop the run when stable...", this);
    StopWhenStable->setObjectName("StopWhenStable");
    StopWhenStable->setToolTip("End the followed OpenFOAM run once the columns you choose stay "
                               "within a range and those you give a value are below it, for example "
                               "an initial residual below 1e-5 (it sets stopAt writeNow in the case's "
                               "controlDict)");
    row->addWidget(StopWhenStable);

    StopRuleLab = new QLabel(this);
    StopRuleLab->setObjectName("StopRuleLab");
    StopRuleLab->setAccessibleName("Stop rule");
    // PlainText shows the rule text exactly as given, without reading it as rich text.
    StopRuleLab->setTextFormat(Qt::PlainText);
    StopRuleLab->setMinimumWidth(40);
    // The stretch of 1 gives the label any spare width; the minimum width keeps it from
    // collapsing.
    row->addWidget(StopRuleLab, 1);

    CancelStop = new QPushButton("Cancel stop", this);
    CancelStop->setObjectName("CancelStop");
    row->addWidget(CancelStop);

    connect(StopWhenStable, &QPushButton::clicked, this, [this] {
        if (onStart)
            onStart();
    });
    connect(CancelStop, &QPushButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
    });
    // The control starts idle, with the label and the cancel button hidden.
    showIdle();
}

void StopControl::showIdle()
{
    StopWhenStable->show();
    StopRuleLab->clear();
    StopRuleLab->setToolTip({});
    StopRuleLab->hide();
    CancelStop->hide();
}

void StopControl::showArmed(const std::string &text, const std::string &status)
{
    StopWhenStable->hide();
    StopRuleLab->setText(ui::qs(text));
    QString tip = ui::qs(status);
    // CR LF pairs in the status become plain line feeds for the tooltip.
    tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    StopRuleLab->setToolTip(tip);
    StopRuleLab->show();
    CancelStop->show();
}

bool StopControl::armed() const { return !CancelStop->isHidden(); }

} // namespace korvane::results
