#pragma once
// The user's number separators. Every call asks the installed source again: the user may
// change the locale while the program runs, so nothing here is cached.
#include <functional>
#include <string>

namespace korvane {

struct NumberSeparators {
    std::string decimal = ".";   // UTF-8, usually one character
    std::string thousands = ",";
};

using SeparatorSource = std::function<NumberSeparators()>;

// Installs the source of the separators (the GUI and the CLI install the system locale, tests
// install fixed ones). An empty source restores "." and ",".
void setSeparatorSource(SeparatorSource source);

std::string getDecimalSep();
std::string getThousandsSep();

// Installs fixed separators for the lifetime of the object and restores the previous source.
class ScopedSeparators {
public:
    ScopedSeparators(std::string decimal, std::string thousands);
    ~ScopedSeparators();
    ScopedSeparators(const ScopedSeparators &) = delete;
    ScopedSeparators &operator=(const ScopedSeparators &) = delete;

private:
    SeparatorSource previous_;
};

} // namespace korvane
