/*
 * Keeps a column of clickable labels in the list's collection, shows a page of them and tracks the
 * selected entry by its index. A click on an entry finds the list through the entry's parent,
 * selects the entry and then runs the select callback. The wheel is passed on in the same way and
 * takes effect in execute, which also handles the scroll keys. Adding entries, changing their text
 * and resizing the list end in scrollTo, which recomputes the visible count and the entries'
 * widths. Entries removed while execute or draw runs are parked in doomed_ and destroyed when the
 * outermost phase ends.
 */
#include "client/gui/widget/gui_widget_list_box.h"

#include "client/audio/audio.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_container_text.h"
#include "client/gui/widget/gui_scroll_keys.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"

#include <algorithm>
#include <string_view>

namespace CVAClient {
namespace {

// Turning the wheel over an entry scrolls its list.
void passWheel(GuiWidget* item, MouseWheel direction)
{
    // Only notes the direction on the list; execute reads it, scrolls one line and resets it. A
    // null item or a parent of another kind is ignored.
    if (auto* list = dynamic_cast<GuiWidgetListBox*>(item != nullptr ? item->getParent() : nullptr))
        list->getAccessible()->setMouseWheel(direction);
}

} // namespace

GuiWidgetListBox::GuiWidgetListBox(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getCollectable()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    setPadding(0, 3, 0, 3);
    GuiFeatureTooltip* tooltip = getTooltip();
    tooltip->setWrapWidth(800);
    tooltip->setText(scrollNavigationHelp("list"));
    type_ = GuiType::WidgetListBox;
    setVisible(true, false);
}

GuiWidgetListBox::~GuiWidgetListBox()
{
    // Parked entries have already left the collection, so the list must destroy them itself if it
    // goes before its phase has ended.
    for (GuiWidget* entry : doomed_)
        Gui::destroy(entry);
    doomed_.clear();
    if (scrollBar_ != nullptr)
        scrollBar_->detach();
    onListBoxSelect_ = nullptr;
}

// --- Entries ---------------------------------------------------------------------------------

void GuiWidgetListBox::prepareItem(GuiWidgetLabel* item, const std::string& caption)
{
    item->setDrawBackground(false);
    item->setPadding(2);
    GuiFeatureReadable* readable = item->getReadable();
    readable->setMaxLines(1); // lays the text out
    item->setText(caption);
    // Set after the caption, because setText runs the label's autoSize, which may widen the entry
    // to its text. A list 200 wide with side paddings of 3 gives entries of 194.
    item->setWidth(getWidth() - paddingLeft_ - paddingRight_);
    GuiFeatureAccessible* accessible = item->getAccessible();
    // The handlers capture nothing and look the list up through the entry's parent when they run,
    // so no entry holds a pointer to its list in a closure.
    accessible->setOnMouseWheelDown([](GuiWidget* widget, GuiEvent&) { passWheel(widget, MouseWheel::Down); });
    accessible->setOnMouseWheelUp([](GuiWidget* widget, GuiEvent&) { passWheel(widget, MouseWheel::Up); });
    GuiFeatureClickable* clickable = item->getClickable();
    clickable->setEnabled(true);
    clickable->setOnClick(&onItemClick);
    GuiFeatureTooltip* tooltip = item->getTooltip();
    tooltip->setWrapWidth(300);
    tooltip->setText("Click to select entry in list.");
}

void GuiWidgetListBox::addItem(const std::string& name, const std::string& caption)
{
    // The caption is captured by reference, so the lambda may serve only during this call. A child
    // that is not a label is left unprepared.
    getCollectable()->createChild(name, GuiType::WidgetLabel,
                                  [this, &caption](GuiFeatureCollectable*, const unsigned&, GuiWidget* child) {
                                      if (auto* item = dynamic_cast<GuiWidgetLabel*>(child))
                                          prepareItem(item, caption);
                                  });
    scrollTo(0);
}

// The first entry of each name, as the lookup by name finds it, for a batch:
// an open-addressed table of the names met so far, the list's entries then
// the batch's, each with the entry it stands for. Its room is taken once, at
// the start.
class GuiWidgetListBox::NameTable {
public:
    explicit NameTable(const std::size_t count)
    {
        // The capacity stays a power of two, which the mask in slotOf relies on, and at least
        // twice the count, so a free slot always remains to end a search. For 20 names it goes 16,
        // 32, 64.
        while (capacity_ < 2 * count)
            capacity_ *= 2;
        slots_.assign(capacity_, free);
        names_.reserve(count);
        entries_.reserve(count);
    }

