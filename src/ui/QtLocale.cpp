/*
 * Feeds the system locale to number separators and to date text.
 */
#include "ui/QtLocale.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "common/Locale.h"
#include "common/LocalDate.h"

namespace korvane::ui {

void useSystemLocaleSeparators()
{
    // The lambda reads QLocale::system() each time it runs, not once when it is installed.
    setSeparatorSource([] {
        QLocale system = QLocale::system();
        return NumberSeparators{system.decimalPoint().toStdString(),
                                system.groupSeparator().toStdString()};
    });
}

std::string localDateText(double days)
{
    const DateParts p = dateParts(days);
    const QLocale locale = QLocale::system();
    QString timeFormat;
    bool quoted = false;
    // Unquoted t letters, which stand for the time zone, are dropped while quoted text passes
    // through, and simplified() then removes the space they leave, so "HH:mm:ss t" becomes
    // "HH:mm:ss".
    for (QChar ch : locale.timeFormat(QLocale::LongFormat)) {
        if (ch == u'\'')
            quoted = !quoted;
        if (quoted || ch != u't')
            timeFormat += ch;
    }
    const QString text = locale.toString(QDate(p.year, p.month, p.day), QLocale::ShortFormat) +
                         u' ' +
                         locale.toString(QTime(p.hour, p.minute, p.second), timeFormat.simplified());
    return text.toStdString();
}

} // namespace korvane::ui
