#pragma once
// Reads the game text log back as lines, for tests of what the client
// prints there. Header-only: the test binary links the client library.

#include "client/world/textlog.h"

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

namespace testsupport {

// Line 159 - back of the log, up to its first empty cell.
inline std::string logLine(std::size_t back = 0)
{
    const unsigned char* chars = text_log.chars(textLogLines - 1 - back);
    std::string line;
    for (std::size_t column = 0; column < textLogColumns && chars[column] != 0; ++column)
        line += static_cast<char>(chars[column]);
    return line;
}

inline sf::Color logColor(std::size_t back, std::size_t column)
{
    return text_log.colors(textLogLines - 1 - back)[column];
}

// The lines written since the log was cleared, oldest first.
inline std::vector<std::string> logLines()
{
    std::vector<std::string> lines;
    for (std::size_t back = textLogLines; back-- > 0;) {
        const std::string line = logLine(back);
        if (!line.empty() || !lines.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace testsupport
