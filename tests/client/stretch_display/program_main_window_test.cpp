// The built client under a display, end to end: it opens its window, walks
// its whole start-up, runs its loop, and ends with code 0 when the window is
// asked to close.

#include "../stretch/client_program_run.h"
#include "platform/x11_display.h"
#include "support/fake_http_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

// Last: the X headers define macros such as None and Status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using clientrun::ClientProgram;
using clientrun::splitLines;

// The process id a window carries (_NET_WM_PID); 0 when it has none.
unsigned long windowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == 0)
        return 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data != nullptr)
        XFree(data);
    return pid;
}

// The window of that title (and of that process, where windows name theirs)
// below root; 0 when there is none.
Window findWindow(Display* display, Window root, const std::string& title, pid_t pid)
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            const unsigned long owner = windowPid(display, children[i]);
            if (title == name && (owner == 0 || owner == static_cast<unsigned long>(pid)))
                found = children[i];
            XFree(name);
        }
        if (found == 0)
            found = findWindow(display, children[i], title, pid);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void sendDeleteWindow(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// An X server of the test's own, so that no other test's window shares the
// client's title; stopped with the object.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string number;
        char c = 0;
        while (::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~PrivateDisplay()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Starts the client on its own display, waits for its window and its event
// loop, asks the window to close and returns the exit status (-1 when the
// window never came). The window's size is checked on the way.
int runUntilTheLoopAndClose(ClientProgram& client, const std::string& displayName)
{
    const pid_t pid = client.start(displayName);
    XSetErrorHandler(ignoreXErrors);
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        ADD_FAILURE() << "cannot open " << displayName;
        return ClientProgram::wait(pid, std::chrono::seconds(0));
    }
    Window window = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window == 0 && std::chrono::steady_clock::now() < limit) {
        window = findWindow(display, DefaultRootWindow(display), "Corvessa Beta 0.5", pid);
        int status = 0;
        if (window == 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
            XCloseDisplay(display);
            ADD_FAILURE() << "the client ended before its window came\n" << client.error();
            return status;
        }
        if (window == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (window == 0) {
        XCloseDisplay(display);
        ADD_FAILURE() << "no window titled \"Corvessa Beta 0.5\"";
        ClientProgram::wait(pid, std::chrono::seconds(0));
        return -1;
    }
    XWindowAttributes attributes{};
    EXPECT_NE(XGetWindowAttributes(display, window, &attributes), 0);
    EXPECT_EQ(attributes.width, 1024);
    EXPECT_EQ(attributes.height, 768);

    // The close request once the loop runs.
    const auto loopLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto running = [&] {
        const std::vector<std::string> lines = client.clientInfoLines();
        return std::find(lines.begin(), lines.end(), "Starting event loop...") != lines.end();
    };
    while (!running() && std::chrono::steady_clock::now() < loopLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sendDeleteWindow(display, window);
    const int status = ClientProgram::wait(pid);
    XCloseDisplay(display);
    return status;
}

TEST(ProgramMainWindow, OpensItsWindowRunsItsStartUpAndEndsWithZeroWhenClosed)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    ClientProgram client;
    const int status = runUntilTheLoopAndClose(client, server.name());
    client.expectCleanEndWithoutPatcher(status);

    // The start-up's lines in order; the environment lines sit between
    // "Environment info..." and "Starting Winsock...".
    const std::vector<std::string> lines = client.clientInfoLines();
    const std::vector<std::string> before = {
        "Starting CVAClient...",        "Initializing game variables...", "Initialize fields...",
        "Initializing game window...",  "Loading buffers...",             "Testing system speed...",
        "Getting video type...",        "Loading images...",              "Loading fonts...",
        "Loading shaders...",           "Loading data...",                "Initializing game sounds...",
        "Loading item descriptions...", "Loading assets into memory...",  "Testing shader support..."};
    ASSERT_GE(lines.size(), before.size() + 8);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(before.size())), before);
    std::size_t at = before.size();
    EXPECT_EQ(lines[at].rfind("Using OpenGL version: ", 0), 0u) << lines[at];
    const std::vector<std::string> middle = {"Shaders are supported and ready to use!", "Preparing the GUI...",
                                             "Initializing Particle engine...", "Initializing game state...",
                                             "Environment info..."};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(at + 1),
                                       lines.begin() + static_cast<long>(at + 1 + middle.size())),
              middle);
    at += 1 + middle.size();
    const auto winsock = std::find(lines.begin(), lines.end(), "Starting Winsock...");
    ASSERT_NE(winsock, lines.end());
    const std::vector<std::string> environment(lines.begin() + static_cast<long>(at), winsock);
    EXPECT_NE(std::find(environment.begin(), environment.end(), "cwd = " + client.program.path()), environment.end());
    EXPECT_NE(std::find(environment.begin(), environment.end(), "w6+ = true"), environment.end());
    ASSERT_NE(winsock + 1, lines.end());
    EXPECT_EQ(*(winsock + 1), "Starting event loop...");

    const std::string log = testsupport::readBytes(client.program / "Log/" + [&] {
        for (const std::string& name : testsupport::entryNames(client.program / "Log"))
            if (name.find(".combine.log") != std::string::npos)
                return name;
        return std::string();
    }());
    for (const char* absent : {"Initializing background space parallax...", "Winsock failed", "Unclean client exit!"})
        EXPECT_EQ(log.find(absent), std::string::npos) << absent;

    // The configuration was saved at exit, and nothing crashed.
    const std::vector<std::string> configuration = testsupport::entryNames(client.program / "Configuration");
    EXPECT_NE(std::find(configuration.begin(), configuration.end(), "client.ini"), configuration.end());
    EXPECT_NE(std::find(configuration.begin(), configuration.end(), "video.ini"), configuration.end());
    for (const std::string& name : testsupport::entryNames(client.program / "Data"))
        EXPECT_FALSE(name.size() >= 4 && name.compare(name.size() - 4, 4, ".dmp") == 0) << name;
}

