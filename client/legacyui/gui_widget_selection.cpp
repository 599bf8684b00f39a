/*
 * Keeps a map of option texts beside the container's child list, in which a button's place is
 * meant to equal its option's index. The two are joined again by text: draw and update ask indexOf
 * which option a button stands for, so option texts should be distinct. A removed option leaves a
 * null in the child list, and loops here skip it. Callbacks may rebuild the list while it is being
 * walked, so no button is touched after its own update has run.
 */
#include "client/legacyui/gui_widget_selection.h"

#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/ini_colour.h"
#include "client/legacyui/palette.h"
#include "client/stretch/canvas.h"

#include <utility>

namespace CVClient {

GuiWidgetSelection::GuiWidgetSelection(int x, int y, int w, int h, SelectCallback onSelect, GuiWidget* parent)
    : GuiWidgetButtonGroup(x, y, nullptr), onSelect(onSelect)
{
    this->parent = parent;
    type = T_WIDGET_SELECTION;
    this->w = w;
    this->h = h;
}

GuiWidgetSelection::~GuiWidgetSelection() = default;

// The caller must put the returned button into childList, by adopt or by hand, since the container
// deletes what it finds there. Row 3 gets y 36.
GuiWidgetButton* GuiWidgetSelection::makeButton(int index, const std::string& text)
{
    auto* button =
        new GuiWidgetButton(GuiWidgetButton::SelectionRow{}, 12 * index, nullptr, colorWhite, onSelect, index, this);
    // The button keeps its own copy: the options change under it.
    button->caption = text;
    return button;
}

void GuiWidgetSelection::select(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= options.size() ||
        static_cast<std::size_t>(index) >= childList.size())
        return;
    // Set before the callback, which may read it or rebuild the options. A refused index changes
    // nothing, so passing -1 does not clear the selection.
    selected = index;
    if (onSelect)
        onSelect(index);
}

void GuiWidgetSelection::addOption(int index, std::string text)
{
    GuiWidgetButton* button = makeButton(index, text);
    const bool placed = index >= 0 && static_cast<std::size_t>(index) < childList.size();
    if (options.count(index) && placed && childList[static_cast<std::size_t>(index)]) {
        GuiWidget* old = childList[static_cast<std::size_t>(index)];
        // The new button takes the old one's place by hand, as adopt would append it. The swap
        // comes before the delete so that the list does not hold a freed pointer.
        childList[static_cast<std::size_t>(index)] = button;
        button->isChild = true;
        delete_widget(old);
        options[index] = std::move(text);
        return;
    }
    totalHeight += button->h;
    // This appends, so place and index agree only when index equals the list's size before the
    // call.
    adopt(button);
    options.emplace(index, std::move(text));
}

void GuiWidgetSelection::setOptions(const std::map<int, std::string>& newOptions)
{
    // The argument must not be this object's own options member, which is emptied here before the
    // copy. Keys 0, 1 and 3 give two buttons; option 3 stays in the map without one.
    clearOptions();
    options = newOptions;
    for (int i = 0; static_cast<std::size_t>(i) < options.size(); ++i) {
        const auto found = options.find(i);
        if (found == options.end())
            break;
        GuiWidgetButton* button = makeButton(i, found->second);
        totalHeight += button->h;
        adopt(button);
    }
}

int GuiWidgetSelection::indexOf(const std::string& text) const
{
    for (const auto& [index, optionText] : options)
        if (optionText == text)
            return index;
    return -1;
}

std::string GuiWidgetSelection::getOptionText(int index) const
{
    const auto found = options.find(index);
    return found == options.end() ? std::string() : found->second;
}

void GuiWidgetSelection::removeOption(int index)
{
    options.erase(index);
    if (index < 0 || static_cast<std::size_t>(index) >= childList.size())
        return;
    GuiWidget* button = childList[static_cast<std::size_t>(index)];
    // The place stays, empty: later buttons keep their indexes. Erasing it
    // would shift them, and the next removal or select by index would hit
    // another option's button.
    childList[static_cast<std::size_t>(index)] = nullptr;
    if (button)
        delete_widget(button);
}

void GuiWidgetSelection::clearOptions()
{
    // The map shrinks while i grows, so the walk ends early: of four options it removes 0 and 1,
    // then stops at i = 2 with two left.
    for (std::size_t i = 0; i < options.size() && i < childList.size(); ++i)
        removeOption(static_cast<int>(i));
    options.clear();
    // Every button goes, also those the walk above did not reach: clearing
    // the list alone would leak them.
    while (!childList.empty()) {
        GuiWidget* button = childList.back();
        // Off the list before the delete, so the destructor's side effects cannot meet a freed
        // button here.
        childList.pop_back();
        if (button)
            delete_widget(button);
    }
}

void GuiWidgetSelection::loadProperties(Trellum::IniFile& ini, std::string section)
{
    GuiWidget::loadProperties(ini, section);
    selected = readIniInt(ini, section, "selected", selected, selected);
}

void GuiWidgetSelection::draw(float elapsed, int parentX, int parentY)
{
    const int ax = parentX + x;
    const int ay = parentY + y;
    Canvas::box(ax, ay, w, h, false, colorGrey);
    Canvas::box(ax + 1, ay + 1, w - 2, h - 2, false, colorGrey);
    Canvas::box(ax + 2, ay + 1, w - 3, h - 3, true, colorBlack);
    for (std::size_t i = 0; i < childList.size(); ++i) {
        auto* button = dynamic_cast<GuiWidgetButton*>(childList[i]);
        if (!button)
            continue;
        // Without the -1 test, a button whose text is no longer an option would light up while
        // nothing is selected.
        const bool lit = button->state == 1 || button->state == 2 ||
                         (selected != -1 && indexOf(button->getText()) == selected);
        button->textColor = lit ? sf::Color(colorWhite) : sf::Color(colorGreen);
        button->draw(elapsed, ax + 4, ay + 3);
    }
}

void GuiWidgetSelection::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    hoverTooltip(mouse, parentX, parentY);
    // By index against the live size: onSelect may rebuild the options.
    for (std::size_t i = 0; i < childList.size(); ++i) {
        auto* button = dynamic_cast<GuiWidgetButton*>(childList[i]);
        if (!button)
            continue;
        // Read before the button's update, because that may run onSelect and delete the button. A
        // press noted during this update is therefore picked up on the next one.
        if (button->state == 2)
            selected = indexOf(button->getText());
        button->update(1.0f, mouse, parentX + x, parentY + y);
    }
}

} // namespace CVClient
