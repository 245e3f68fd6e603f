/*
 * Turns CR LF and lone CR line ends into LF for the terminal.
 */
#include "cli/CommandLine.h"

namespace korvane::cli {

std::string withLfLineEnds(const std::string &message)
{
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '\r') {
            out += '\n';
            // "a\r\nb" and "a\rb" both become "a\nb".
            if (i + 1 < message.size() && message[i + 1] == '\n')
                ++i;
        } else {
            out += message[i];
        }
    }
    return out;
}

} // namespace korvane::cli
