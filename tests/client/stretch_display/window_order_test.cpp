// The launcher's windows stacked as a player expects, seen on the played
// screen: About, opened from the launcher, shows in front of it; a press
// on the launcher's title bar drags the launcher and leaves it active.
// Only X events reach the client; the screen is read back after each step.

#include "client_window_run.h"
#include "platform/x11_display.h"
#include "support/fake_tls_server.h"
#include "support/graphics/x_control.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using clientrun::ClientProgram;

// The launcher on the 1024 x 768 game window: 413 x 300, centred on the
// 1024 x 704 interface; its title strip is y 234 to 250.
constexpr int launcherLeft = 306;
constexpr int launcherTop = 234;
constexpr int launcherWidth = 413;
constexpr int launcherHeight = 300;
constexpr int aboutButtonX = 460;
constexpr int aboutButtonY = 524;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    int brightness(int x, int y) const
    {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
        return (rgba[at] + rgba[at + 1] + rgba[at + 2]) / 3;
    }
};

Picture picture(const testsupport::x::Connection& x, unsigned long window, const std::string& name)
{
    Picture shot;
    shot.rgba = x.rgba(window, shot.width, shot.height);
    const std::string path = clientrun::besideTheBinary(name);
    if (!shot.rgba.empty() && !path.empty()) {
        sf::Image image;
        image.create(static_cast<unsigned>(shot.width), static_cast<unsigned>(shot.height), shot.rgba.data());
        image.saveToFile(path);
    }
    return shot;
}

// The pixels of the rectangle that are bright in the second picture and
// were not in the first. The launcher's background is translucent: a window
// behind it shows through dimmed, never bright.
int newlyBright(const Picture& before, const Picture& after, int left, int top, int width, int height)
{
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            count += before.brightness(x, y) < 200 && after.brightness(x, y) >= 200 ? 1 : 0;
    return count;
}

// The launcher's bright pixels (its frame, lines and texts in the active
// colour) of the first picture, and the share of them that are as bright
// at the same place shifted by (dx, dy) in the second.
double brightKept(const Picture& before, const Picture& after, int dx, int dy)
{
    int bright = 0;
    int kept = 0;
    for (int y = launcherTop; y < launcherTop + launcherHeight; ++y)
        for (int x = launcherLeft; x < launcherLeft + launcherWidth; ++x) {
            if (before.brightness(x, y) < 200)
                continue;
            ++bright;
            kept += after.brightness(x + dx, y + dy) >= 200 ? 1 : 0;
        }
    return bright == 0 ? 0.0 : static_cast<double>(kept) / bright;
}

class WindowOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::canOpenX11Display())
            GTEST_SKIP() << "no X display";
        if (server_.name().empty())
            GTEST_SKIP() << "no Xvfb to start";
        const std::string demo =
            std::string("'" CVADEMODATA_PROGRAM "' '") + client_.program.path() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(demo.c_str()), 0);
        testsupport::writeBytes(client_.program / "Services.ini",
                                "[api]\r\nurl=" + api_.url("/") + "\r\ncaFile=test-ca.pem\r\n");
        testsupport::writeBytes(client_.program / "test-ca.pem", api_.certificatePem());
        testsupport::writeBytes(client_.program / "Configuration/logging.ini",
                                "fileLogging=true\r\nlogLevel=All\r\nlauncherLevel=Info\r\n");
        pid_ = client_.start(server_.name());
        x_ = std::make_unique<testsupport::x::Connection>(server_.name());
        ASSERT_TRUE(x_->isOpen());
        const bool listed = clientrun::waitUntil(
            pid_, [&] { return clientrun::hasLine(client_.infoLines("launcher"), "Found 1 server(s)!"); });
        window_ = clientrun::waitForGameWindow(*x_, pid_);
        ASSERT_TRUE(listed && window_ != 0) << client_.error();
        // The launcher shows a few frames after its log line: wait until its
        // title bar is drawn.
        ASSERT_TRUE(clientrun::waitUntil(pid_, [&] {
            const Picture shot = picture(*x_, window_, "WindowOrder-launcher.png");
            if (shot.rgba.empty() || shot.width < 1024 || shot.height < 768)
                return false;
            for (int y = launcherTop + 2; y < launcherTop + 15; ++y)
                for (int x = 450; x < 575; ++x)
                    if (shot.brightness(x, y) >= 200)
                        return true;
            return false;
        }));
        launcher_ = picture(*x_, window_, "WindowOrder-launcher.png");
    }

    void TearDown() override
    {
        if (pid_ > 0)
            clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    }

    // A frame or two for the client to take what it was sent.
    void settle() { clientrun::waitUntil(pid_, [] { return false; }, std::chrono::seconds(1)); }

    testsupport::x::PrivateDisplay server_;
    testsupport::FakeTlsServer api_{[](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target.rfind("/?get=status&token=", 0) == 0) {
            reply.body = "Testserver\t127.0.0.1\t4005\t1\tOnline\n";
        } else {
            reply.status = 404;
            reply.body = "not here";
        }
        return reply;
    }};
    ClientProgram client_;
    pid_t pid_ = -1;
    std::unique_ptr<testsupport::x::Connection> x_;
    unsigned long window_ = 0;
    Picture launcher_;
};

TEST_F(WindowOrder, AboutOpensInFrontOfTheLauncher)
{
    x_->click(window_, aboutButtonX, aboutButtonY);
    // About lies over the launcher's lists: inside the launcher, away from
    // its buttons, About's texts and lines show at full brightness only when
    // it is in front.
    int bright = 0;
    clientrun::waitUntil(
        pid_,
        [&] {
            const Picture shot = picture(*x_, window_, "WindowOrder-about.png");
            bright = shot.rgba.empty()
                         ? 0
                         : newlyBright(launcher_, shot, launcherLeft + 10, launcherTop + 40, launcherWidth - 20, 200);
            return bright > 300;
        },
        std::chrono::seconds(10));
    EXPECT_GT(bright, 300) << "About stayed behind the launcher (see WindowOrder-about.png)";
}

TEST_F(WindowOrder, ATitleBarPressDragsTheLauncherAndLeavesItActive)
{
    x_->moveTo(window_, 500, launcherTop + 8);
    settle();
    x_->leftButton(true);
    settle();
    for (int step = 1; step <= 10; ++step) {
        x_->moveTo(window_, 500 - 10 * step, launcherTop + 8 - 10 * step);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    settle();
    x_->leftButton(false);
    settle();
    // Moved by (-100, -100) and still drawn in the active colour: its bright
    // frame and texts are as bright at their new place.
    double kept = 0.0;
    clientrun::waitUntil(
        pid_,
        [&] {
            const Picture shot = picture(*x_, window_, "WindowOrder-dragged.png");
            kept = shot.rgba.empty() ? 0.0 : brightKept(launcher_, shot, -100, -100);
            return kept > 0.9;
        },
        std::chrono::seconds(10));
    EXPECT_GT(kept, 0.9) << "the launcher did not follow, or greyed out (see WindowOrder-dragged.png)";
}

} // namespace