    // Remembers the name with its entry unless it is known already.
    void addExisting(const std::string_view name, GuiWidget* entry)
    {
        // The first entry with a name wins and later ones are ignored. The table keeps views and
        // not copies, so the names must outlive it. An entry that is not a label is remembered as
        // null.
        std::int32_t& slot = slotOf(name);
        if (slot == free)
            remember(slot, name, dynamic_cast<GuiWidgetLabel*>(entry));
    }

    // The entry of the name, made by make when the name is new.
    template <typename Make>
    GuiWidgetLabel* entryOf(const std::string_view name, Make make)
    {
        // The reference stays good while the entry is made, because slots_ is never resized after
        // the constructor. make runs before remember fills the slot, so the slot is still free if
        // it throws.
        std::int32_t& slot = slotOf(name);
        if (slot == free)
            remember(slot, name, make());
        // remember has written the new index through the same reference, so known and new names
        // are both read here. The result is null if the name stands for something other than a
        // label.
        return entries_[static_cast<std::size_t>(slot)];
    }

private:
    static constexpr std::int32_t free = -1;

    std::int32_t& slotOf(const std::string_view name)
    {
        // Starts at the hashed slot and steps forward, wrapping at the end, until it meets the
        // name or a free slot. The caller tells the two apart by comparing the slot with free.
        std::size_t at = std::hash<std::string_view>{}(name) & (capacity_ - 1);
        while (slots_[at] != free && names_[static_cast<std::size_t>(slots_[at])] != name)
            at = (at + 1) & (capacity_ - 1);
        return slots_[at];
    }

    void remember(std::int32_t& slot, const std::string_view name, GuiWidgetLabel* entry)
    {
        // The index is taken before the push, so names_ and entries_ must grow together: the third
        // name gets index 2 in both.
        slot = static_cast<std::int32_t>(names_.size());
        names_.push_back(name);
        entries_.push_back(entry);
    }

