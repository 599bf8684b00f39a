#pragma once
// The interface test environment's runner in the test process: its window is
// a real one behind the window seam, whose own events are dropped and whose
// events come from the test instead; each shown frame hands its number to
// the test's script, which looks at the interface, queues events or closes
// the window. The data folder is a temporary one holding the pictures and
// fonts the runner loads.

#include "client/stretch/window_backend.h"
#include "support/temp_folder.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace guitestrun {

class ScriptedWindowBackend final : public WindowBackend {
public:
    ScriptedWindowBackend();
    ~ScriptedWindowBackend() override;

    // Called after each shown frame with the frame's number in the current
    // window (from 1) and the number of that window (from 1).
    std::function<void(int frame, int window)> script;
    // Events the next polls give, in order.
    std::deque<sf::Event> events;
    // The titles of the windows made, in order.
    std::vector<std::string> titles;
    // A run that goes on this long without the script closing its window is
    // ended here, so a broken run fails instead of hanging.
    int frameLimit = 600;

    sf::VideoMode desktopMode() override;
    std::vector<sf::VideoMode> fullscreenModes() override;
    bool isValid(const sf::VideoMode& mode) override;
    bool create(const sf::VideoMode& mode, const std::string& title, std::uint32_t style,
                const sf::ContextSettings& settings) override;
    bool isOpen() override;
    void close() override;
    sf::Vector2i position() override;
    void setPosition(const sf::Vector2i& position) override;
    sf::Vector2u size() override;
    void setSize(unsigned width, unsigned height) override;
    void setIcon(const sf::Image& icon) override;
    void setMouseCursorVisible(bool visible) override;
    void setFramerateLimit(unsigned limit) override;
    void setVerticalSyncEnabled(bool enabled) override;
    sf::RenderTarget* renderTarget() override;
    sf::RenderWindow* window() override;
    void createRenderTextures(unsigned width, unsigned height) override;
    bool capture(sf::Image& picture) override;
    bool pollEvent(sf::Event& event) override;
    void display() override;

private:
    std::unique_ptr<sf::RenderWindow> window_;
    int frame_ = 0;
};

class GuiTestRun : public ::testing::Test {
protected:
    GuiTestRun();
    ~GuiTestRun() override;
    void SetUp() override;
    void TearDown() override;

    // Writes the test configuration file.
    void writeConfiguration(const std::string& text);
    std::string configurationPath() const;
    // Runs the runner until the script (or the frame limit) closes its last
    // window; what it wrote on standard output.
    std::string run(std::function<void(int frame, int window)> script);

    testsupport::TempFolder folder_{"gui_test_run"};
    ScriptedWindowBackend* backend_ = nullptr;
};

// The runner's own lines of what a run printed, without line ends: the log
// channels' console lines ("[asset] ...") and profiling lines are left out.
std::vector<std::string> lines(const std::string& text);

} // namespace guitestrun
