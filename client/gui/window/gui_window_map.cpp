#include "client/gui/window/gui_window_map.h"

#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "client/world_objects.h"

#include <algorithm>

namespace CVAClient {
namespace {

constexpr std::int32_t starSystemKind = 2;
constexpr std::int32_t sectorShift = 8; // 256 tiles to a sector

void emptyGrid()
{
    for (auto& column : GuiWindowMap::galaxySystems)
        column.fill(nullptr);
}

// The view's image is enabled and the other one disabled, when built.
void enableImages(GuiWindowMap& map, const bool& galaxy)
{
    if (GuiWidget* image = Gui::findWidget(&map, "tabGalaxyImgMap"))
        image->setEnabled(galaxy, false);
    if (GuiWidget* image = Gui::findWidget(&map, "tabIndoorImgMap"))
        image->setEnabled(!galaxy, false);
}

void selectTabNamed(GuiWindowMap& map, const std::string& name)
{
    if (auto* tabs = dynamic_cast<GuiWidgetTabControl*>(Gui::findWidget(&map, "tabs")))
        tabs->selectByName(name);
}

} // namespace

GuiWindowMap::GuiWindowMap(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowMap;
    // The player keeps flying while it is active.
    blocksGameInput_ = false;
    emptyGrid();
}

GuiWindowMap::~GuiWindowMap() { emptyGrid(); }

GuiWindowMap* GuiWindowMap::mapOf(GuiWidget* widget)
{
    if (widget == nullptr || widget->getWindow() == nullptr || widget->getWindow()->getType() != GuiType::WindowMap)
        return nullptr;
    return static_cast<GuiWindowMap*>(widget->getWindow());
}

// --- System grid -------------------------------------------------------------------------------

std::size_t GuiWindowMap::sectorOf(const std::int32_t& position)
{
    return static_cast<std::size_t>(std::clamp(position >> sectorShift, 0, galaxySectors - 1));
}

void GuiWindowMap::registerSystem(Planet* planet)
{
    if (planet == nullptr || Gui::Map == nullptr || planet->kind != starSystemKind || planet->z != 0)
        return;
    Planet*& cell = galaxySystems[sectorOf(planet->x)][sectorOf(planet->y)];
    if (cell == nullptr)
        cell = planet;
}

void GuiWindowMap::unregisterSystem(const Planet* planet)
{
    if (planet == nullptr)
        return;
    for (auto& column : galaxySystems)
        for (Planet*& cell : column)
            if (cell == planet)
                cell = nullptr;
}

// --- View --------------------------------------------------------------------------------------

void GuiWindowMap::setView(const std::int32_t& view, const bool& selectTab)
{
    if (view == 1) {
        hide();
        view_ = 1;
        if (selectTab)
            selectTabNamed(*this, "tabIndoor");
        enableImages(*this, false);
    } else if (view == 0) {
        view_ = 0;
        if (selectTab)
            selectTabNamed(*this, "tabGalaxy");
        enableImages(*this, true);
    }
}

void GuiWindowMap::clampView()
{
    offsetX_ = std::clamp(offsetX_, 0, viewOffsetMax);
    offsetY_ = std::clamp(offsetY_, 0, viewOffsetMax);
}

void GuiWindowMap::onTabSelect(GuiWidgetTabControl* tabs, GuiEvent&)
{
    GuiWindowMap* map = mapOf(tabs);
    if (map == nullptr)
        return;
    const GuiWidgetTabItem* tab = tabs->getSelectedTab();
    if (tab == nullptr)
        return;
    const std::string name = tab->getName();
    if (name == "tabGalaxy")
        map->setView(0, false);
    else if (name == "tabIndoor")
        map->setView(1, false);
}

void GuiWindowMap::onMapDrag(GuiWidget* widget, GuiEvent&, const std::int32_t& dx, const std::int32_t& dy)
{
    GuiWindowMap* map = mapOf(widget);
    if (map == nullptr || map->follow_)
        return;
    // In 64 bits: a drag of any size cannot overflow before the clamp.
    const auto moved = [](std::int32_t offset, std::int32_t delta) {
        const std::int64_t value = static_cast<std::int64_t>(offset) - 2 * static_cast<std::int64_t>(delta);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, viewOffsetMax));
    };
    map->offsetX_ = moved(map->offsetX_, dx);
    map->offsetY_ = moved(map->offsetY_, dy);
    map->clampView();
}

// --- Captions ----------------------------------------------------------------------------------

std::int32_t GuiWindowMap::captionStart(const std::int32_t& x, const std::string& text)
{
    return x + 8 - text_width(text) / 2;
}

void GuiWindowMap::drawCaption(sf::RenderTarget& target, const std::int32_t& x, const std::int32_t& y,
                               const std::string& text, const sf::Color& colour)
{
    const std::int32_t start = captionStart(x, text);
    paintInto(target, [&] { draw_text(start, y, colour, false, text); });
}

} // namespace CVAClient