    std::size_t capacity_ = 16;
    std::vector<std::int32_t> slots_;
    std::vector<std::string_view> names_;
    std::vector<GuiWidgetLabel*> entries_;
};

std::vector<GuiWidgetLabel*> GuiWidgetListBox::addItems(const std::vector<Item>& items)
{
    GuiFeatureCollectable* children = getCollectable();
    // Sized for the present entries and the whole batch together, since the table cannot grow
    // later.
    NameTable table(children->getChildren().size() + items.size());
    for (GuiWidget* child : children->getChildren())
        if (child != nullptr)
            table.addExisting(child->getNameRef(), child);
    std::vector<GuiWidgetLabel*> made;
    made.reserve(items.size());
    // The result has one pointer for each item, in the order of the batch. An item whose name the
    // list already holds yields the existing entry, whose caption is left as it was.
    addBatch(items, table, made);
    return made;
}

std::vector<GuiWidgetLabel*> GuiWidgetListBox::setItems(const std::vector<Item>& items)
{
    // Inside a phase an old entry may still be running, so the entries are parked by keepItems and
    // not destroyed. They have left the collection by the time addItems fills its table, so their
    // names count as new.
    if (phaseDepth_ != 0) {
        keepItems({});
        return addItems(items);
    }
    // Every room the batch needs is taken before the old entries go, so
    // that the new ones take the places the old ones leave.
    NameTable table(items.size());
    std::vector<GuiWidgetLabel*> made;
    made.reserve(items.size());
    GuiFeatureCollectable* children = getCollectable();
    // The selection is dropped while the entries still exist, so that no index is left pointing
    // into the emptied list or at one of the new entries.
    if (!children->isEmpty() && !children->getChildren().empty())
        children->setSelectedIndex(static_cast<unsigned>(-1));
    // The entries are labels of this list that never look at each other.
    children->clearAtOnce();
    addBatch(items, table, made);
    return made;
}

void GuiWidgetListBox::addBatch(const std::vector<Item>& items, NameTable& table, std::vector<GuiWidgetLabel*>& made)
{
    for (const Item& item : items) {
        // A name that comes twice in the batch makes one label with the first caption: "a" with
        // "One" and then "a" with "Two" give a single entry reading "One", and its pointer is
        // returned twice.
        made.push_back(table.entryOf(item.name, [this, &item]() -> GuiWidgetLabel* {
            auto* label = dynamic_cast<GuiWidgetLabel*>(Gui::createWidget(GuiType::WidgetLabel, item.name, this));
            if (label != nullptr)
                prepareItem(label, item.caption);
            return label;
        }));
    }
    // Once for the whole batch, since scrollTo sets the width of every entry: after each of 1000
    // additions to an empty list that would come to some 500,000 calls in place of 1000.
    scrollTo(0);
}

void GuiWidgetListBox::setItemText(const std::string& name, const std::string& text)
{
    if (GuiWidgetLabel* item = getItemByName(name))
        item->setText(text);
    // Also restores the entry's width, which setText may have enlarged. The list goes back to its
    // start even when the name is unknown, except during a click.
    scrollTo(0);
}

void GuiWidgetListBox::setItemTextAt(const unsigned& index, const std::string& text)
{
    if (GuiWidgetLabel* item = getItemByIndex(index))
        item->setText(text);
    scrollTo(0);
}

void GuiWidgetListBox::removeEntryAt(const unsigned& index)
{
    // The single place where one entry is taken out, with the selection corrected before the
    // entries shift. With entry 4 selected, removing 2 moves the selection to 3, removing 4 clears
    // it and removing 5 leaves it alone.
    GuiFeatureCollectable* children = getCollectable();
    std::vector<GuiWidget*>& items = children->getChildren();
    if (index >= items.size())
        return;
    // The selection is an index into the entries: left alone, a removal
    // before the selected entry would select the entry after it (a window
    // that acts on the selection acts on an entry the player never chose)
    // and the removal of the selected last entry would leave an index past
    // the end. The selection stays on the same entry, or on none when it goes.
    const int selected = children->getSelectedIndex();
    if (selected == static_cast<int>(index))
        children->setSelectedIndex(static_cast<unsigned>(-1));
    else if (selected > static_cast<int>(index))
        children->setSelectedIndex(static_cast<unsigned>(selected - 1));
    if (phaseDepth_ == 0) {
        children->removeAt(index);
        return;
    }
    // An entry may be running its own phase (a select callback that empties
    // its list runs inside the clicked entry): it leaves the list now and
    // dies when the list's phase ends.
    GuiWidget* entry = items[index];
    items.erase(items.begin() + index);
    doomed_.push_back(entry);
}

// A depth and not a flag, because phases can nest: an inner one that ends must not destroy entries
// the outer one still uses.
void GuiWidgetListBox::enterPhase() { ++phaseDepth_; }

void GuiWidgetListBox::leavePhase()
{
    if (phaseDepth_ > 0)
        --phaseDepth_;
    if (phaseDepth_ != 0)
        return;
    // The entries are moved to a local vector first, so that a destruction which leads back into
    // this list cannot change the vector being walked.
    std::vector<GuiWidget*> doomed;
    doomed.swap(doomed_);
    for (GuiWidget* entry : doomed)
        Gui::destroy(entry);
}

void GuiWidgetListBox::removeItem(const std::string& name)
{
    const int index = getCollectable()->indexOf(name);
    // A negative index means the name is unknown; nothing is removed then, but the list still
    // scrolls.
    if (index >= 0)
        removeEntryAt(static_cast<unsigned>(index));
    scrollTo(0);
}

void GuiWidgetListBox::removeItemAt(const unsigned& index)
{
    removeEntryAt(index);
    scrollTo(0);
}

void GuiWidgetListBox::keepItems(const std::vector<std::string>& names)
{
    GuiFeatureCollectable* children = getCollectable();
    // The quick way out, open only outside a phase. During one, an empty list of names takes the
    // longer path below, where removeEntryAt parks each entry.
    if (names.empty() && phaseDepth_ == 0) {
        if (!children->isEmpty() && !children->getChildren().empty())
            children->setSelectedIndex(static_cast<unsigned>(-1));
        // The entries are labels of this list that never look at each other.
        children->clearAtOnce();
        return;
    }
    // The names are gathered first because a removal changes the vector being walked. Two entries
    // of the same name are both listed, and each pass removes the first one still found.
    std::vector<std::string> doomed;
    for (GuiWidget* child : children->getChildren())
        if (std::find(names.begin(), names.end(), child->getName()) == names.end())
            doomed.push_back(child->getName());
    for (const std::string& name : doomed) {
        const int index = children->indexOf(name);
        if (index >= 0)
            removeEntryAt(static_cast<unsigned>(index));
    }
}

GuiWidgetLabel* GuiWidgetListBox::getItemByName(const std::string& name) const
{
    // Reads the field and not the getter, since the method is const; a list without a collection
    // has no entries to find.
    return collectable_ != nullptr ? dynamic_cast<GuiWidgetLabel*>(collectable_->get(name)) : nullptr;
}

GuiWidgetLabel* GuiWidgetListBox::getItemByIndex(const unsigned& index) const
{
    if (collectable_ == nullptr || !collectable_->hasIndex(index))
        return nullptr;
    return dynamic_cast<GuiWidgetLabel*>(collectable_->getAt(index));
}

GuiWidgetLabel* GuiWidgetListBox::getSelectedItem() const
{
    const int index = getSelectedIndex();
    // An index of -1 means no selection and must be caught before the cast, which would turn it
    // into a huge unsigned number.
    return index < 0 ? nullptr : getItemByIndex(static_cast<unsigned>(index));
}

int GuiWidgetListBox::getSelectedIndex() const { return collectable_ != nullptr ? collectable_->getSelectedIndex() : -1; }

unsigned GuiWidgetListBox::getItemCount() const
{
    return collectable_ != nullptr ? static_cast<unsigned>(collectable_->getChildren().size()) : 0;
}

// --- Selection and scrolling -----------------------------------------------------------------

void GuiWidgetListBox::select(const GuiWidgetLabel* item)
{
    // A null item leaves the selection as it was.
    if (item != nullptr)
        getCollectable()->select(item->getName());
    scrollTo(static_cast<std::uint32_t>(getSelectedIndex()));
}

void GuiWidgetListBox::selectByName(const std::string& name)
{
    GuiFeatureCollectable* children = getCollectable();
    if (children->has(name))
        children->select(name);
    scrollTo(static_cast<std::uint32_t>(getSelectedIndex()));
}

void GuiWidgetListBox::selectByIndex(const int& index)
{
    GuiFeatureCollectable* children = getCollectable();
    const auto count = static_cast<int>(children->getChildren().size());
    // In a list with entries, -1 is accepted and clears the selection. Other indexes outside the
    // list are ignored, and so is every index while the list is empty.
    if (count > 0 && index >= -1 && index < count)
        children->setSelectedIndex(static_cast<unsigned>(index));
    scrollTo(static_cast<std::uint32_t>(getSelectedIndex()));
}

void GuiWidgetListBox::scrollTo(const std::uint32_t& index)
{
    GuiFeatureCollectable* children = getCollectable();
    // Used as a divisor below, so it must stay above zero.
    const std::int32_t lineHeight =
        readable_ != nullptr ? readable_->getLineHeight() : GuiFeatureReadable::minimumLineHeight;
    const std::int32_t paddings = paddingTop_ + paddingBottom_;
    // A list lower than its paddings shows no line: the negative quotient,
    // kept as the collection's unsigned count, read as some four billion
    // visible lines.
    const std::int32_t inner = std::max(0, height_ - paddings);
    // With paddings above 3 a last line that is cut off still counts, otherwise only whole lines
    // do. An inner height of 94 and lines of 12 give (94 + 11) / 12 = 8 in the first case and 94 /
    // 12 = 7 in the second.
    const std::int32_t visible = paddings > 3 ? (inner + lineHeight - 1) / lineHeight : inner / lineHeight;
    children->setVisibleCount(static_cast<unsigned>(visible));
    // During a click the list keeps its scroll position, so the entries do not move under the
    // pointer. This covers the select callback too.
    if (!selecting_) {
        const unsigned last = children->scrollMax();
        // An index beyond the last scroll position is clamped: 90 with a maximum of 12 scrolls to
        // 12.
        const unsigned first = std::min<std::uint32_t>(index, last);
        // scrollDown moves relative to the present position, so going to the start first makes the
        // count an absolute one.
        children->scrollToStart();
        children->scrollDown(first, false);
    }
    fitItems();
}

void GuiWidgetListBox::fitItems()
{
    if (collectable_ == nullptr)
        return;
    // The same width as in prepareItem; the two must agree, or entries would change width at the
    // next scrollTo.
    for (GuiWidget* child : collectable_->getChildren())
        child->setWidth(width_ - paddingLeft_ - paddingRight_);
}

void GuiWidgetListBox::setScrollIndicator(const std::int32_t& value)
{
    // Other values are ignored and the previous one stays. In draw, 0 shows no position marker, 1
    // the right one and 2 both.
    if (value >= 0 && value <= 2)
        scrollIndicator_ = value;
}

void GuiWidgetListBox::callOnListBoxSelect(GuiEvent& event)
{
    if (!mute_)
        Audio::playSound("sound_click1", 1.0f);
    if (onListBoxSelect_) {
        // A copy is called because the callback may replace or clear onListBoxSelect_ while it
        // runs, which would destroy the function in the middle of its own call.
        const Callback copy = onListBoxSelect_;
        copy(this, event);
    }
}

void GuiWidgetListBox::onItemClick(GuiWidget* item, GuiEvent& event)
{
    auto* list = dynamic_cast<GuiWidgetListBox*>(item != nullptr ? item->getParent() : nullptr);
    if (list == nullptr)
        return;
    // Set around both the selection and the callback, so that a scrollTo from either leaves the
    // position alone. The selection comes first, so the callback already sees the clicked entry as
    // selected.
    list->selecting_ = true;
    list->select(dynamic_cast<GuiWidgetLabel*>(item));
    list->callOnListBoxSelect(event);
    list->selecting_ = false;
}

// --- Size ------------------------------------------------------------------------------------

void GuiWidgetListBox::setSize(const std::int32_t& width, const std::int32_t& height)
{
    GuiWidget::setSize(width, height);
    // A new size changes how many lines fit and how wide the entries are; scrollTo updates both
    // and returns to the start. setHeight and setWidth do the same.
    scrollTo(0);
}

void GuiWidgetListBox::setHeight(const std::int32_t& height)
{
    GuiWidget::setHeight(height);
    scrollTo(0);
}

void GuiWidgetListBox::setWidth(const std::int32_t& width)
{
    GuiWidget::setWidth(width);
    scrollTo(0);
}

// --- Phases ----------------------------------------------------------------------------------

std::string GuiWidgetListBox::getDebugText() const { return containerDebugText(*this, "{listBox:", "ListBox", '-', name_); }

void GuiWidgetListBox::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetListBox)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    // Held to the end of the method, so that entries removed by a callback on the way are
    // destroyed only after children->execute has returned.
    const PhaseGuard guard(*this);
    GuiFeatureCollectable* children = getCollectable();
    // The collection is switched off around the base call and run explicitly at the end, after the
    // wheel and keys have moved the list.
    children->setEnabled(false);
    GuiWidget::execute(elapsed);
    children->setEnabled(true);

    GuiFeatureAccessible* accessible = getAccessible();
    if (accessible->getMouseWheel() == MouseWheel::Down) {
        children->scrollDown(1, true);
        // Resetting the direction makes one turn of the wheel move the list once; left set, it
        // would scroll again at every execute.
        accessible->setMouseWheel(MouseWheel::None);
    } else if (accessible->getMouseWheel() == MouseWheel::Up) {
        children->scrollUp(1, true);
        accessible->setMouseWheel(MouseWheel::None);
    }
    // Keys count only for a list that has the focus or the pointer, so other lists on the screen
    // stay still.
    const ScrollKey move = focused_ || hovered_ ? pendingScrollKey(*accessible) : ScrollKey::None;
    switch (move) {
    case ScrollKey::Start: children->scrollToStart(); break;
    case ScrollKey::End: children->scrollToEnd(); break;
    case ScrollKey::Down: children->scrollDown(1, true); break;
    case ScrollKey::Up: children->scrollUp(1, true); break;
    // A page is the present visible count: with 8 visible lines the list moves by 8.
    case ScrollKey::PageUp: children->scrollUp(children->getVisibleCount(), false); break;
    case ScrollKey::PageDown: children->scrollDown(children->getVisibleCount(), false); break;
    case ScrollKey::None: break;
    }
    finishScrollKey(*accessible, move);
    children->execute(elapsed);
}

