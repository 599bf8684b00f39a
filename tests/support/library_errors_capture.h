#pragma once
// Keeps what SFML writes on its error stream while it lives, through the
// stream's one owner (platform/library_errors.h): the owner sends every
// message there, from any thread, and gets the library's own destination
// back at the end. Header-only: a test binary that uses it links platform.

#include "platform/library_errors.h"

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class LibraryErrorsCapture {
public:
    LibraryErrorsCapture() { platform::LibraryErrors::setDestination(text_.rdbuf()); }
    ~LibraryErrorsCapture() { platform::LibraryErrors::setDestination(nullptr); }
    LibraryErrorsCapture(const LibraryErrorsCapture&) = delete;
    LibraryErrorsCapture& operator=(const LibraryErrorsCapture&) = delete;

    // The buffer the messages go to, for a test that sends other text there too.
    std::streambuf* buffer() { return text_.rdbuf(); }

    std::string text() const { return text_.str(); }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        std::istringstream in(text_.str());
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // How often the text occurs.
    std::size_t count(const std::string& text) const
    {
        const std::string all = text_.str();
        std::size_t n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
            ++n;
        return n;
    }

private:
    std::ostringstream text_;
};

} // namespace testsupport
