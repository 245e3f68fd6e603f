#pragma once
// What the fuzz targets share: the input as a file that the readers open by name, the leading
// bytes of an input that choose a target's options, and the separators of a locale.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Locale.h"

namespace korvane::fuzz {

// The name of a file that holds exactly these bytes. One memory file per process, rewritten for
// every input, so that a run writes nothing to disk and leaves nothing behind.
const std::string &inputFile(std::string_view bytes);

// The input's first byte (0 when it is empty), taken off the input.
uint8_t takeByte(std::string_view &input);

// The separators of one of a few locales ("." and ",", "," and ".", a blank, an apostrophe, a
// narrow no-break space, Arabic separators), chosen by a byte, for the lifetime of the object.
class FuzzSeparators {
public:
    explicit FuzzSeparators(uint8_t choice);

private:
    ScopedSeparators scoped_;
};

} // namespace korvane::fuzz