void GuiWidgetListBox::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetListBox)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    const PhaseGuard guard(*this);
    GuiFeatureCollectable* children = getCollectable();
    children->setEnabled(false);
    GuiWidget::draw(elapsed);
    children->setEnabled(true);
    // With another compositor the collection draws the entries itself, without the frame, the
    // selection bar and the position markers below.
    if (compositor_ != Compositor::Simple) {
        children->draw(elapsed);
        return;
    }
    GuiFeatureColorizable* colours = getColorizable();
    const sf::Color colour = colours->getCurrent(true, true, false);
    const std::int32_t x = getX(true);
    const std::int32_t y = getY(true);
    const sf::Color background = colours->getBackground();
    if (background.a != 0)
        Gui::drawRect(x, y, width_, height_, background);
    Gui::drawFrame(x, y, width_, height_, colour);
    if (children->isEmpty())
        return;

    const std::vector<GuiWidget*>& items = children->getChildren();
    const unsigned first = children->getFirstVisible();
    const unsigned visible = children->getVisibleCount();
    const int selected = children->getSelectedIndex();
    unsigned drawn = 0;
    for (std::size_t i = first; i < items.size(); ++i) {
        auto* item = dynamic_cast<GuiWidgetLabel*>(items[i]);
        if (item == nullptr)
            continue;
        ++drawn;
        if (visible != 0 && drawn > visible)
            break;
        const std::int32_t lineHeight = item->getReadable()->getLineHeight();
        // Rows count from the first visible entry: with first 5 and lines of 12, entry 7 is row 2
        // and is placed at 25. The row is multiplied by the entry's own line height, so the
        // entries must share one height to line up.
        const auto row = static_cast<std::int32_t>(i - first);
        // The bar is drawn before its entry, so the text lies on top. It shows through because
        // prepareItem turns the label's background off.
        if (static_cast<int>(i) == selected)
            Gui::drawRect(x, getInnerTop(true) + 1 + row * lineHeight, width_, lineHeight, colours->getSelected());
        item->setPosition(0, row * lineHeight + 1);
        item->draw(elapsed);
    }
    // The position markers, once per frame after the entries: drawn with
    // every entry, the same line was laid over itself up to a page of times,
    // and a translucent frame colour piled up into a darker marker the more
    // entries the list showed.
    if (drawn > 0 && items.size() > std::max(visible, 1u)) {
        const auto last = static_cast<std::int32_t>(children->scrollMax());
        // The markers grow from the top with the scroll position. With first 5, last 20 and a
        // height of 102, 5 * 100 / 20 = 25 percent of 100 gives 25; at the end of the list it is
        // the full 100. Multiplying before dividing matters, as 5 / 20 alone would be 0 in
        // integers.
        const std::int32_t length =
            last > 0 ? (static_cast<std::int32_t>(first) * 100 / last) * (height_ - 2) / 100 : 0;
        // A marker needs a padding of at least 3 on its side, which keeps the line clear of the
        // entries.
        if (scrollIndicator_ >= 1 && paddingRight_ > 2)
            Gui::drawLine(getRight(true) - 2, y + 2, getRight(true) - 2, y + 2 + length, colour);
        if (scrollIndicator_ >= 2 && paddingLeft_ > 2)
            Gui::drawLine(x + 1, y + 2, x + 1, y + 2 + length, colour);
    }
}

} // namespace CVAClient
