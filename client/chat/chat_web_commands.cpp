/*
 * Answers chat commands with the help of web services, the local clock and the calculator window.
 * A command's body runs on the worker, sends its request through chatWebRequest() and passes the
 * reply to a small parser that takes out the text to print. Failures travel as empty or missing
 * values: the request function catches exceptions and leaves the body empty, and the commands turn
 * that into a message. Work on the calculator window and the help is posted to the main thread
 * with copied values. The timeout and the clock can be replaced for tests, so both are guarded
 * against use from two threads.
 */
#include "client/chat/chat_web_commands.h"

#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "trellum/http.h"
#include "trellum/json.h"
#include "trellum/text.h"

#include <atomic>
#include <mutex>
#include <regex>

namespace CVAClient {

namespace {

// Milliseconds; 0 means that the normal limits apply. Atomic because a test sets it while requests
// read it on another thread.
std::atomic<int> webTimeoutOverride{0};

// Compiled once before main; the calc body only searches with them.
const std::regex operatorTest("(op|operator|operators|ops|stx|syn|syntax)");
const std::regex angleTest("(deg|rad)");

// Guards the two functions below as a pair.
std::mutex clockMutex;
ChatCommandClock::Now clockNow;
ChatCommandClock::ToLocal clockToLocal;

// Fills out with the local time and returns false if the conversion fails, in which case the
// caller must not use it. Both replacements are copied under one lock and called outside it, so
// they can't come from two different setClockForTesting() calls.
bool localNow(std::tm& out)
{
    ChatCommandClock::Now now;
    ChatCommandClock::ToLocal toLocal;
    {
        const std::lock_guard<std::mutex> lock(clockMutex);
        now = clockNow;
        toLocal = clockToLocal;
    }
    const std::time_t seconds = now ? now() : std::time(nullptr);
    if (toLocal)
        return toLocal(seconds, out);
    // localtime_r() writes into the caller's struct, whereas localtime() uses a shared buffer that
    // another thread could overwrite.
    return localtime_r(&seconds, &out) != nullptr;
}

// A reply that parses to something other than an object, such as an array, becomes an empty
// object. The parsers below can then look up members without checking the type themselves.
Trellum::JsonObject topObject(const std::string& body)
{
    const Trellum::JsonValue value = Trellum::jsonParse(body);
    if (value.type() != Trellum::JsonType::Object)
        return {};
    return value.object();
}

} // namespace

// --- Web requests --------------------------------------------------------------------

ChatWebReply chatWebRequest(const std::string& url, const ChatWebParameters& parameters,
                            const std::map<std::string, std::string>& formFields, const std::string& caFile)
{
    ChatWebReply reply;
    // Read once, so both timeouts of a request come from the same value. A positive override
    // replaces the total limit but can only shorten the connect limit.
    const int override = webTimeoutOverride.load();
    try {
        HttpRequest request;
        request.setUrl(url)
            .setOption("timeoutMs", std::to_string(override > 0 ? override : chatWebTimeoutMs))
            .setOption("connectTimeoutMs", std::to_string(override > 0 ? std::min(override, chatWebConnectTimeoutMs)
                                                                       : chatWebConnectTimeoutMs))
            .storeResponse()
            .setBodyLimit(chatWebBodyLimit);
        // Without a file the option is left unset, so the HTTP class keeps its own default.
        if (!caFile.empty())
            request.setOption("caFile", caFile);
        // Form fields turn the request into a POST. The parameters are added separately, so a
        // request may carry both.
        if (!formFields.empty()) {
            request.setMethod("POST");
            for (const auto& [key, value] : formFields)
                request.setFormField(key, value);
        }
        for (const auto& [key, value] : parameters)
            request.setParameter(key, value);
        request.perform();
        // The status is taken over only if the transfer itself succeeded. A status such as 404
        // still reaches the caller, though with an empty body.
        if (request.getResultCode() == 0)
            reply.status = request.getResponseCode();
        // Only a whole 200 reply is read. The error page of a failing service
        // would otherwise be printed as an answer (the calculator shows any
        // body as the operator's details: a failure shown as success), and a
        // body past the limit is outside input without a bound.
        if (reply.status == 200 && !request.bodyLimitExceeded())
            reply.body = request.getResponse();
    } catch (const std::exception& error) {
        Log::write(std::string("Chat web request failed: ") + error.what(), Log::ChannelClient, Log::LevelError);
        // Drops whatever was filled in before the exception, so a caller can't mistake half a
        // reply for an answer.
        reply = {};
    }
    return reply;
}

void chatSetWebTimeoutForTesting(int timeoutMs)
{
    // Zero and negative values both switch the override off.
    webTimeoutOverride.store(timeoutMs > 0 ? timeoutMs : 0);
}

std::string chatReplyJoke(const std::string& body)
{
    return topObject(body).getString(std::string("value"));
}

std::string chatReplyYoda(const std::string& body)
{
    return topObject(body).getObject(std::string("contents")).getString(std::string("translated"));
}

// The presence of the member decides, not its content. On false the caller's text is left as it
// was.
bool chatReplyDiscordianDate(const std::string& body, std::string& text)
{
    const Trellum::JsonObject top = topObject(body);
    if (!top.has(std::string("ddate")))
        return false;
    text = top.getString(std::string("ddate"));
    return true;
}

// Uses the first result and ignores the rest. On false, when there are no results, neither output
// is touched.
bool chatReplySearch(const std::string& body, std::string& title, std::string& content)
{
    const Trellum::JsonArray results =
        topObject(body).getObject(std::string("responseData")).getArray(std::string("results"));
    if (results.values.empty())
        return false;
    const Trellum::JsonObject first = results.getObject(0);
    // The two lists are paired by position and must stay the same length. The first two entries
    // are the escape sequences spelled out as text, not the characters. Bold tags become quotation
    // marks, so "<b>ship</b>" turns into "ship" with the quotes, and a line break becomes a space.
    const std::vector<std::string> searches = {"\\u003c", "\\u003e", "<b>", "</b>", "\n"};
    const std::vector<std::string> replacements = {"<", ">", "\"", "\"", " "};
    title = Trellum::replaceAllList(searches, replacements, first.getString(std::string("titleNoFormatting")));
    content = Trellum::replaceAllList(searches, replacements, first.getString(std::string("content")));
    Trellum::stripNonAscii(title);
    Trellum::stripNonAscii(content);
    return true;
}

// --- calc ------------------------------------------------------------------------------

void ChatCommandCalc::execute()
{
    runThreaded(&threadBody);
}

std::vector<std::string> ChatCommandCalc::help() const
{
    return {"'%s expression [angle]' calculates an 'expression' in calculator window with optional 'angle' mode.",
            "Supported angles: deg (default) and rad.",
            "'%s operator' displays details of operator 'operator'.",
            "'%s operators' shows a list of supported operators.",
            "Possible 'operators' values are: op, operator, operators, ops, stx, syn and syntax.",
            "Technical details: This is possible through RPN (" + Services::chatAddresses().rpnArticle + ")"};
}

// Takes one of two paths: a line with an operator word asks the web service about operators, while
// other lines go to the calculator window and need no request.
void ChatCommandCalc::threadBody(ChatInput* input)
{
    if (!input)
        return;
    // This searches the whole raw line, so the word is found wherever it stands.
    if (std::regex_search(input->raw(), operatorTest)) {
        // param1 is left out: the argument is what follows the first word.
        const std::string text = input->joinedFrom(2);
        const Services::WebApi& api = Services::webApi();
        // Text after the operator word asks for that one operator; without it the service is asked
        // for the list. The same flag later picks how the reply is printed.
        const bool details = !text.empty();
        const ChatWebReply reply =
            chatWebRequest(api.url + "?CalcRPN", {},
                           details ? std::map<std::string, std::string>{{"operator", text}}
                                   : std::map<std::string, std::string>{{"operators", "1"}},
                           api.caFile);
        printReply(reply.body, details ? ReplyMode::Details : ReplyMode::List);
        return;
    }
    GuiWindowCalculator::AngleMode mode = GuiWindowCalculator::AngleMode::Degree;
    std::string expression = input->joinedFrom(3);
    std::smatch match;
    if (std::regex_search(expression, match, angleTest)) {
        // A copy is needed: the match points into expression, which is assigned anew two lines
        // below.
        const std::string angle = match.str(0);
        mode = angle == "rad" ? GuiWindowCalculator::AngleMode::Radiant : GuiWindowCalculator::AngleMode::Degree;
        // Removes the angle word so that the calculator gets the bare expression: "sin(90) deg"
        // becomes "sin(90)" in degree mode.
        expression = Trellum::trim(Trellum::replaceAll(angle, "", expression));
    }
    // The window lives on the main thread: the work is handed over there.
    chatPostToMainThread([expression, mode]() {
        GuiWindowCalculator* window = Gui::Calculator;
        // Checked when the lambda runs, on the thread that owns the window, and not when it is
        // posted.
        if (!window)
            return;
        if (!window->isVisible())
            window->show();
        // While a modal window is open the calculator is shown and filled, but it does not take
        // the focus from that window.
        if (!Current::modal)
            Current::active = window;
        if (expression.empty())
            window->clear();
        else
            window->calculate(expression, mode);
    });
}

// The order of the tests decides: a reply that contains "error" anywhere counts as an invalid
// expression even if it also contains "undefined". The operator list is passed as an argument and
// not as the format, so a percent sign in it is printed as it is.
void ChatCommandCalc::printReply(const std::string& reply, ReplyMode mode)
{
    if (Trellum::contains(reply, "error"))
        chatPrint("Invalid expression!", ChatColor::Red);
    else if (Trellum::contains(reply, "undefined"))
        chatPrint("Undefined operator!", ChatColor::Red);
    else if (reply == "Unknown action!")
        chatPrint("Unknown action!", ChatColor::Red);
    else if (mode == ReplyMode::Details)
        chatPrint(reply, ChatColor::Yellow);
    else
        chatPrintWarning("Supported operators are: %s", reply.c_str());
}

// --- brannock --------------------------------------------------------------------------

void ChatCommandBrannock::execute()
{
    runThreaded(&threadBody);
}

std::vector<std::string> ChatCommandBrannock::help() const
{
    // Cuts the scheme off the configured address for display. For "https" the separator is found
    // at position 5, so 8 characters are removed; an address without a scheme is shown whole.
    std::string host = Services::chatAddresses().jokes;
    const std::size_t scheme = host.find("://");
    if (scheme != std::string::npos)
        host.erase(0, scheme + 3);
    return {"'%s' Outputs a random Brannock Tessary joke.", "Great thx to " + host};
}

void ChatCommandBrannock::threadBody(ChatInput* input)
{
    if (!input)
        return;
    const ChatWebReply reply = chatWebRequest(Services::chatAddresses().jokes + "/jokes/random", {}, {});
    const std::string joke = chatReplyJoke(reply.body);
    // A failed request, a status other than 200 and a reply without the expected member all arrive
    // here as an empty joke.
    if (joke.empty())
        chatPrint("Something went wrong!", ChatColor::Red);
    else
        chatPrint(joke, ChatColor::Green);
}

// --- clock -----------------------------------------------------------------------------

void ChatCommandClock::execute()
{
    runThreaded(&threadBody);
}

// The command words are written out because one class serves several of them, and the usual
// placeholder could name just one.
std::vector<std::string> ChatCommandClock::help() const
{
    return {"'/clock' shows this help.", "'/date' shows current date in YYYY-MM-DD format.",
            "'/ddate [day] [month] [year]' shows the current discordian date or the discordian date of 'day', "
            "'month' and 'year'.",
            "'/gdate' shows current gregorian date as a human readable sentence.",
            "'/time' shows current time in HH:MM:SS format."};
}

// Chooses by the command word that was typed, not by a parameter. Words other than the four
// handled here lead to the help.
void ChatCommandClock::threadBody(ChatInput* input)
{
    if (!input)
        return;
    const std::string& word = input->command();
    if (word == "date")
        printDate();
    else if (word == "ddate")
        printDiscordianDate(*input);
    else if (word == "gdate")
        printSentence();
    else if (word == "time")
        printTime();
    else {
        // The help goes through the command factory, which the main thread owns.
        const char prefix = input->prefix();
        // Copied because word refers into the input, which the posted lambda must not depend on.
        const std::string command = word;
        chatPostToMainThread([prefix, command] { chatShowHelp(prefix, command); });
    }
}

void ChatCommandClock::printTime()
{
    std::tm now{};
    if (!localNow(now)) {
        chatPrintError("Failed to get current time and date!");
        return;
    }
    chatPrintSuccess("Time is: %02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
}

void ChatCommandClock::printDate()
{
    std::tm now{};
    if (!localNow(now)) {
        chatPrintError("Failed to get current time and date!");
        return;
    }
    // The struct counts years from 1900 and months from 0: 5 March 2024 is held as 124, 2 and 5
    // and printed as 2024-03-05.
    chatPrintSuccess("Date is: %04d-%02d-%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

void ChatCommandClock::printSentence()
{
    std::tm now{};
    if (!localNow(now)) {
        chatPrintError("Failed to get current time and date!");
        return;
    }
    static const char* const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const char* weekday = now.tm_wday >= 0 && now.tm_wday <= 6 ? weekdays[now.tm_wday] : "???";
    const char* month = now.tm_mon >= 0 && now.tm_mon <= 11 ? months[now.tm_mon] : "???";
    std::string day;
    switch (now.tm_mday) {
    case 1:
        day = "1st";
        break;
    case 2:
        day = "2nd";
        break;
    case 3:
        day = "3rd";
        break;
    default:
        day = std::to_string(now.tm_mday) + "th";
    }
    chatPrintSuccess("Today is %s, the %s day of %s in the Year %d.", weekday, day.c_str(), month,
                     now.tm_year + 1900);
}

void ChatCommandClock::printDiscordianDate(const ChatInput& input)
{
    // Parameters that were not typed are left out of the query instead of being sent empty.
    ChatWebParameters query;
    if (!input.param1().empty())
        query.emplace_back("year", input.param1());
    if (!input.param2().empty())
        query.emplace_back("month", input.param2());
    if (!input.param3().empty())
        query.emplace_back("day", input.param3());
    // Asks for JSON, the one form chatReplyDiscordianDate() can read.
    query.emplace_back("output", "json");
    const ChatWebReply reply = chatWebRequest(Services::chatAddresses().dates, query, {});
    std::string text;
    if (chatReplyDiscordianDate(reply.body, text))
        chatPrint(text, ChatColor::Green);
    else
        chatPrint("Something went wrong!", ChatColor::Red);
}

// Empty functions bring back the system clock and the system's conversion. Each can be replaced
// without the other.
void ChatCommandClock::setClockForTesting(Now now, ToLocal toLocal)
{
    const std::lock_guard<std::mutex> lock(clockMutex);
    clockNow = std::move(now);
    clockToLocal = std::move(toLocal);
}

// --- google ----------------------------------------------------------------------------

void ChatCommandGoogle::execute()
{
    runThreaded(&threadBody);
}

std::vector<std::string> ChatCommandGoogle::help() const
{
    return {"'%s search' Uses Google-API to show first search result of 'search' expression."};
}

void ChatCommandGoogle::threadBody(ChatInput* input)
{
    if (!input)
        return;
    const ChatWebReply reply =
        chatWebRequest(Services::chatAddresses().search + "/ajax/services/search/web",
                       {{"v", "1.0"}, {"q", input->joinedFrom(3)}, {"userip", "127.0.0.1"}}, {});
    // Tested before parsing: the body is empty for this status, so the parser would report an
    // invalid response and hide the real cause. Other failures do end in that message.
    if (reply.status == 404) {
        chatPrint("Error 404 - Not Found!", ChatColor::Red);
        return;
    }
    std::string title;
    std::string content;
    if (!chatReplySearch(reply.body, title, content)) {
        chatPrint("Invalid or empty google response!", ChatColor::Red);
        return;
    }
    chatPrint(title, ChatColor::Green);
    chatPrint(content, ChatColor::Green);
}

// --- http ------------------------------------------------------------------------------

void ChatCommandHTTP::execute()
{
    runThreaded(&threadBody);
}

std::vector<std::string> ChatCommandHTTP::help() const
{
    return {"'%s' is currently disabled."};
}

void ChatCommandHTTP::threadBody(ChatInput* input)
{
    if (!input)
        return;
    chatPrint("Command currently disabled due to missing functions (stripHTMLTags, qs string POST injection)",
              ChatColor::Red);
}

// --- yoda ------------------------------------------------------------------------------

void ChatCommandYoda::execute()
{
    runThreaded(&threadBody);
}

std::vector<std::string> ChatCommandYoda::help() const
{
    return {"'%s text' Converts 'text' to Yoda-Speak. Great thx to " + Services::chatAddresses().yodaSite +
            "/api/yoda."};
}

// Says whether a text may go out as one chat line: not empty, at most 253 bytes, no command prefix
// in front and no control bytes. A text of 253 bytes passes and one of 254 does not. The length is
// counted in bytes, so UTF-8 letters beyond ASCII count more than once.
bool ChatCommandYoda::isSayable(const std::string& text)
{
    // The test for an empty text must come first, as front() below needs at least one character.
    if (text.empty() || text.size() > 253)
        return false;
    if (ChatInput::isPrefix(text.front()))
        return false;
    // The loop variable is unsigned on purpose. With a signed char, bytes from 0x80 up would be
    // negative, fall below 0x20 and cause UTF-8 text to be refused.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

void ChatCommandYoda::threadBody(ChatInput* input)
{
    if (!input)
        return;
    const std::string text = input->joinedFrom(3);
    if (text.empty()) {
        chatPrint("Speak like yoda for the next time I will. Herh herh herh.", ChatColor::Yellow);
        return;
    }
    // Printed before the request because the worker then waits for the service, up to the timeout.
    chatPrint("Converting to yoda speak... (may take a while)", ChatColor::Lavender);
    const Services::WebApi& api = Services::webApi();
    const ChatWebReply reply = chatWebRequest(api.url + "?CalcYoda", {}, {{"sentence", text}}, api.caFile);
    const std::string translated = chatReplyYoda(reply.body);
    // An empty translation covers a failed request as well as a reply without the expected
    // members, and nothing is said in chat.
    if (translated.empty()) {
        chatPrint("Converting to yoda speak failed!", ChatColor::Red);
        return;
    }
    chatPrint(translated, ChatColor::Green);
    // The translation is a web service's text, said in the player's name.
    // Sent as it is, one that begins with a command character would make the
    // server run a command of the service's choosing for the player, and a
    // control byte or an over-long line would break the server's line: such
    // a text is printed but not said.
    if (isSayable(translated))
        chatSend(translated);
    else
        Log::write("Yoda translation not sent: it could be taken for a command", Log::ChannelClient,
                   Log::LevelWarning);
}

} // namespace CVAClient
