/*
 * Maps a designed font family name to an installed family: for three known names it takes the
 * first listed substitute found among the installed families, otherwise a fallback. Only the
 * fixed-pitch case falls back to the system's fixed font; the two sans cases fall back to the
 * given name and leave the choice to Qt's own substitution.
 */
#include "ui/FontMap.h"

#include <QFontDatabase>
#include <QStringList>

namespace korvane::ui {

namespace {

QString firstAvailable(const QStringList &candidates, const QString &fallback)
{
    const QStringList families = QFontDatabase::families();
    for (const QString &c : candidates) {
        // Matched without regard to case; the candidate is returned in its own spelling.
        if (families.contains(c, Qt::CaseInsensitive))
            return c;
    }
    return fallback;
}

} // namespace

QString fontFamilyFor(const QString &designedName)
{
    const QString name = designedName.trimmed();
    if (name.compare(QLatin1String("Fixedsys"), Qt::CaseInsensitive) == 0)
        return firstAvailable({"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"},
                              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    if (name.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0)
        return firstAvailable({"Liberation Sans Narrow", "Nimbus Sans Narrow", "DejaVu Sans Condensed",
                               "Liberation Sans"},
                              name);
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return firstAvailable({"Liberation Sans", "DejaVu Sans", "Nimbus Sans"}, name);
    // Any other name comes back trimmed but otherwise unchanged.
    return name;
}

} // namespace korvane::ui
