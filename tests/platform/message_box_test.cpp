/*
 * Checks the ways a message box can get its answer: an installed hook, a fallback that writes the
 * box to standard error and returns the request's default, a prompt on a terminal, and a window on
 * an X display. The fixture clears both display variables, so a test meets a window only after
 * setting DISPLAY itself. Tests that must answer a waiting box fork: the child shows it and exits
 * with 10 plus the answer's number, while the parent waits for the prompt or window, sends input
 * or a signal, and compares the exit status.
 */
#include "platform/console.h"
#include "platform/message_box.h"
#include "platform/message_box_window.h"
#include "support/graphics/x_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: the X headers define macros such as None.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Starts each test without display variables and ends it without a hook, so that neither the
// surrounding desktop nor an earlier test decides how a box is answered.
class PlatformMessageBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied before unsetenv, which may invalidate the pointer from getenv. A
        // variable that was not set adds no entry, so TearDown does not bring it back as an empty
        // one.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
            ::unsetenv(name);
        }
    }
    void TearDown() override
    {
        // A hook may capture locals of its test by reference, as the first test's does, so it must
        // not outlive that test.
        platform::setMessageBoxHook(nullptr);
        ::unsetenv("DISPLAY");
        // DISPLAY is removed before this loop because some tests set it: had it been absent at the
        // start, no saved entry would overwrite their value.
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    // Name and value of the display variables found set before the test.
    std::vector<std::pair<std::string, std::string>> saved_;
};

// The top-level window with this title, once it is shown; 0 when none comes.
Window findShownWindow(Display* display, const std::string& title)
{
    // Shorter than the 20-second alarm in the children, so a window that never comes is noticed
    // here while the child can still end by itself.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < limit) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        // Only direct children of the root are searched, which is where a top-level window sits as
        // long as no window manager reparents it.
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
                    // The title alone does not suffice: a window can be named before it is mapped,
                    // and the caller needs one that is already on screen.
                    if (title == name && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                        attributes.map_state == IsViewable)
                        found = children[i];
                    XFree(name);
                }
            }
            // The list, like each fetched name, is allocated by Xlib and belongs to the caller. It
            // is freed on each pass, before the found window is returned below.
            if (children != nullptr)
                XFree(children);
        }
        if (found != 0)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Sends a press and a release straight to the window, so the input focus does not matter. The
// zeroed event carries no modifiers: XK_n arrives as the plain key. The receiver gets a keycode
// from the server's keyboard map, not the key symbol itself.
void pressKey(Display* display, Window window, KeySym key)
{
    XKeyEvent event{};
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.time = CurrentTime;
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, key);
    event.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
    event.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
    // Without the flush the events could stay in Xlib's output buffer while the caller blocks in
    // waitpid, and the box would wait until the child's alarm.
    XFlush(display);
}

} // namespace

TEST_F(PlatformMessageBox, HookAnswersAndSeesEveryBox)
{
    std::vector<platform::MessageBoxRequest> seen;
    // The request is copied into the vector, so it can be examined after showMessageBox has
    // returned.
    platform::setMessageBoxHook([&](const platform::MessageBoxRequest& request) {
        seen.push_back(request);
        return platform::MessageBoxAnswer::Yes;
    });
    // The default is No while the hook says Yes, so a Yes can only come from the hook.
    const platform::MessageBoxAnswer answer =
        platform::showMessageBox({"Question", "Go on?", platform::MessageBoxIcon::Question,
                                  platform::MessageBoxButtons::YesNo, platform::MessageBoxAnswer::No});
    EXPECT_EQ(answer, platform::MessageBoxAnswer::Yes);
    // Stops the test on a mismatch, since the lines below read seen[0]. One box must also mean
    // exactly one call of the hook.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Question");
    EXPECT_EQ(seen[0].text, "Go on?");
    EXPECT_EQ(seen[0].buttons, platform::MessageBoxButtons::YesNo);
}

TEST_F(PlatformMessageBox, WithNobodyToAnswerTheBoxGoesToStandardErrorWithTheDefault)
{
    // Standard error is captured into a file here, so nobody can answer.
    testing::internal::CaptureStderr();
    const platform::MessageBoxAnswer question =
        platform::showMessageBox({"Question", "Do you want to restart the patcher?",
                                  platform::MessageBoxIcon::Question, platform::MessageBoxButtons::YesNo,
                                  platform::MessageBoxAnswer::No});
    const platform::MessageBoxAnswer error = platform::showMessageBox(
        {"Error", "Line one\nline two", platform::MessageBoxIcon::Error, platform::MessageBoxButtons::Ok,
         platform::MessageBoxAnswer::Ok});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(question, platform::MessageBoxAnswer::No);
    EXPECT_EQ(error, platform::MessageBoxAnswer::Ok);
    // Covers both forms of the output: the YesNo box ends with its default answer in brackets, the
    // box with a single Ok button has none. A line break inside the text is kept as it is.
    EXPECT_EQ(err, "[Question] Do you want to restart the patcher? [No]\n[Error] Line one\nline two\n");
}

