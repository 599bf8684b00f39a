/*
 * Keeps a set of pages of which at most one, the selected page, is run and drawn, while the titles
 * of the others stay live. Pages are ordinary children of the control, and each title button is a
 * child of its page. In every phase the control runs the base class with its child collection
 * switched off, then walks the pages itself. The selection is the collection's selected index, a
 * position among all children, so removals have to correct it. Prepare repeats the layout, so a
 * changed size, text or alignment shows from the next Prepare at the latest. A title click climbs
 * from button to page to control and selects there.
 */
#include "client/gui/widget/gui_widget_tab_control.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_container_text.h"
#include "client/gui/widget/gui_widget_button.h"

#include <algorithm>

namespace CVAClient {

namespace {

// Height and gap add up to 19, the value of GuiWidgetTabItem::titleBand, so a title and the space
// below it fill the band exactly. Change the three together.
constexpr std::int32_t titleHeight = 16;
constexpr std::int32_t titleGap = 3;

// A title button in a row fits its text: the padding, the widest line and two
// pixels of air.
std::int32_t fittedTitleWidth(GuiWidgetButton& button)
{
    return button.getPaddingHorizontal() + button.getReadable()->getWidth() + 2;
}

// Runs a phase of the base class with the child collection switched off, so
// that the caller visits the children itself.
template <typename Phase>
void withoutChildren(GuiWidget& widget, Phase phase)
{
    GuiFeatureCollectable* children = widget.getCollectable();
    // The former state is put back rather than a plain true, so a collection that was off before
    // the phase is still off after it.
    const bool enabled = children->isEnabled();
    children->setEnabled(false);
    phase();
    children->setEnabled(enabled);
}

} // namespace

// --- Tab item --------------------------------------------------------------------------------

GuiWidgetTabItem::GuiWidgetTabItem(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getCollectable()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    // The padding keeps the page's contents below the band. The title button is placed at
    // -titleBand, back up inside that padding.
    setPaddingTop(titleBand);
    type_ = GuiType::WidgetTabItem;
    setVisible(true, false);
    titleButton_ = Gui::create<GuiWidgetButton>("btnTitle", this);
    titleButton_->setPosition(0, -titleBand);
}

GuiWidgetTabItem::~GuiWidgetTabItem() { titleButton_ = nullptr; }

// A title button removed from the tab (a window that empties a page with
// its children) is forgotten: kept, the control's next layout and phases
// wrote to and ran a destroyed button.
void GuiWidgetTabItem::childRemoved(GuiWidget* child)
{
    // Only the pointer is compared and cleared; the child itself is not touched here.
    if (child != nullptr && child == titleButton_)
        titleButton_ = nullptr;
}

std::string GuiWidgetTabItem::getDebugText() const { return containerDebugText(*this, "{tabItem:", "TabItem", '*', name_); }

void GuiWidgetTabItem::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled() || !isVisible())
        return;
    // Counted only while the type is this class's own, so a derived class that sets another type
    // is not counted here.
    if (type_ == GuiType::WidgetTabItem)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    GuiWidget::update(elapsed, event);
}

void GuiWidgetTabItem::draw(const float& elapsed)
{
    // Unlike update, this does not ask whether the page is enabled: a disabled page is still
    // drawn.
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetTabItem)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    if (compositor_ == Compositor::Simple) {
        GuiFeatureColorizable* colours = getColorizable();
        // The frame takes its normal colour while the page's window is the active or the modal
        // one, and the disabled colour otherwise. A page without a window counts as current.
        const bool current = window_ == nullptr || Current::active == window_ || Current::modal == window_;
        const sf::Color frame = current ? colours->getCurrent(false, false, false) : colours->getDisabled();
        const std::int32_t x = getX(true);
        // The box starts below the title band and is shorter by the same amount, so the band stays
        // unpainted. A page 200 high at y 50 gets a box from y 69 that is 181 high.
        const std::int32_t y = getY(true) + titleBand;
        const sf::Color background = colours->getBackground();
        if (background.a != 0)
            Gui::drawRect(x, y, width_, height_ - titleBand, background);
        Gui::drawFrame(x, y, width_, height_ - titleBand, frame);
    }
    GuiWidget::draw(elapsed);
}

