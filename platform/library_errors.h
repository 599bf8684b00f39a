#pragma once
// SFML's error stream (sf::err()) has one owner: a buffer put in its place
// once, while the program starts and before any thread runs, and never
// replaced afterwards. Whoever wants the library's messages elsewhere (the
// log's file) names a destination here, and a thread that wants its own
// messages for a while (a decoder that rewords them) takes them here, so
// nothing ever swaps the stream's buffer while another thread writes to it.

#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

namespace platform::LibraryErrors {

// Where the library's messages go from now on; null gives them back to the
// library's own destination (standard error). The buffer must outlive its
// use here; it is only written while the owner's lock is held, one message
// piece at a time.
void setDestination(std::streambuf* destination);

// Sends the text to the destination as one piece, as a message the library
// writes goes (a thread's taken messages are not affected).
void write(std::string_view text);

// While one lives, every message the library writes on the thread that
// made it is kept in it rather than sent on; another thread's messages go
// on as before. The innermost of nested ones takes them.
class Taken {
public:
    Taken();
    ~Taken();
    Taken(const Taken&) = delete;
    Taken& operator=(const Taken&) = delete;

    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::string* outer_;
};

// Sends the text on as write does, with every `unnamed` in it (the
// library's words for a source it was given without a name, such as
// "Failed to load image from memory.") replaced by `named`, so that the
// message names the file as the library's own read of the path did.
void writeNaming(std::string text, std::string_view unnamed, std::string_view named);

// Runs decode with this thread's library messages taken, then sends them
// on through writeNaming; gives what decode gave.
template <class Decode>
bool decodeNaming(Decode&& decode, std::string_view unnamed, std::string_view named)
{
    std::string said;
    bool decoded = false;
    {
        const Taken taken;
        decoded = std::forward<Decode>(decode)();
        said = taken.text();
    }
    if (!said.empty())
        writeNaming(std::move(said), unnamed, named);
    return decoded;
}

} // namespace platform::LibraryErrors