TEST_F(PlatformMessageBox, RetryCancelNamesAndDefaults)
{
    EXPECT_STREQ(platform::answerName(platform::MessageBoxAnswer::Retry), "Retry");
    EXPECT_EQ(platform::dismissAnswer(platform::MessageBoxButtons::RetryCancel), platform::MessageBoxAnswer::Cancel);
    // The order counts, not just the set: Retry comes first, and in the window test below Enter
    // gives Retry for these same buttons.
    EXPECT_EQ(platform::buttonAnswers(platform::MessageBoxButtons::RetryCancel),
              (std::vector<platform::MessageBoxAnswer>{platform::MessageBoxAnswer::Retry,
                                                       platform::MessageBoxAnswer::Cancel}));
    const platform::MessageBoxRequest request{"Fatal", "x", platform::MessageBoxIcon::Error,
                                              platform::MessageBoxButtons::RetryCancel,
                                              platform::MessageBoxAnswer::Cancel};
    // The text built here and the text written to standard error below must be identical.
    EXPECT_EQ(platform::describeMessageBox(request), "[Fatal] x [Cancel]\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::showMessageBox(request), platform::MessageBoxAnswer::Cancel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Fatal] x [Cancel]\n");
}

// Runs the box on a pseudo-terminal: the child gets one side as standard input and standard error,
// the parent reads the prompt and types the reply on the other.
TEST_F(PlatformMessageBox, TerminalPromptTakesRAsRetry)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // Both calls must come before the child opens its side; opening a terminal that is still
    // locked fails.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // Copied at once, because ptsname returns a static buffer.
    const std::string terminal = ::ptsname(master);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
        // Status 2 lies below 10, so a failed setup cannot be taken for an answer.
        if (slave < 0 || ::dup2(slave, STDIN_FILENO) < 0 || ::dup2(slave, STDERR_FILENO) < 0)
            ::_exit(2);
        // The default is Cancel, so Retry in the exit status can only come from the typed reply.
        const platform::MessageBoxAnswer answer =
            platform::showMessageBox({"Fatal", "x", platform::MessageBoxIcon::Error,
                                      platform::MessageBoxButtons::RetryCancel, platform::MessageBoxAnswer::Cancel});
        ::_exit(10 + static_cast<int>(answer));
    }
    ASSERT_GT(child, 0);
    // Answer once the prompt is there.
    std::string shown;
    pollfd wait{master, POLLIN, 0};
    // The prompt may arrive in pieces, so it is gathered until the whole choice has been seen. Ten
    // seconds of silence, a failed read or the end of the input also end the loop, and the checks
    // below then show what is lacking.
    while (shown.find("[r]etry/[c]ancel") == std::string::npos && ::poll(&wait, 1, 10000) == 1) {
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_NE(shown.find("[Fatal] x"), std::string::npos);
    // The line end is needed: a terminal in its usual line mode hands input over only once the
    // line is complete.
    ASSERT_EQ(::write(master, "r\n", 2), 2);
    int status = 0;
    // The child is reaped before the master side is closed, since closing it would hang up the
    // terminal under a box still reading.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 10 + static_cast<int>(platform::MessageBoxAnswer::Retry));
}

TEST_F(PlatformMessageBox, DisplayThatDoesNotOpenFallsBackWithoutEndingTheProcess)
{
    ::setenv("DISPLAY", "unix:59999", 1);
    // The box is shown in this process, without a fork, so a failed open that ended the process
    // would take the whole test program with it. Answer and text must be those of the case without
    // a display.
    testing::internal::CaptureStderr();
    const platform::MessageBoxAnswer answer =
        platform::showMessageBox({"Question", "Go on?", platform::MessageBoxIcon::Question,
                                  platform::MessageBoxButtons::YesNo, platform::MessageBoxAnswer::No});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, platform::MessageBoxAnswer::No);
    EXPECT_EQ(err, "[Question] Go on? [No]\n");
}

