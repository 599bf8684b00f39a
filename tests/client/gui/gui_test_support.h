#pragma once
// Fixtures of the interface tests: a headless host, a root built on it, fixed
// modifier keys, captured debugger output, and trees of widgets made from an
// inline text.

#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace guitest {

// A window of a given size with the mouse where the test puts it.
class HeadlessHost final : public CVAClient::GuiHost {
public:
    explicit HeadlessHost(unsigned width = 800, unsigned height = 600) : size_(width, height) {}
    sf::Vector2u getSize() const override { return size_; }
    sf::Vector2i getMousePosition() const override { return mouse_; }
    void setMouse(int x, int y) { mouse_ = {x, y}; }

private:
    sf::Vector2u size_;
    sf::Vector2i mouse_;
};

// Widgets by name, made from lines of names indented by two blanks per
// level under the given parent. "window:NAME" at the top makes a window
// under the windows layer; "NAME:ID" gives the widget that type id after
// construction. Every widget is shown and has an enabled child collection.
std::map<std::string, CVAClient::GuiWidget*> buildTree(CVAClient::GuiWidget* parent, const std::string& text);

// The names of the children of a widget, joined by blanks.
std::string childNames(CVAClient::GuiWidget* widget);

// A root on an 800x600 headless host, no modifier held, debugger output
// captured; everything undone afterwards.
class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> debugLines() const { return *captured_; }
    void clearDebugLines() { captured_->clear(); }

    HeadlessHost host_;
    CVAClient::KeyboardModifiers keys_;
    std::shared_ptr<std::vector<std::string>> captured_ = std::make_shared<std::vector<std::string>>();
};

} // namespace guitest
