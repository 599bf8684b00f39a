/*
 * Splits a typed chat line at its blanks into prefix, command word, three parameters and a
 * message. The constructor does all the work by cutting words off the front of the remaining text;
 * the other methods only read the result.
 */
#include "client/chat/chat_input.h"

#include "trellum/text.h"

namespace CVAClient {

namespace {

// Cuts the text at its first blank: the word before it goes to word, the
// rest after it stays in rest. False (word = whole rest) when there is none.
bool takeWord(std::string& rest, std::string& word)
{
    // From "add bob" this takes "add" and leaves "bob"; a second call takes "bob", leaves nothing
    // and returns false.
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) {
        word = rest;
        rest.clear();
        return false;
    }
    word = rest.substr(0, blank);
    rest.erase(0, blank + 1);
    return true;
}

} // namespace

ChatInput::ChatInput() = default;

ChatInput::ChatInput(const std::string& text) : raw_(text), status_(Parse)
{
    if (text.empty()) {
        status_ = ErrorInvalidChar;
        return;
    }
    prefix_ = text[0];
    if (!isPrefix(prefix_)) {
        status_ = ErrorInvalidChar;
        return;
    }
    std::string rest = text.substr(1);
    std::string word;
    if (!takeWord(rest, word)) {
        command_ = Trellum::toLower(word);
        status_ = command_.empty() ? ErrorNoCommand : Ready;
        return;
    }
    command_ = Trellum::toLower(word);
    status_ = Ready;
    // The chain stops at the first cut that finds no blank, leaving later fields empty. "/tell Bob
    // hi" fills two parameters, while "/tell Bob hi there all" puts "all" into the message.
    if (!takeWord(rest, param1_) || !takeWord(rest, param2_) || !takeWord(rest, param3_))
        return;
    message_ = rest;
}

ChatInput::~ChatInput() = default;

bool ChatInput::isPrefix(char c)
{
    return c == '!' || c == '#' || c == '$' || c == '/';
}

std::string ChatInput::joinedFrom(int count) const
{
    switch (count) {
    case 3:
        // Empty fields still add their blanks, and the trim removes those at the ends: "Foo" and
        // "Bar" alone give "Foo Bar".
        return Trellum::trim(param1_ + " " + param2_ + " " + param3_ + " " + message_);
    case 2:
        return Trellum::trim(param2_ + " " + param3_ + " " + message_);
    case 1:
        return Trellum::trim(param3_ + " " + message_);
    default:
        return message_;
    }
}

std::string ChatInput::statusText() const
{
    return statusText(status_);
}

std::string ChatInput::statusText(Status status)
{
    switch (status) {
    case Ready:
        return "Ready";
    case Empty:
        return "Empty input";
    case Parse:
        return "Parse";
    case ErrorInvalidChar:
        return "Invalid char_";
    case ErrorNoCommand:
        return "Error: No Command";
    }
    // Reached only by a value outside the enumerators, which the fixed underlying type allows.
    return "Unknown status";
}

std::string ChatInput::statusName(Status status)
{
    switch (status) {
    case Ready:
        return "Ready";
    case Empty:
        return "Empty";
    case Parse:
        return "Parse";
    case ErrorInvalidChar:
        return "ErrorInvalidChar";
    case ErrorNoCommand:
        return "ErrorNoCommand";
    }
    return "Unknown";
}

std::string loweredWord(const std::string& word) { return Trellum::trim(Trellum::toLower(word)); }

} // namespace CVAClient