TEST_F(PlatformMessageBox, WindowOnADisplayTakesTheKeys)
{
    const testsupport::x::PrivateDisplay display;
    if (display.name().empty())
        GTEST_SKIP() << "Xvfb is not available";
    if (platform::messageBoxFontPath().empty())
        GTEST_SKIP() << "no font for the box";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    // Opened before the forks, so the children inherit its descriptor, but only the parent uses
    // it: two processes on one connection would mix up their requests.
    Display* connection = XOpenDisplay(display.name().c_str());
    ASSERT_NE(connection, nullptr);

    struct Row {
        const char* name;
        platform::MessageBoxButtons buttons;
        std::vector<KeySym> keys;
        platform::MessageBoxAnswer expected;
    };
    // Keys are sent in the order listed. With YesNo, Return alone gives Yes, while Tab followed by
    // Return gives No because the selection has moved on by one button.
    const Row rows[] = {
        {"Enter takes the first button", platform::MessageBoxButtons::YesNo, {XK_Return},
         platform::MessageBoxAnswer::Yes},
        {"Tab moves to the second", platform::MessageBoxButtons::YesNo, {XK_Tab, XK_Return},
         platform::MessageBoxAnswer::No},
        {"Escape dismisses", platform::MessageBoxButtons::OkCancel, {XK_Escape},
         platform::MessageBoxAnswer::Cancel},
        {"N answers No", platform::MessageBoxButtons::YesNo, {XK_n}, platform::MessageBoxAnswer::No},
        {"a single button", platform::MessageBoxButtons::Ok, {XK_space}, platform::MessageBoxAnswer::Ok},
        {"Retry comes first", platform::MessageBoxButtons::RetryCancel, {XK_Return},
         platform::MessageBoxAnswer::Retry},
        {"Escape cancels a retry", platform::MessageBoxButtons::RetryCancel, {XK_Escape},
         platform::MessageBoxAnswer::Cancel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Carries the row's name, so the search by title cannot match the box of another row.
        const std::string caption = std::string("Box: ") + row.name;
        // The box runs in a child process, so that a box nobody closes ends
        // with the child instead of holding up the test.
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            // The default is Ok in each row, but only the single-button row expects Ok. In the
            // others a box that fell back to its default would fail.
            const platform::MessageBoxAnswer answer = platform::showMessageBox(
                {caption,
                 "A text long enough to be broken into more than one line by the box, with a line end\nhere.",
                 platform::MessageBoxIcon::Question, row.buttons, platform::MessageBoxAnswer::Ok});
            ::_exit(10 + static_cast<int>(answer));
        }
        ASSERT_GT(child, 0);
        const Window window = findShownWindow(connection, caption);
        // Not fatal, because the child must still be reaped. With no window no key is sent, the
        // alarm ends the child, and the WIFEXITED check fails as well.
        EXPECT_NE(window, 0u);
        if (window != 0) {
            for (const KeySym key : row.keys)
                pressKey(connection, window, key);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 10 + static_cast<int>(row.expected));
    }
    XCloseDisplay(connection);
}

// A console control event (SIGTERM, SIGHUP) while a box waits for its
// answer: the box is dismissed, so that the program can end as asked.
TEST_F(PlatformMessageBox, AConsoleControlEventDismissesTheWindow)
{
    const testsupport::x::PrivateDisplay display;
    if (display.name().empty())
        GTEST_SKIP() << "Xvfb is not available";
    if (platform::messageBoxFontPath().empty())
        GTEST_SKIP() << "no font for the box";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    Display* connection = XOpenDisplay(display.name().c_str());
    ASSERT_NE(connection, nullptr);
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string caption = "Box: signal " + std::to_string(signal);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            // Installed before the box is shown, so it is in place when the signal comes. The
            // default action of both signals would end the child, and the parent expects a normal
            // exit.
            platform::installConsoleControlHandler([](std::uint32_t) { return true; });
            // Here the default is Retry while the parent expects Cancel, which tells a dismissed
            // box from one that returned its default.
            const platform::MessageBoxAnswer answer = platform::showMessageBox(
                {caption, "Waiting for an answer.", platform::MessageBoxIcon::Error,
                 platform::MessageBoxButtons::RetryCancel, platform::MessageBoxAnswer::Retry});
            ::_exit(10 + static_cast<int>(answer));
        }
        ASSERT_GT(child, 0);
        // The signal must wait for the visible window; sent earlier, it could reach the child
        // before the handler is installed.
        EXPECT_NE(findShownWindow(connection, caption), 0u);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 10 + static_cast<int>(platform::MessageBoxAnswer::Cancel));
    }
    XCloseDisplay(connection);
}