// --- Tab control -----------------------------------------------------------------------------

GuiWidgetTabControl::GuiWidgetTabControl(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getCollectable()->setEnabled(true);
    type_ = GuiType::WidgetTabControl;
    setEnabled(true, false);
    setVisible(true, false);
}

GuiWidgetTabControl::~GuiWidgetTabControl() { onTabControlSelect_ = nullptr; }

// The pages are the tab items that have a title button; other children are
// neither laid out nor visited. Each page keeps its position in the child
// list as its index, the index the selection is kept in: counted among the
// pages alone, a child before the pages, or a page whose title button went,
// shifted the count, so that the page after the chosen one was shown (or
// none at all) while the chosen one was reported selected.
std::vector<std::pair<unsigned, GuiWidgetTabItem*>> GuiWidgetTabControl::tabs() const
{
    std::vector<std::pair<unsigned, GuiWidgetTabItem*>> found;
    if (collectable_ == nullptr)
        return found;
    const std::vector<GuiWidget*>& children = collectable_->getChildren();
    for (unsigned i = 0; i < children.size(); ++i) {
        auto* tab = dynamic_cast<GuiWidgetTabItem*>(children[i]);
        // With a label, page A and page B as children the result is (1, A) and (2, B): the label
        // is skipped but still counted.
        if (tab != nullptr && tab->getTitleButton() != nullptr)
            found.emplace_back(i, tab);
    }
    return found;
}

void GuiWidgetTabControl::fitTitle(GuiWidgetTabItem* tab, const std::string& title)
{
    GuiWidgetButton* button = tab->getTitleButton();
    if (button == nullptr)
        return;
    // The text goes in first, because the fitted width is measured from it.
    button->setText(title);
    button->setSize(fittedTitleWidth(*button), titleHeight);
}

GuiWidgetTabItem* GuiWidgetTabControl::createTab(const std::string& name, const std::string& title)
{
    GuiFeatureCollectable* children = getCollectable();
    // A failed creation leaves the children, the selection and the layout as they were.
    if (!children->createChild(name, GuiType::WidgetTabItem))
        return nullptr;
    auto* tab = dynamic_cast<GuiWidgetTabItem*>(children->get(name));
    if (tab == nullptr)
        return nullptr;
    // The new page becomes the selected one without the select callback, so a caller that needs
    // the callback must call it.
    children->select(name);
    fitTitle(tab, title);
    GuiWidgetButton* button = tab->getTitleButton();
    if (button == nullptr)
        return tab;
    // The handler is static and holds no pointer to this control; it finds the control through the
    // button's parents at the time of the click.
    button->setOnButtonClick(&onTitleButtonClick);
    GuiFeatureTooltip* tooltip = button->getTooltip();
    tooltip->setWrapWidth(300);
    tooltip->setText("Click the button to select tab.\n[" + name + "]");
    layoutTabs();
    return tab;
}

GuiWidgetTabItem* GuiWidgetTabControl::getTabByName(const std::string& name) const
{
    return collectable_ != nullptr ? dynamic_cast<GuiWidgetTabItem*>(collectable_->get(name)) : nullptr;
}

GuiWidgetTabItem* GuiWidgetTabControl::getTabByIndex(const unsigned& index) const
{
    // The index counts all children, not pages alone. An index past the end gives null, and so
    // does a child that is not a tab item.
    if (collectable_ == nullptr || !collectable_->hasIndex(index))
        return nullptr;
    return dynamic_cast<GuiWidgetTabItem*>(collectable_->getAt(index));
}

