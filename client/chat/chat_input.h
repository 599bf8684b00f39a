#pragma once
// One typed chat line taken apart: its prefix character, its command word
// (lower-cased, ASCII A..Z only), up to three parameters, the rest of the
// line as the message, the raw line and the parse status.
//
// Only the space character separates words: tabs, quotes and punctuation are
// ordinary characters, and two blanks in a row give an empty word. The four
// prefix characters are '!', '#', '$' and '/'.

#include <cstdint>
#include <string>

namespace CVAClient {

class ChatInput {
public:
    enum Status : std::int32_t {
        Ready = 0,            // a prefix character and a command word were found
        Empty = 1,            // made by the default constructor
        Parse = 2,            // parsing under way
        ErrorInvalidChar = 3, // empty line, or no prefix character first
        ErrorNoCommand = 4,   // the line is a prefix character alone
    };

    // Prefix ' ', empty texts, status Empty.
    ChatInput();
    // Parses the text; never fails.
    explicit ChatInput(const std::string& text);
    virtual ~ChatInput();

    char prefix() const { return prefix_; }
    const std::string& command() const { return command_; }
    const std::string& raw() const { return raw_; }
    const std::string& message() const { return message_; }
    const std::string& param1() const { return param1_; }
    const std::string& param2() const { return param2_; }
    const std::string& param3() const { return param3_; }
    Status status() const { return status_; }

    // 3: param1, param2, param3 and message joined by blanks and trimmed;
    // 2: from param2 on; 1: from param3 on; any other count: the message as
    // it stands.
    std::string joinedFrom(int count) const;

    // "Ready", "Empty input", "Parse", "Invalid char_", "Error: No Command",
    // "Unknown status" for any other value.
    std::string statusText() const;
    static std::string statusText(Status status);
    // The enumerator's name; "Unknown" for any other value.
    static std::string statusName(Status status);

    static bool isPrefix(char c);

private:
    char prefix_ = ' ';
    std::string command_;
    std::string raw_;
    std::string message_;
    std::string param1_;
    std::string param2_;
    std::string param3_;
    Status status_ = Empty;
};

// A command's word as the commands compare it: trimmed and lower-cased.
std::string loweredWord(const std::string& word);

} // namespace CVAClient
