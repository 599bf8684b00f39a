/*
 * Carries the groundwork shared by the interface tests: widget trees built from indented text,
 * drawing calls turned into lines of text, and fixtures that run the interface on a fake host.
 * GuiFixture installs its keyboard and debug output hooks before it creates the root, frame() then
 * passes events through one full frame, and TearDown puts the static state back because it would
 * outlast the test. GuiDrawingFixture adds a recording sink on top, to be removed before the root
 * goes. EverythingLogged switches all listed logging settings on for its lifetime and restores the
 * saved values afterwards.
 */
#include "gui_test_support.h"

#include "client/world/starnet.h"
#include "client/config/settings_schema.h"
#include "client/runtime/log.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/audio/audio_hooks.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/gui_window_system.h"
#include "platform/debug_output.h"

#include <SFML/Graphics/Text.hpp>

#include <cstdio>
#include <sstream>

namespace guitest {

using namespace CVAClient;

// Two spaces of indentation make one level, "name:3" sets type 3 and "window:name" makes a window.
// For the lines "a", "  b:3" and "c", b goes under a, while a and c go under parent. The map finds
// widgets by name, so of two equal names it keeps the later one.
std::map<std::string, GuiWidget*> buildTree(GuiWidget* parent, const std::string& text)
{
    std::map<std::string, GuiWidget*> made;
    std::vector<GuiWidget*> levels{parent};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        const std::size_t depth = start / 2 + 1;
        std::string name = line.substr(start);
        // levels holds the chain of possible parents. For "  b" the depth is 2, so parent and a
        // remain and a is last. A line may go only one level deeper than the one above it; a
        // bigger step would fill the gap with null parents.
        levels.resize(depth);
        GuiWidget* widget = nullptr;
        if (name.rfind("window:", 0) == 0) {
            name = name.substr(7);
            // A window is created without a parent from levels, but the lines indented below it
            // still become its children.
            widget = Gui::create<GuiWindow>(name, "");
        } else {
            int type = 0;
            if (const std::size_t colon = name.find(':'); colon != std::string::npos) {
                // The text after the colon must begin with a number, as std::stoi throws
                // otherwise.
                type = std::stoi(name.substr(colon + 1));
                name = name.substr(0, colon);
            }
            widget = Gui::create<GuiWidget>(name, levels.back());
            widget->setType(static_cast<GuiType>(type));
        }
        widget->getCollectable()->setEnabled(true);
        widget->setEnabled(true, false);
        widget->setVisible(true, false);
        made[name] = widget;
        levels.push_back(widget);
    }
    return made;
}

// Gives red, green, blue and alpha as two hex digits each: opaque red is "#ff0000ff".
std::string colourText(const sf::Color& colour)
{
    char text[16];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x%02x", colour.r, colour.g, colour.b, colour.a);
    return text;
}

namespace {

// One decimal place keeps expected texts free of rounding tails: 10 becomes "10.0".
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(value));
    return text;
}

} // namespace

void RecordingSink::rect(int x, int y, int width, int height, const sf::Color& colour)
{
    calls.push_back("rect " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " "
                    + std::to_string(height) + " " + colourText(colour));
}

void RecordingSink::lineFloat(float x1, float y1, float x2, float y2, const sf::Color& colour)
{
    calls.push_back("line " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " "
                    + colourText(colour));
}

void RecordingSink::point(int x, int y, const sf::Color& colour)
{
    calls.push_back("point " + std::to_string(x) + " " + std::to_string(y) + " " + colourText(colour));
}

void RecordingSink::bitmapText(const std::string& text, int x, int y, const sf::Color& colour)
{
    calls.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " \"" + text + "\" " + colourText(colour));
}

void RecordingSink::trueTypeText(const sf::Text& text)
{
    calls.push_back("truetype " + number(text.getPosition().x) + " " + number(text.getPosition().y) + " \""
                    + text.getString().toAnsiString() + "\" " + colourText(text.getFillColor()));
}

// Matches the whole first word by including the space after it, and returns the rest of each call
// in drawing order: of("rect") turns "rect 1 2 3 4 #ff0000ff" into "1 2 3 4 #ff0000ff".
std::vector<std::string> RecordingSink::of(const std::string& word) const
{
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.rfind(word + " ", 0) == 0)
            found.push_back(call.substr(word.size() + 1));
    }
    return found;
}

// An empty result means that no dialog exists or that it is hidden; otherwise the parts are label,
// title and owner.
std::string shownDialog()
{
    GuiWindowDialog* dialog = Gui::Dialog;
    if (dialog == nullptr || !dialog->isVisible())
        return "";
    const GuiWidget* owner = dialog->getOwner();
    return dialog->getLabel()->getText() + " | " + dialog->getTitle() + " | "
           + (owner == nullptr ? "no owner" : owner->getName());
}

// A null entry among the children shows as "-", so gaps in the list stay visible to the test.
std::string childNames(GuiWidget* widget)
{
    std::string names;
    for (GuiWidget* child : widget->getCollectable()->getChildren())
        names += (names.empty() ? "" : " ") + (child != nullptr ? child->getName() : std::string("-"));
    return names;
}