int GuiWidgetTabControl::getSelectedIndex() const
{
    return collectable_ != nullptr ? collectable_->getSelectedIndex() : -1;
}

GuiWidgetTabItem* GuiWidgetTabControl::getSelectedTab() const
{
    const int index = getSelectedIndex();
    // The negative index is caught before the cast, which would turn -1 into the largest unsigned
    // value.
    return index < 0 ? nullptr : getTabByIndex(static_cast<unsigned>(index));
}

void GuiWidgetTabControl::selectTab(GuiWidgetTabItem* tab)
{
    // The page is selected by its name, so it has to be a child of this control. A null tab leaves
    // the selection alone, but the layout and the callback still follow.
    if (tab != nullptr)
        getCollectable()->select(tab->getName());
    layoutTabs();
    GuiEvent empty;
    callOnTabControlSelect(empty);
}

void GuiWidgetTabControl::selectByIndex(const int& index)
{
    GuiFeatureCollectable* children = getCollectable();
    const auto count = static_cast<int>(children->getChildren().size());
    // With three children the accepted values are -1, 0, 1 and 2, where -1 is the value for no
    // selection. Without children nothing is stored, not even -1. An index that belongs to a child
    // other than a page is accepted too, and then no page is shown.
    if (count > 0 && index >= -1 && index < count)
        children->setSelectedIndex(static_cast<unsigned>(index));
    layoutTabs();
    GuiEvent empty;
    callOnTabControlSelect(empty);
}

void GuiWidgetTabControl::selectByName(const std::string& name)
{
    GuiFeatureCollectable* children = getCollectable();
    // The name may be that of any child. One that is not a page can be selected, and then no page
    // is shown.
    if (children->has(name))
        children->select(name);
    layoutTabs();
    GuiEvent empty;
    callOnTabControlSelect(empty);
}

void GuiWidgetTabControl::setTabTitle(const std::string& name, const std::string& title)
{
    // The new width counts at once in the layout below, where a side column takes the widest title
    // as its width.
    if (GuiWidgetTabItem* tab = getTabByName(name))
        fitTitle(tab, title);
    layoutTabs();
}

void GuiWidgetTabControl::setTabTitleAt(const int& index, const std::string& title)
{
    if (index >= 0)
        if (GuiWidgetTabItem* tab = getTabByIndex(static_cast<unsigned>(index)))
            fitTitle(tab, title);
    layoutTabs();
}

// The selection is an index into the children: left alone, a removal before
// the selected tab would make the tab after it the selected one (the player
// finds another page open than the one chosen), and the removal of the last
// selected tab would leave an index past the end. The selected tab keeps
// its selection; a removed selected tab leaves none.
void GuiWidgetTabControl::removeChildAt(const unsigned& index)
{
    GuiFeatureCollectable* children = getCollectable();
    // Read before the removal, so that the comparison below uses the index as it stood when the
    // child was still in the list.
    const int selected = children->getSelectedIndex();
    if (!children->removeAt(index))
        return;
    const auto removed = static_cast<int>(index);
    // With page 2 selected, removing 0 moves the selection to 1, removing 2 clears it and removing
    // 3 changes nothing. A selection of -1 is neither equal to nor above a valid index, so it
    // stays.
    if (selected == removed)
        children->setSelectedIndex(static_cast<unsigned>(-1));
    else if (selected > removed)
        children->setSelectedIndex(static_cast<unsigned>(selected - 1));
}

void GuiWidgetTabControl::removeTab(const std::string& name)
{
    GuiFeatureCollectable* children = getCollectable();
    const std::vector<GuiWidget*>& items = children->getChildren();
    for (unsigned i = 0; i < items.size(); ++i) {
        // The first child with the name goes, whether or not it is a page. The loop has to end
        // there, since the removal changes the list it walks. The select callback is not called,
        // even when the selected page is removed.
        if (items[i]->getName() == name) {
            removeChildAt(i);
            break;
        }
    }
    layoutTabs();
}

