#pragma once
// "POIs-last.txt" (six POI texts, the browser's folder and drive) and "POIs-defaults.txt" (six
// POI texts). The files hold "." as decimal point; the boxes hold the user's separator.
#include <array>
#include <optional>
#include <string>

namespace korvane::yplus {

using PoiTexts = std::array<std::string, 6>;

inline constexpr const char *kPoisLastFile = "POIs-last.txt";
inline constexpr const char *kPoisDefaultsFile = "POIs-defaults.txt";

struct PoisLast {
    PoiTexts pois;
    std::string folder;
    std::string drive;
};

// The box text of a stored POI: its first "." becomes the locale's decimal separator.
std::string poiFromFile(std::string line);
// The stored text of a box: its first locale decimal separator becomes ".".
std::string poiToFile(std::string boxText);

// nullopt when the file cannot be read or has fewer than eight lines.
std::optional<PoisLast> readPoisLast(const std::string &path);
// nullopt when the file cannot be read or has fewer than six lines; later lines are ignored.
std::optional<PoiTexts> readPoisDefaults(const std::string &path);
// The eight CR LF lines of "POIs-last.txt".
std::string poisLastText(const PoiTexts &boxTexts, const std::string &folder,
                         const std::string &drive);

// The built-in set: 0.1 (in the locale's separator), 1, 8, 20, 30, 300.
PoiTexts builtInPois();

} // namespace korvane::yplus
