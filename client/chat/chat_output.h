#pragma once
// The chat's output and send roads, the eight chat colours, the printf-style
// print helpers in fixed colours, and the hand-over from worker threads to
// the main thread.
//
// Two callbacks carry everything: the output callback shows a text in a
// colour, the send callback gives a text to the game server. Both are empty
// until chatSetCallbacks installs them; until then prints and sends do
// nothing.
//
// Threads: chatSetCallbacks records the calling thread as the main thread.
// A print from any other thread is appended, with its colour, to one
// mutex-guarded queue, and so is every task of chatPostToMainThread; the
// main thread delivers the queue in order in chatPump (the dispatcher calls
// it first, and the game tick once per frame). Sends go straight through the
// send callback from any thread. Before any main thread is recorded every
// thread counts as the main thread.
//
// Formats: the helpers take a printf format and its arguments; a format the
// formatter rejects gives "", which is still printed, sent or run. Outside
// text is always an argument, never the format.

#include <functional>
#include <string>

namespace sf {
class Color;
}

namespace CVAClient {

using ChatOutputCallback = std::function<void(std::string, sf::Color)>;
using ChatSendCallback = std::function<void(std::string)>;

// The chat colours by index, each with alpha 255.
enum class ChatColor : int {
    Blue = 0,      // 0, 0, 255
    LightBlue = 1, // 85, 170, 255
    Green = 2,     // 0, 255, 0
    Lavender = 3,  // 120, 120, 245
    Orange = 4,    // 255, 128, 0
    Red = 5,       // 255, 0, 0
    White = 6,     // 255, 255, 255
    Yellow = 7,    // 255, 255, 0
};
inline constexpr int chatColorCount = 8;

// The colour of an index 0..7; White for any other index.
const sf::Color& chatColor(int index);
const sf::Color& chatColor(ChatColor color);
// "Blue" .. "Yellow" for a chat colour, else "r,g,b,a".
std::string chatColorNameForTesting(const sf::Color& colour);

// Installs both callbacks (output first, then send) and records the calling
// thread as the main thread.
void chatSetCallbacks(ChatOutputCallback output, ChatSendCallback send);

// Shows the text. A text holding "\n" is split there and each non-empty
// piece goes out in the same colour; any other text goes whole, "" too.
void chatPrint(const std::string& text, const sf::Color& colour);
void chatPrint(const std::string& text, ChatColor color);

void chatPrintError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));   // Red
void chatPrintWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2))); // Yellow
void chatPrintSuccess(const char* fmt, ...) __attribute__((format(printf, 1, 2))); // Green
void chatPrintNotice(const char* fmt, ...) __attribute__((format(printf, 1, 2)));  // Lavender
void chatPrintInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));    // LightBlue

// Gives a copy of the text to the send callback.
void chatSend(const std::string& text);
void chatSendFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats and runs the result through ChatFactory::execute.
void chatExecuteFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Queues a task for the main thread; it runs in the next chatPump, after the
// prints queued before it.
void chatPostToMainThread(std::function<void()> task);
// Main thread: delivers the queued prints and runs the queued tasks, in
// order, without holding the queue's lock.
void chatPump();
// Whether the calling thread is the recorded main thread (true while none
// is recorded).
bool chatOnMainThread();

} // namespace CVAClient
