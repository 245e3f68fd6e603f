#include "ui/QtLocale.h"

#include <QLocale>

#include "common/Locale.h"

namespace korvane::ui {

void useSystemLocaleSeparators()
{
    setSeparatorSource([] {
        QLocale system = QLocale::system();
        return NumberSeparators{system.decimalPoint().toStdString(),
                                system.groupSeparator().toStdString()};
    });
}

} // namespace korvane::ui
