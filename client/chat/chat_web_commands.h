#pragma once
// The chat commands that ask the outside world: calc (the calculator window,
// or the web API's operator list and details), brannock (a joke), clock
// (local time and date texts, a Discordian date from a date service),
// google (the first result of a web search), http (disabled) and yoda (a
// sentence in playful word order, said in chat).
//
// Every one runs its body on the one command worker (runThreaded). Bodies
// print through the chat's print functions, which queue for the main
// thread, and hand window work to the main thread (chatPostToMainThread);
// they never wait for it.
//
// Web requests: every request has a time-out (chatWebTimeoutMs) and a
// connect time-out; a reply counts only with transfer result 0, status 200
// and a body of at most chatWebBodyLimit bytes. A reply that does not count
// reads as the empty body. Hosts come from Services.ini [chat] and [api].

#include "client/chat/chat_row_command.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace CVAClient {

inline constexpr int chatWebTimeoutMs = 15000;
inline constexpr int chatWebConnectTimeoutMs = 5000;
inline constexpr std::int64_t chatWebBodyLimit = 65536;

struct ChatWebReply {
    long status = 0;  // the response code; 0 when the transfer failed
    std::string body; // "" unless the reply counts
};

// Query parameters in the order a command sets them: the request's
// parameter table keeps them in buckets by that order.
using ChatWebParameters = std::vector<std::pair<std::string, std::string>>;

// One GET (no form fields) or multipart POST; parameters go to the query of
// a GET in the parameter table's order. caFile as the [api] key gives it.
ChatWebReply chatWebRequest(const std::string& url, const ChatWebParameters& parameters,
                            const std::map<std::string, std::string>& formFields, const std::string& caFile = "");
// The texts the commands take from a reply body; "" when it has none.
std::string chatReplyJoke(const std::string& body);          // "value"
std::string chatReplyYoda(const std::string& body);          // "translated" of "contents"
bool chatReplyDiscordianDate(const std::string& body, std::string& text); // has "ddate"
// The first result's title and content, cleaned for the chat; false when
// the reply holds no result.
bool chatReplySearch(const std::string& body, std::string& title, std::string& content);

// Tests: a shorter time-out for every following request; 0 restores the
// standard one.
void chatSetWebTimeoutForTesting(int timeoutMs);

class ChatCommandCalc final : public ChatRowCommand<8> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;

    enum class ReplyMode { Details, List };
    static void threadBody(ChatInput* input);
    static void printReply(const std::string& reply, ReplyMode mode);
};

class ChatCommandBrannock final : public ChatRowCommand<12> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);
};

class ChatCommandClock final : public ChatRowCommand<14> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);

    static void printTime();
    static void printDate();
    static void printSentence();
    static void printDiscordianDate(const ChatInput& input);

    // Tests: the clock and the local-time conversion (false: it failed);
    // empty functions restore time() and localtime_r. Set while no body runs.
    using Now = std::function<std::time_t()>;
    using ToLocal = std::function<bool(std::time_t, std::tm&)>;
    static void setClockForTesting(Now now, ToLocal toLocal);
};

class ChatCommandGoogle final : public ChatRowCommand<32> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);
};

class ChatCommandHTTP final : public ChatRowCommand<38> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);
};

class ChatCommandYoda final : public ChatRowCommand<71> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);
    // Whether a translation may be said in the player's name: 1..253 bytes,
    // not beginning with a command prefix, no control byte.
    static bool isSayable(const std::string& text);
};

} // namespace CVAClient
