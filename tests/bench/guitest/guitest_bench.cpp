// One whole frame of the interface test environment's runner (Prepare, the
// events, Update, Execute, clear, Draw, display, tick) with every page and
// window the configuration allows built, beside the floor of any frame: the
// clear and display of the same 1024 x 768 window. A reference figure, not
// a target. Needs an X display; skipped without one.

#include "client/folders/working_directories.h"
#include "client/gui/window/gui_test_runner.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A real window whose own events are dropped, so the runner's frames do the
// same work each time; after each shown frame it asks the benchmark whether
// to go on, and closes the window when not.
class BenchWindowBackend final : public WindowBackend {
public:
    std::function<bool()> next;

    sf::VideoMode desktopMode() override { return sf::VideoMode::getDesktopMode(); }
    std::vector<sf::VideoMode> fullscreenModes() override { return {}; }
    bool isValid(const sf::VideoMode&) override { return true; }
    bool create(const sf::VideoMode& mode, const std::string& title, std::uint32_t style,
                const sf::ContextSettings& settings) override
    {
        window_ = std::make_unique<sf::RenderWindow>(mode, title, style, settings);
        window_->setFramerateLimit(0);
        window_->setVerticalSyncEnabled(false);
        return window_->isOpen();
    }
    bool isOpen() override { return window_ && window_->isOpen(); }
    void close() override
    {
        if (window_)
            window_->close();
    }
    sf::Vector2i position() override { return {}; }
    void setPosition(const sf::Vector2i&) override {}
    sf::Vector2u size() override { return isOpen() ? window_->getSize() : sf::Vector2u(); }
    void setSize(unsigned, unsigned) override {}
    void setIcon(const sf::Image&) override {}
    void setMouseCursorVisible(bool) override {}
    void setFramerateLimit(unsigned) override {}
    void setVerticalSyncEnabled(bool) override {}
    sf::RenderTarget* renderTarget() override { return isOpen() ? window_.get() : nullptr; }
    sf::RenderWindow* window() override { return window_.get(); }
    void createRenderTextures(unsigned, unsigned) override {}
    bool capture(sf::Image&) override { return false; }
    bool pollEvent(sf::Event&) override
    {
        if (isOpen())
            for (sf::Event dropped; window_->pollEvent(dropped);) {
            }
        return false;
    }
    void display() override
    {
        if (!isOpen())
            return;
        window_->display();
        if (!next || !next())
            close();
    }

private:
    std::unique_ptr<sf::RenderWindow> window_;
};

// The data folder of the run: the bitmap font, a cursor and the two test
// pictures; the other assets fall back to their defaults.
void prepareBenchFolder(const testsupport::TempFolder& folder)
{
    std::filesystem::create_directories(folder / "Configuration");
    std::filesystem::create_directories(folder / "Graphics/UI");
    std::filesystem::create_directories(folder / "Graphics/Test");
    setWorkingDirectories(folder.path(), folder.path());
    init_game_variables(); // the glyph widths of the bitmap font
    testsupport::makeGlyphSheet(std::vector<int>(glyphWidths, glyphWidths + glyphWidthCount), 8)
        .saveToFile(folder / "Graphics/UI/text_strip.png");
    testsupport::makeNumberedStrip(32, 4).saveToFile(folder / "Graphics/UI/cursor_strip.png");
    testsupport::makePlainImage(50, 125, sf::Color(200, 80, 40)).saveToFile(folder / "Graphics/Test/button_50x25.png");
    testsupport::makeNumberedStrip(16, 9).saveToFile(folder / "Graphics/Test/frame_16x16_strip.png");
}

void BM_TestRunnerFrame(benchmark::State& state)
{
    if (!testsupport::holdDisplay()) {
        state.SkipWithError("no X display");
        return;
    }
    testsupport::TempFolder folder("guitest_bench");
    prepareBenchFolder(folder);
    auto backend = std::make_unique<BenchWindowBackend>();
    // The first frames build caches (glyphs, shaders); they are not counted.
    int warmUp = 5;
    backend->next = [&state, &warmUp] { return warmUp-- > 0 || state.KeepRunning(); };
    setWindowBackend(std::move(backend));
    CVAClient::guiTestRunner();
    setWindowBackend(nullptr);
}
BENCHMARK(BM_TestRunnerFrame)->Unit(benchmark::kMillisecond);

void BM_EmptyFrameFloor(benchmark::State& state)
{
    if (!testsupport::holdDisplay()) {
        state.SkipWithError("no X display");
        return;
    }
    sf::RenderWindow window(sf::VideoMode(1024, 768, 32), CVAClient::guiTestWindowTitle,
                            sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close, sf::ContextSettings(0, 0, 2));
    window.setFramerateLimit(0);
    window.setVerticalSyncEnabled(false);
    for (auto _ : state) {
        window.clear(sf::Color(32, 32, 32, 255));
        window.display();
    }
}
BENCHMARK(BM_EmptyFrameFloor)->Unit(benchmark::kMillisecond);

} // namespace
