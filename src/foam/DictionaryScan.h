#pragma once
// The top level of an OpenFOAM dictionary file (system/controlDict) as byte positions in its
// text, so that one entry can be changed and every other byte kept. Comments ("//" to the end
// of the line, "/* ... */"), quoted strings and everything inside braces and parentheses are
// skipped; only the entries and directives of the top level are listed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::foam {

struct DictionaryItem {
    enum class Kind {
        Entry,       // keyword value ... ;
        SubDict,     // keyword { ... }
        Directive,   // #include "file", #inputMode merge, ... (to the end of its line)
    };
    Kind kind = Kind::Entry;
    std::string keyword;        // the keyword, or the directive with its "#"
    std::size_t begin = 0;      // first byte of the keyword
    std::size_t end = 0;        // one past the ";" or "}" (a directive: the end of its line)
    // Entry: the value tokens between the keyword and the ";", and where each one is.
    struct Token {
        std::string text;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::vector<Token> tokens;
};

struct DictionaryScan {
    std::vector<DictionaryItem> items;
    std::optional<std::string> error;   // why the text is no dictionary we can read
};

// The top-level items of the text, in order.
DictionaryScan scanDictionary(std::string_view text);

} // namespace korvane::foam