// The start-up route of the real client: it carries out the cleanup, checks
// its version against the web API and loads the changelogs before the loop.
TEST(ProgramMainWindow, TheStartUpRouteCleansUpAndChecksTheVersionBeforeTheLoop)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target == "/?GetServerChangelog")
            reply.body = "Server notes";
        else if (request.target.rfind("/?get=status", 0) == 0)
            reply.body = "Main\t127.0.0.1\t4005\t3\tOnline\n";
        else
            reply.body = "12";
        return reply;
    });
    ClientProgram client;
    testsupport::writeBytes(client.program / "Configuration/logging.ini",
                            "fileLogging=true\r\nlauncherLevel=Info\r\n");
    testsupport::writeBytes(client.program / "version", "12");
    testsupport::writeBytes(client.program / "Changelog.xml",
                            "<?xml version=\"1.0\"?>\n<patches>\n  <patch version=\"1.2\">\n"
                            "    <launcher><item>Faster list</item></launcher>\n"
                            "    <client version=\"0.5.35\"><change>Fixed chat</change></client>\n"
                            "  </patch>\n</patches>\n");
    testsupport::writeBytes(client.program / "old.log", "old");
    ::mkdir((client.program / "Data").c_str(), 0700);
    testsupport::writeBytes(client.program / "Data/Cleanup.ini", "[deleteOnce]\nold.log=\n");
    testsupport::writeBytes(client.program / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");

    const int status = runUntilTheLoopAndClose(client, server.name());
    client.expectCleanEndWithoutPatcher(status);

    const std::vector<std::string> lines = client.infoLines("launcher");
    const std::vector<std::string> route = {"Performing cleanup...", "Deleted 'old.log'! (once)", "Checking update...",
                                            "Latest version detected! (12)", "Loading changelog..."};
    ASSERT_GE(lines.size(), route.size()) << client.error();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(route.size())), route);
    EXPECT_FALSE(testsupport::exists(client.program / "old.log"));
    EXPECT_EQ(testsupport::readBytes(client.program / "Data/Cleanup.ini"),
              ";Do not change this file!\r\n\r\n[deleteOnce]\r\n");
}

} // namespace
