/*
 * Runs the interface test loop in the test process against a real SFML window that takes its input
 * from a queue. SetUp fills a temporary data folder first and installs the scripted backend last;
 * run() then stores the test's script and calls guiTestRunner, which reaches the window through
 * that backend. Showing a frame counts it and calls the script, which may queue events for later
 * polls or close the window. The fixture's backend_ is a plain pointer to the installed backend,
 * so it is usable only between SetUp and TearDown.
 */
#include "gui_test_runner_support.h"

#include "client/config/configurator.h"
#include "client/folders/working_directories.h"
#include "client/gui/window/gui_test_runner.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace guitestrun {

using namespace CVAClient;

ScriptedWindowBackend::ScriptedWindowBackend() = default;
ScriptedWindowBackend::~ScriptedWindowBackend() = default;

sf::VideoMode ScriptedWindowBackend::desktopMode() { return sf::VideoMode::getDesktopMode(); }
std::vector<sf::VideoMode> ScriptedWindowBackend::fullscreenModes() { return {}; }
bool ScriptedWindowBackend::isValid(const sf::VideoMode&) { return true; }

bool ScriptedWindowBackend::create(const sf::VideoMode& mode, const std::string& title, std::uint32_t style,
                                   const sf::ContextSettings& settings)
{
    // The length of this list doubles as the window number the script gets: the second create
    // makes it 2. Frame numbers start again for the new window.
    titles.push_back(title);
    frame_ = 0;
    window_ = std::make_unique<sf::RenderWindow>(mode, title, style, settings);
    return window_->isOpen();
}

bool ScriptedWindowBackend::isOpen() { return window_ && window_->isOpen(); }

void ScriptedWindowBackend::close()
{
    if (window_)
        window_->close();
}

sf::Vector2i ScriptedWindowBackend::position() { return isOpen() ? window_->getPosition() : sf::Vector2i(); }
// Moving and resizing are ignored, as are the icon, frame limit and vertical sync below, so the
// window keeps what create gave it.
void ScriptedWindowBackend::setPosition(const sf::Vector2i&) {}
sf::Vector2u ScriptedWindowBackend::size() { return isOpen() ? window_->getSize() : sf::Vector2u(); }
void ScriptedWindowBackend::setSize(unsigned, unsigned) {}
void ScriptedWindowBackend::setIcon(const sf::Image&) {}

void ScriptedWindowBackend::setMouseCursorVisible(bool visible)
{
    if (isOpen())
        window_->setMouseCursorVisible(visible);
}

void ScriptedWindowBackend::setFramerateLimit(unsigned) {}
void ScriptedWindowBackend::setVerticalSyncEnabled(bool) {}
// Null once the window is closed, while window() below still returns the closed window object.
sf::RenderTarget* ScriptedWindowBackend::renderTarget() { return isOpen() ? window_.get() : nullptr; }
sf::RenderWindow* ScriptedWindowBackend::window() { return window_.get(); }
void ScriptedWindowBackend::createRenderTextures(unsigned, unsigned) {}

bool ScriptedWindowBackend::capture(sf::Image& picture)
{
    if (!isOpen())
        return false;
    sf::Texture copy;
    // The texture takes the window's present size so the whole picture fits. The caller's image is
    // assigned only at the end, so a failure leaves it as it was.
    if (!copy.create(window_->getSize().x, window_->getSize().y))
        return false;
    window_->setActive(true);
    copy.update(*window_);
    picture = copy.copyToImage();
    return true;
}

bool ScriptedWindowBackend::pollEvent(sf::Event& event)
{
    if (!isOpen())
        return false;
    // The desktop's own events (focus, the pointer) would make runs differ.
    for (sf::Event dropped; window_->pollEvent(dropped);) {
    }
    // By now the desktop's queue is empty, whether or not the test has queued anything. With two
    // queued events, three polls return true, true and false.
    if (events.empty())
        return false;
    event = events.front();
    events.pop_front();
    return true;
}

