#pragma once
// A vertical list of one-line entries with one selected entry, scrolled by
// the wheel and the keys, with a selection bar and thin markers that show
// the scroll position. Every entry is a label child that the list makes
// itself and addresses by its name. Only a click on an entry calls the
// select callback; selecting by name or index is silent.

#include "client/gui/widget/gui_widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetLabel;
class GuiWidgetScrollBar;

class GuiWidgetListBox : public GuiWidget {
public:
    using Callback = std::function<void(GuiWidgetListBox*, GuiEvent&)>;

    // Enabled and shown, with its accessible, collectable and colorizable
    // features on, left and right padding 3 and the navigation tooltip.
    explicit GuiWidgetListBox(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetListBox() override;

    // An unselected entry at the end; a name the list already has adds
    // nothing. The view goes back to the first entry.
    void addItem(const std::string& name, const std::string& caption);
    // One entry of a batch.
    struct Item {
        std::string name;
        std::string caption;
    };
    // The entries at the end in their order, each as addItem adds it, with
    // one layout after the last: a name the list already has, or one earlier
    // in the batch, adds nothing. The entry under each name, in the batch's
    // order, as getItemByName would give it after the batch.
    std::vector<GuiWidgetLabel*> addItems(const std::vector<Item>& items);
    // keepItems({}) then addItems(items), the new entries made in the room
    // the old ones leave.
    std::vector<GuiWidgetLabel*> setItems(const std::vector<Item>& items);
    void setItemText(const std::string& name, const std::string& text);
    // The same, under the name other windows use.
    void setItemCaption(const std::string& name, const std::string& text) { setItemText(name, text); }
    void setItemTextAt(const unsigned& index, const std::string& text);
    void removeItem(const std::string& name);
    void removeItemAt(const unsigned& index);
    // Keeps only the entries of those names, in their order; an empty list
    // removes every entry.
    void keepItems(const std::vector<std::string>& names);

    // Null for an absent name or index.
    GuiWidgetLabel* getItemByName(const std::string& name) const;
    GuiWidgetLabel* getItemByIndex(const unsigned& index) const;
    GuiWidgetLabel* getSelectedItem() const;
    // -1 when none is selected.
    int getSelectedIndex() const;
    unsigned getItemCount() const;

    // An absent name or an index out of range leaves the selection; -1
    // clears it. Then the selected entry is scrolled into view.
    void select(const GuiWidgetLabel* item);
    void selectByName(const std::string& name);
    void selectByIndex(const int& index);
    // The first visible entry becomes the index, at most the last page.
    void scrollTo(const std::uint32_t& index);

    // 0 no marker, 1 in the right padding, 2 in both; others are ignored.
    void setScrollIndicator(const std::int32_t& value);
    std::int32_t getScrollIndicator() const { return scrollIndicator_; }
    // The scroll bar attached to this list (not owned); set by the bar.
    void setScrollBar(GuiWidgetScrollBar* bar) { scrollBar_ = bar; }
    GuiWidgetScrollBar* getScrollBar() const { return scrollBar_; }

    void setOnListBoxSelect(Callback callback) { onListBoxSelect_ = std::move(callback); }
    Callback getOnListBoxSelect() const { return onListBoxSelect_; }
    // The click sound unless muted, then the callback.
    void callOnListBoxSelect(GuiEvent& event);
    // The click handler of every entry.
    static void onItemClick(GuiWidget* item, GuiEvent& event);

    void setSize(const std::int32_t& width, const std::int32_t& height) override;
    void setHeight(const std::int32_t& height) override;
    void setWidth(const std::int32_t& width) override;
    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;

protected:
    // While the list runs a phase, removed entries leave the list at once
    // and are destroyed when the outermost phase ends.
    class PhaseGuard {
    public:
        explicit PhaseGuard(GuiWidgetListBox& list) : list_(list) { list_.enterPhase(); }
        ~PhaseGuard() { list_.leavePhase(); }
        PhaseGuard(const PhaseGuard&) = delete;
        PhaseGuard& operator=(const PhaseGuard&) = delete;

    private:
        GuiWidgetListBox& list_;
    };

private:
    void enterPhase();
    void leavePhase();
    void removeEntryAt(const unsigned& index);
    void prepareItem(GuiWidgetLabel* item, const std::string& caption);
    class NameTable;
    // The batch's entries, each as the table finds or makes it, after made.
    void addBatch(const std::vector<Item>& items, NameTable& table, std::vector<GuiWidgetLabel*>& made);
    // Every entry as wide as the list's inner width.
    void fitItems();

    std::int32_t scrollIndicator_ = 1;
    GuiWidgetScrollBar* scrollBar_ = nullptr;
    Callback onListBoxSelect_;
    bool selecting_ = false;
    unsigned phaseDepth_ = 0;
    std::vector<GuiWidget*> doomed_;
};

} // namespace CVAClient
