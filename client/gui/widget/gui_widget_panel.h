#pragma once
// A plain rectangle that holds child widgets behind a background and a
// frame; the base of the item panels. The menu control and the menu item
// are plain widgets with type ids of their own and no behaviour.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWidgetPanel : public GuiWidget {
public:
    // Enabled and shown, with its accessible and collectable features on.
    explicit GuiWidgetPanel(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetPanel() override = default;

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;
};

class GuiWidgetMenuControl : public GuiWidget {
public:
    explicit GuiWidgetMenuControl(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetMenuControl() override = default;
    std::string getDebugText() const override { return {}; }
};

class GuiWidgetMenuItem : public GuiWidget {
public:
    explicit GuiWidgetMenuItem(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetMenuItem() override = default;
    std::string getDebugText() const override { return {}; }
};

} // namespace CVAClient
