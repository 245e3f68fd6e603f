#pragma once
// The windows name fonts as designed on another desktop; this picks what Linux has.
#include <QString>

namespace korvane::ui {

// "Fixedsys" -> a fixed-pitch font, "Arial" -> a sans font, "Arial Narrow" -> a narrow sans;
// any other name is returned unchanged.
QString fontFamilyFor(const QString &designedName);

} // namespace korvane::ui
