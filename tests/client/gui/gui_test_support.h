#pragma once
// Fixtures of the interface tests: a headless host, a root built on it, fixed
// modifier keys, captured debugger output, and trees of widgets made from an
// inline text.

#include "client/gui/gui.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CVAClient {
class ConfigurationPropertyBool;
class ConfigurationPropertyString;
class GuiWindow;
}

namespace guitest {

// Notes every drawing call as text: "rect 10 21 80 20 #rrggbbaa",
// "line 9.5 10.5 11.5 10.5 #..", "point 1 2 #..", "text 41 26 \"OK\" #..",
// "truetype 1.0 2.0 \"OK\" #..".
class RecordingSink final : public CVAClient::GuiDrawSink {
public:
    void rect(int x, int y, int width, int height, const sf::Color& colour) override;
    void lineFloat(float x1, float y1, float x2, float y2, const sf::Color& colour) override;
    void point(int x, int y, const sf::Color& colour) override;
    void bitmapText(const std::string& text, int x, int y, const sf::Color& colour) override;
    void trueTypeText(const sf::Text& text) override;

    std::vector<std::string> calls;
    // The calls that begin with the word, without it.
    std::vector<std::string> of(const std::string& word) const;
};

std::string colourText(const sf::Color& colour);

// A window of a given size with the mouse where the test puts it.
class HeadlessHost final : public CVAClient::GuiHost {
public:
    explicit HeadlessHost(unsigned width = 800, unsigned height = 600) : size_(width, height) {}
    sf::Vector2u getSize() const override { return size_; }
    sf::Vector2i getMousePosition() const override { return mouse_; }
    bool isLeftButtonDown() const override { return leftDown_; }
    bool isRightButtonDown() const override { return rightDown_; }
    void setMouse(int x, int y) { mouse_ = {x, y}; }
    void setLeftButton(bool down) { leftDown_ = down; }
    void setRightButton(bool down) { rightDown_ = down; }

private:
    sf::Vector2u size_;
    sf::Vector2i mouse_;
    bool leftDown_ = false;
    bool rightDown_ = false;
};

// Widgets by name, made from lines of names indented by two blanks per
// level under the given parent. "window:NAME" at the top makes a window
// under the windows layer; "NAME:ID" gives the widget that type id after
// construction. Every widget is shown and has an enabled child collection.
std::map<std::string, CVAClient::GuiWidget*> buildTree(CVAClient::GuiWidget* parent, const std::string& text);

// The shared message dialog while it shows: "text | title | owner name"
// ("no owner" without one); "" while it is hidden.
std::string shownDialog();

// The names of the children of a widget, joined by blanks.
std::string childNames(CVAClient::GuiWidget* widget);

// A root on an 800x600 headless host, no modifier held, debugger output
// captured; everything undone afterwards.
class GuiFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> debugLines() const { return *captured_; }
    void clearDebugLines() { captured_->clear(); }

    // One frame with these events: beginFrame, prepare, then each event
    // queued with the host's mouse moved to its point (and its left button
    // held from a left press to a left release), processEvents, execute.
    // The game's handler records what reaches it.
    void frame(std::initializer_list<sf::Event> events);
    void frame(const sf::Event& event) { frame({event}); }
    // A shown, enabled, untitled window at (x, y) of that size, made active.
    CVAClient::GuiWindow* makeWindow(const std::string& name, int x, int y, int width, int height);

    std::vector<sf::Event> gameEvents_;
    bool gameWindow_ = true;

    HeadlessHost host_;
    CVAClient::KeyboardModifiers keys_;
    // The keys (sf::Keyboard::Key) GuiKeyboard::isKeyHeld answers as held.
    std::set<int> heldKeys_;
    std::shared_ptr<std::vector<std::string>> captured_ = std::make_shared<std::vector<std::string>>();
};

// The fixture above with the bitmap glyph widths set up, the GUI's TrueType
// switch off and every drawing call recorded in sink_.
class GuiDrawingFixture : public GuiFixture {
public:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    RecordingSink sink_;
};

// Every channel at All, to its file and to the console, for as long as it
// lives; the settings are put back and the channels reset at its end.
class EverythingLogged {
public:
    EverythingLogged();
    ~EverythingLogged();
    EverythingLogged(const EverythingLogged&) = delete;
    EverythingLogged& operator=(const EverythingLogged&) = delete;

private:
    std::vector<std::pair<CVAClient::ConfigurationPropertyBool*, bool>> flags_;
    std::vector<std::pair<CVAClient::ConfigurationPropertyString*, std::string>> levels_;
};

} // namespace guitest