void GuiFixture::SetUp()
{
    // The functions look at keys_ and heldKeys_ on each call, so a test can change the keys
    // between frames.
    GuiKeyboard::setSourceForTesting([this] { return keys_; });
    GuiKeyboard::setHeldSourceForTesting([this](int key) { return heldKeys_.count(key) != 0; });
    // The hook keeps its own copy of the pointer to the lines and does not go through the fixture.
    auto lines = captured_;
    platform::setDebugCaptureHook([lines](const std::string& text) { lines->push_back(text); });
    Gui::initialize(host_);
    ASSERT_NE(Gui::instance(), nullptr);
    Gui::beginFrame(); // no processed flag left over from an earlier test
    Gui::setGameHandler([this] { return gameWindow_; },
                        [this](const float&, sf::Event& event) { gameEvents_.push_back(event); });
    // Drops what was written while the root was set up, so tests see only their own output.
    captured_->clear();
}

// Runs one frame. Events are queued and processed one at a time, each after the host's mouse state
// has been brought in line with it, so code that asks the host for the pointer agrees with the
// event in hand. An empty list still prepares and executes the frame.
void GuiFixture::frame(std::initializer_list<sf::Event> events)
{
    const float seconds = 0.016f;
    Gui::beginFrame();
    Gui::prepare(seconds);
    for (const sf::Event& event : events) {
        switch (event.type) {
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased:
            host_.setMouse(event.mouseButton.x, event.mouseButton.y);
            if (event.mouseButton.button == sf::Mouse::Left)
                host_.setLeftButton(event.type == sf::Event::MouseButtonPressed);
            break;
        case sf::Event::MouseMoved: host_.setMouse(event.mouseMove.x, event.mouseMove.y); break;
        case sf::Event::MouseWheelScrolled:
            host_.setMouse(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
            break;
        default: break;
        }
        Gui::events().emplace_back(event);
        Gui::processEvents(seconds);
    }
    Gui::execute(seconds);
}

GuiWindow* GuiFixture::makeWindow(const std::string& name, int x, int y, int width, int height)
{
    auto* window = Gui::create<GuiWindow>(name, "");
    window->setTitle(""); // no title strip: children sit at the window's corner
    window->setSize(width, height);
    window->show();
    // Set after show(), so x and y hold even if showing the window places it.
    window->setPosition(x, y);
    window->setActive(true);
    return window;
}

void GuiFixture::TearDown()
{
    // A reload left pending would make the next test's load build nothing.
    if (GuiLoader::isReloadPending())
        GuiLoader::Load();
    // The root goes first, while the test hooks are still installed; only then are the hooks and
    // static switches cleared for the next test.
    Gui::shutdown();
    Gui::setGameHandler({}, {});
    Gui::interfaceVisible = true;
    Gui::windowFocus = true;
    GuiWatcher::setEnabled(false);
    GuiWatcher::setRefresh(false);
    GuiWatcher::clearPendingForTesting();
    GuiWindow::setCallRecorderForTesting({});
    GuiLoader::setReloadRecorderForTesting({});
    GuiWindowSystem::install({});
    AudioHooks::setObserverForTesting({});
    platform::setDebugCaptureHook({});
    GuiKeyboard::setSourceForTesting({});
    GuiKeyboard::setHeldSourceForTesting({});
    GuiProfiler::setEnabled(false);
    GuiProfiler::setClockForTesting({});
    GuiProfiler::reset();
}

EverythingLogged::EverythingLogged()
{
    namespace s = CVAClient::Settings::logging;
    for (auto* flag : {&s::fileLogging, &s::logToConsole, &s::assetFile, &s::assetConsole, &s::clientFile,
                       &s::clientConsole, &s::configurationFile, &s::configurationConsole, &s::filterFile,
                       &s::filterConsole, &s::guiFile, &s::guiConsole, &s::launcherFile, &s::launcherConsole,
                       &s::messageFile, &s::messageConsole, &s::networkFile, &s::networkConsole}) {
        // The old value is saved before it is overwritten, for the destructor to put back.
        flags_.emplace_back(flag, flag->get());
        flag->set(true);
    }
    for (auto* level : {&s::logLevel, &s::assetLevel, &s::clientLevel, &s::configurationLevel, &s::filterLevel,
                        &s::guiLevel, &s::launcherLevel, &s::messageLevel, &s::networkLevel}) {
        levels_.emplace_back(level, level->get());
        level->set("All");
    }
    // The loggers are reset and configured again only after every setting has changed, so that
    // they start from the new values.
    CVAClient::Log::resetForTesting();
    CVAClient::Log::configure();
}

EverythingLogged::~EverythingLogged()
{
    for (auto& [flag, value] : flags_)
        flag->set(value);
    for (auto& [level, value] : levels_)
        level->set(value);
    CVAClient::Log::resetForTesting();
}

void GuiDrawingFixture::SetUpTestSuite() { init_game_variables(); }

void GuiDrawingFixture::SetUp()
{
    GuiFixture::SetUp();
    CVAClient::Gui::trueTypeFont = false;
    CVAClient::GuiDrawSink::install(&sink_);
}

void GuiDrawingFixture::TearDown()
{
    // The sink is a member of this fixture, so its pointer is withdrawn before the base class
    // shuts the interface down and the fixture is destroyed.
    CVAClient::GuiDrawSink::install(nullptr);
    GuiFixture::TearDown();
}

} // namespace guitest
