#pragma once
// Pages shown one at a time. Each page is a tab item whose title button
// ("btnTitle") stands in a row or a column beside the pages; clicking a
// title selects its page and calls the control's select callback. Windows
// fill a page by looking it up by name after createTab.

#include "client/gui/widget/gui_widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetButton;

// A page of a tab control: a container with a 19-pixel band at the top in
// which its title button sits.
class GuiWidgetTabItem : public GuiWidget {
public:
    static constexpr std::int32_t titleBand = 19;

    explicit GuiWidgetTabItem(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetTabItem() override;

    // Null once window code has removed or destroyed "btnTitle": the tab
    // item is then no page of its control, neither laid out nor shown.
    GuiWidgetButton* getTitleButton() const { return titleButton_; }

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;
    void childRemoved(GuiWidget* child) override;

private:
    GuiWidgetButton* titleButton_ = nullptr;
};

class GuiWidgetTabControl : public GuiWidget {
public:
    enum class Alignment : std::int32_t { Bottom = 0, Left = 1, Right = 2, Top = 3 };
    using Callback = std::function<void(GuiWidgetTabControl*, GuiEvent&)>;

    explicit GuiWidgetTabControl(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetTabControl() override;

    // A new page, selected, with its title; the select callback is not
    // called. Null when the name is taken.
    GuiWidgetTabItem* createTab(const std::string& name, const std::string& title);
    GuiWidgetTabItem* getTabByName(const std::string& name) const;
    GuiWidgetTabItem* getTabByIndex(const unsigned& index) const;
    int getSelectedIndex() const;
    GuiWidgetTabItem* getSelectedTab() const;
    // Each lays the tabs out and calls the select callback with an empty
    // event, also when an absent name or a bad index changed nothing.
    void selectTab(GuiWidgetTabItem* tab);
    void selectByIndex(const int& index);
    void selectByName(const std::string& name);
    // The same, under the name other windows use.
    void select(GuiWidgetTabItem* tab) { selectTab(tab); }
    void setTabTitle(const std::string& name, const std::string& title);
    void setTabTitleAt(const int& index, const std::string& title);
    // The selection stays on the same page: a removal before it lowers the
    // index, removing the selected page leaves none selected.
    void removeTab(const std::string& name);
    void removeTabAt(const int& index);
    void layoutTabs();

    // Stores only: the next Prepare, or layoutTabs, places pages and titles.
    void setAlignment(const Alignment& alignment);
    Alignment getAlignment() const { return alignment_; }
    void setOnTabControlSelect(Callback callback) { onTabControlSelect_ = std::move(callback); }
    Callback getOnTabControlSelect() const { return onTabControlSelect_; }
    void callOnTabControlSelect(GuiEvent& event);
    static void onTitleButtonClick(GuiWidgetButton* button, GuiEvent& event);

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
    void prepare(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;

private:
    // The pages with their index, in collection order.
    std::vector<std::pair<unsigned, GuiWidgetTabItem*>> tabs() const;
    void fitTitle(GuiWidgetTabItem* tab, const std::string& title);
    void removeChildAt(const unsigned& index);

    Alignment alignment_ = Alignment::Top;
    Callback onTabControlSelect_;
};

} // namespace CVAClient
