/*
 * Gives labels marked by markValueLabel an accessible interface that reads their shown text as the
 * value, through a factory installed once, on the first call.
 */
#include "ui/AccessibleValue.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace korvane::ui {
namespace {

constexpr const char *kValueLabel = "korvaneValueLabel";

class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *label = static_cast<const QLabel *>(object());
        if (t == QAccessible::Value)
            return label->text();
        if (t == QAccessible::Description) {
            // A description set on the label wins; only an empty one is replaced by the shown
            // text.
            const QString description = QAccessibleWidget::text(t);
            return description.isEmpty() ? label->text() : description;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *valueLabelFactory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    // Unmarked labels get nullptr, so Qt gives them its usual interface.
    if (label && label->property(kValueLabel).toBool())
        return new ValueLabelAccessible(label);
    return nullptr;
}

} // namespace

void markValueLabel(QLabel *label)
{
    // A function-local static runs the lambda only once, so the factory is installed once however
    // many labels are marked.
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFactory);
        return true;
    }();
    (void)installed;
    label->setProperty(kValueLabel, true);
}

} // namespace korvane::ui
