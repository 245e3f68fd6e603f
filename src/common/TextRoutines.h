#pragma once
// Small text routines shared by the readers and reports. Texts are UTF-8; "character" means a
// code point, so a separator such as U+202F counts as one character.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// Overwrites the character at the first occurrence of `find` with the first character of
// `replacement`; nothing changes when `find` does not occur or `replacement` is empty.
void replaceFirstChar(std::string &text, std::string_view find, std::string_view replacement);

// True when a regular file of that name exists; an empty name is never asked about.
bool Exists(const std::string &filename);

// Collapses every run of spaces to one space (tabs are not spaces); returns the result too.
std::string NoDoubleSpaces(std::string &line);

// Removes every space; returns the count of the remaining characters.
int32_t noSpaces(std::string &text);

// A text read from a file as a message shows it: at most `maxChars` characters, control
// characters and bytes that are no UTF-8 written as \xNN (a tab as \t), so that a binary file
// or a terminal escape never reaches a message box. `cut` tells whether characters were left off.
std::string shownText(std::string_view text, std::size_t maxChars, bool *cut = nullptr);

// Count of CR LF pairs.
int32_t CrLfsInThis(std::string_view text);

// A name (a data set's, a column's) as a piece of a file name: every character other than ASCII
// letters, digits, '.', '-' and '_' becomes '_', and a leading '.' too
// ("forceCoeffs/coefficient.dat" -> "forceCoeffs_coefficient.dat"); "_" for the empty name.
std::string fileSafeName(const std::string &name);

// Whether `text` ends with `ending` (lower case ASCII), whatever the case of its letters.
bool endsWithNoCase(std::string_view text, std::string_view ending);

// A file's path as the user chose it, with `ending` (".png") added when it has another one.
std::string withEnding(const std::string &path, std::string_view ending);

} // namespace korvane