void ScriptedWindowBackend::display()
{
    if (!isOpen())
        return;
    window_->display();
    ++frame_;
    // Counted before the call, so the first shown frame is number 1. The script may close the
    // window here: close() keeps the window object, so the code after it still runs.
    if (script)
        script(frame_, static_cast<int>(titles.size()));
    // The limit holds per window, because create resets the count. Reaching it is a failure even
    // if the script closed the window in that same frame.
    if (frame_ >= frameLimit) {
        ADD_FAILURE() << "the run did not end within " << frameLimit << " frames";
        close();
    }
}

GuiTestRun::GuiTestRun() = default;
GuiTestRun::~GuiTestRun() = default;

namespace {

void writePicture(const std::string& path, const sf::Image& picture)
{
    // Saving an image does not make missing folders, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    picture.saveToFile(path);
}

} // namespace

void GuiTestRun::SetUp()
{
    // The skip returns from here with no backend installed, yet GoogleTest still calls TearDown,
    // which therefore has to cope with a null backend_.
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no X display";
    std::filesystem::create_directories(folder_ / "Configuration");
    setWorkingDirectories(folder_.path(), folder_.path());
    // Has to run before the text strip below is made, since that picture is built from
    // glyphWidths.
    init_game_variables(); // the glyph widths of the bitmap font
    writePicture(folder_ / "Graphics/UI/text_strip.png",
                 testsupport::makeGlyphSheet(std::vector<int>(glyphWidths, glyphWidths + glyphWidthCount), 8));
    writePicture(folder_ / "Graphics/UI/cursor_strip.png", testsupport::makeNumberedStrip(32, 4));
    writePicture(folder_ / "Graphics/Test/button_50x25.png", testsupport::makePlainImage(50, 125, sf::Color(200, 80, 40)));
    writePicture(folder_ / "Graphics/Test/frame_16x16_strip.png", testsupport::makeNumberedStrip(16, 9));
    const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The font is optional: without it no Font folder is made and the setup goes on. With it, one
    // file serves under all four names.
    if (std::filesystem::exists(dejaVu)) {
        std::filesystem::create_directories(folder_ / "Font");
        for (const char* font : {"gui", "mono", "sans", "serif"})
            std::filesystem::copy_file(dejaVu, folder_ / (std::string("Font/") + font + ".ttf"));
    }
    auto backend = std::make_unique<ScriptedWindowBackend>();
    // Taken before the move, which leaves the local pointer empty.
    backend_ = backend.get();
    setWindowBackend(std::move(backend));
}

void GuiTestRun::TearDown()
{
    setWindowBackend(nullptr);
    backend_ = nullptr;
    // These globals outlive the fixture, so they are reset for the next test in the same process.
    bitmapFontSheet = nullptr;
    windowTarget = nullptr;
    guiTestRestart = false;
}

void GuiTestRun::writeConfiguration(const std::string& text) { testsupport::writeBytes(configurationPath(), text); }

std::string GuiTestRun::configurationPath() const { return folder_ / "Configuration/testEnvironment.gui.ini"; }

std::string GuiTestRun::run(std::function<void(int frame, int window)> script)
{
    backend_->script = std::move(script);
    // Remembered so that the output is echoed only when the first failure came from this run.
    // After an earlier failure it is just returned.
    const bool failedBefore = HasFailure();
    ::testing::internal::CaptureStdout();
    guiTestRunner();
    std::string out = ::testing::internal::GetCapturedStdout();
    // A check in the script reports into the captured output.
    if (HasFailure() && !failedBefore)
        std::fputs(out.c_str(), stdout);
    return out;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // Searching backwards from position 0 can match only at the start of the line: "[asset] x" is
    // dropped, "see [x]" is kept.
    for (std::string line; std::getline(in, line);) {
        // Log channels and profiling blocks write to the console too.
        if (line.rfind("[", 0) != 0 && line.rfind("CVA.", 0) != 0)
            out.push_back(line);
    }
    return out;
}

} // namespace guitestrun