void GuiWidgetTabControl::removeTabAt(const int& index)
{
    // A negative index is dropped here, because the cast would make it a huge positive one.
    if (index >= 0)
        removeChildAt(static_cast<unsigned>(index));
    layoutTabs();
}

void GuiWidgetTabControl::setAlignment(const Alignment& alignment) { alignment_ = alignment; }

// Places pages and titles in two passes: the first finds the widest title, the second sets sizes
// and positions, with a running offset that moves along the row or down the column. Titles are
// children of their pages, so their coordinates are relative to the page's contents, which begin
// titleBand below the page's top.
void GuiWidgetTabControl::layoutTabs()
{
    const std::int32_t innerWidth = width_ - paddingLeft_ - paddingRight_;
    const std::int32_t innerHeight = height_ - paddingTop_ - paddingBottom_;
    const std::vector<std::pair<unsigned, GuiWidgetTabItem*>> pages = tabs();
    std::int32_t column = 0;
    for (const auto& page : pages)
        column = std::max(column, page.second->getTitleButton()->getWidth());
    std::int32_t along = 0;
    for (const auto& page : pages) {
        GuiWidgetTabItem* tab = page.second;
        GuiWidgetButton* title = tab->getTitleButton();
        switch (alignment_) {
        case Alignment::Left:
        case Alignment::Right:
            // The page is moved up by the band and made taller by it, so its visible box fills the
            // whole inner height. With an inner width of 300 and a column of 60 the page is 237
            // wide.
            tab->setSize(innerWidth - (column + titleGap), innerHeight + GuiWidgetTabItem::titleBand);
            tab->setPosition(alignment_ == Alignment::Left ? column + titleGap : 0, -GuiWidgetTabItem::titleBand);
            title->setSize(column, titleHeight);
            // Continuing that example, on the left the page stands at x 63 and its title at -63,
            // the control's inner edge. On the right the page stands at 0 and the title at 0 + 237
            // + 3 = 240, ending at 300. The page must be placed first, since its position and
            // width are read here.
            title->setPosition(alignment_ == Alignment::Left ? -(column + titleGap) : tab->getX() + tab->getWidth()
                                                                                          + titleGap,
                               along);
            along += titleHeight + titleGap;
            break;
        case Alignment::Bottom:
            tab->setSize(innerWidth, innerHeight);
            // Moving the page up by the band leaves room for the titles below it. With an inner
            // height of 200 the visible box covers 0 to 181, and a title at -19 + 200 + 3 = 184
            // ends at 200.
            tab->setPosition(0, -GuiWidgetTabItem::titleBand);
            title->setSize(fittedTitleWidth(*title), titleHeight);
            title->setPosition(along, tab->getY() + tab->getHeight() + titleGap);
            along += title->getWidth() + titleGap;
            break;
        // Top, and any value outside the enumeration, puts the titles in the band above the pages.
        default:
            tab->setSize(innerWidth, innerHeight);
            tab->setPosition(0, 0);
            // Sized again at every layout, so a title whose text changed fits it.
            title->setSize(fittedTitleWidth(*title), titleHeight);
            title->setPosition(along, -GuiWidgetTabItem::titleBand);
            along += title->getWidth() + titleGap;
            break;
        }
    }
}

void GuiWidgetTabControl::callOnTabControlSelect(GuiEvent& event)
{
    if (onTabControlSelect_) {
        // The callback runs from a copy, so it may replace or clear the stored one while it is
        // running.
        const Callback copy = onTabControlSelect_;
        copy(this, event);
    }
}

void GuiWidgetTabControl::onTitleButtonClick(GuiWidgetButton* button, GuiEvent& event)
{
    // Each step passes null on, so a button without a parent, or one whose parents are of other
    // types, ends at the test below.
    auto* tab = dynamic_cast<GuiWidgetTabItem*>(button != nullptr ? button->getParent() : nullptr);
    auto* control = dynamic_cast<GuiWidgetTabControl*>(tab != nullptr ? tab->getParent() : nullptr);
    if (control == nullptr)
        return;
    // selectTab already calls the select callback with an empty event, and the next call hands it
    // the click's own event. A callback therefore runs twice for one click.
    control->selectTab(tab);
    control->callOnTabControlSelect(event);
}

std::string GuiWidgetTabControl::getDebugText() const
{
    return containerDebugText(*this, "{tabControl:", "TabControl", '#', name_);
}

void GuiWidgetTabControl::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetTabControl)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    // The layout comes first, so the page and the titles are prepared with their current places.
    // This is also where a stored alignment takes effect.
    layoutTabs();
    withoutChildren(*this, [&] { GuiWidget::prepare(elapsed); });
    const int selected = getSelectedIndex();
    for (const auto& page : tabs()) {
        if (static_cast<int>(page.first) == selected)
            page.second->prepare(elapsed);
        // Asked for again, although tabs() returned only pages with a title: the page's own phase
        // may have removed the button. The titles of unselected pages are visited here because
        // their pages are not.
        if (GuiWidgetButton* title = page.second->getTitleButton())
            title->prepare(elapsed);
    }
}

void GuiWidgetTabControl::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetTabControl)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    withoutChildren(*this, [&] { GuiWidget::update(elapsed, event); });
    // Read once for the whole pass. If the selection changes during the loop, the pages follow it
    // from the next pass.
    const int selected = getSelectedIndex();
    for (const auto& page : tabs()) {
        // The event is tested before the page and again before its title, so whoever handles it
        // first keeps it from the rest. A page comes before its own title.
        if (event.isHandled())
            return;
        if (static_cast<int>(page.first) == selected)
            page.second->update(elapsed, event);
        if (event.isHandled())
            return;
        if (GuiWidgetButton* title = page.second->getTitleButton())
            title->update(elapsed, event);
    }
}

void GuiWidgetTabControl::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetTabControl)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    withoutChildren(*this, [&] { GuiWidget::execute(elapsed); });
    const int selected = getSelectedIndex();
    for (const auto& page : tabs()) {
        const bool current = static_cast<int>(page.first) == selected;
        GuiWidgetButton* title = page.second->getTitleButton();
        if (title != nullptr) {
            GuiFeatureColorizable* colours = title->getColorizable();
            // The selected title takes its colour from the theme and the others get the disabled
            // colour. It is set anew in each Execute, so a new selection needs no colouring of its
            // own.
            colours->setForegroundUseTheme(current);
            if (!current)
                colours->setForeground(Gui::theme.disabled);
        }
        if (current)
            page.second->execute(elapsed);
        if (title != nullptr)
            title->execute(elapsed);
    }
}

void GuiWidgetTabControl::draw(const float& elapsed)
{
    // A disabled control is still drawn, though the other phases skip it.
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetTabControl)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    if (compositor_ == Compositor::Simple) {
        GuiFeatureColorizable* colours = getColorizable();
        const sf::Color background = colours->getBackground();
        if (background.a != 0)
            Gui::drawRect(getX(true), getY(true), width_, height_ + 1, background);
        Gui::drawFrame(getX(true), getY(true), width_, height_, colours->getCurrent(false, false, false));
    }
    // The control's own box is already painted at this point, so pages and titles come out on top
    // of it, each title after its page.
    withoutChildren(*this, [&] { GuiWidget::draw(elapsed); });
    const int selected = getSelectedIndex();
    for (const auto& page : tabs()) {
        if (static_cast<int>(page.first) == selected)
            page.second->draw(elapsed);
        if (GuiWidgetButton* title = page.second->getTitleButton())
            title->draw(elapsed);
    }
}

} // namespace CVAClient
