/*
 * Paints the galaxy into one large texture and shows a movable part of it in a window, with ship
 * blips and target marks drawn over it. Three units meet here: 256 tiles make a sector, 8 tiles a
 * map pixel, and so 32 map pixels a sector. Input handled in update changes the view offset or
 * sets redraw_; prepare repaints the texture when that flag is set, execute settles the offset,
 * and draw adds the overlays. System names come from a static grid with one system per sector,
 * filled and cleared by registerSystem and unregisterSystem. Nothing is shown until build has run.
 */
#include "client/gui/window/gui_window_map.h"

#include "client/asset/graphic_slots.h"
#include "client/chat/level_table.h"
#include "client/chat/chat_input_line.h"
#include "client/net/clientmsgs.h"
#include "client/folders/working_directories.h"
#include "client/world/game_core.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "client/stretch/render_target.h"
#include "client/stretch/world_effects.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "platform/atomic_file.h"
#include "trellum/random.h"
#include "trellum/text.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace CVAClient {
namespace {

constexpr std::int32_t starSystemKind = 2;
constexpr std::int32_t sectorShift = 8; // 256 tiles to a sector

// Follows from the two shifts: 256 tiles to a sector at 8 tiles to a pixel give 32. The hover
// text's shift by 5 is the same figure, so these values must change together.
constexpr std::int32_t sectorPixels = 32;     // map pixels to a sector
constexpr std::int32_t mapShift = 3;          // 8 tiles to a map pixel
constexpr std::int32_t followCentre = 320;    // half the shown part
constexpr std::int32_t blipMargin = 4;        // overlays keep this far from the image's edges
// One less than sectorPixels, so a filled sector leaves its last row and column free and
// neighbouring fills do not touch.
constexpr std::int32_t zoneSize = 31;
// Shared by the navigation target and the marker; only the tint in draw tells them apart.
constexpr int markerFrame = 123;
constexpr const char* galaxyTooltip =
    "Galaxy map.\nHold [Alt] to display system names.\nHold [Ctrl] to show level colors.\nHold [MouseLeft] "
    "+[Alt]/[Ctrl] to drag map.\nClick [MouseMiddle] to set a marker.\nClick [MouseRight] to navigate.\nPress "
    "[Insert] to update map image.\nPress [Home] to export map into screenshots folder.";

// The grid is static and holds bare pointers to planets it does not own. It is emptied when a
// window is made and when it goes, so no pointer is carried over from one window to the next.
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

// Before build has made the tabs the lookup finds nothing, the cast of null gives null, and the
// call does nothing.
void selectTabNamed(GuiWindowMap& map, const std::string& name)
{
    if (auto* tabs = dynamic_cast<GuiWidgetTabControl*>(Gui::findWidget(&map, "tabs")))
        tabs->selectByName(name);
}


// The image's tab title button: 75 wide with its tooltip.
void setTabButton(GuiWidgetTabItem* tab, const std::string& tooltip)
{
    if (tab == nullptr || tab->getTitleButton() == nullptr)
        return;
    GuiWidgetButton* button = tab->getTitleButton();
    button->setWidth(75);
    button->getTooltip()->setText(tooltip);
}

GuiWidgetImage* makeMapImage(GuiWindowMap& map, const std::string& name, GuiWidget* parent)
{
    auto* image = map.create<GuiWidgetImage>(name, parent);
    image->setPosition(2, 2);
    image->setSize(GuiWindowMap::viewSize, GuiWindowMap::viewSize);
    image->getColorizable()->setEnabled(true);
    image->setMute(true);
    // renderGalaxy refuses a target that is not textureSize square, so the texture made here must
    // have that size for a map to appear.
    image->getTexturable()->createRenderTexture();
    return image;
}

void drawPoint(sf::VertexArray& points, const std::int32_t& x, const std::int32_t& y, const sf::Color& colour)
{
    // The half puts the vertex on the pixel's centre, so the point covers exactly pixel x, y and
    // does not fall on the border between two.
    points.append(sf::Vertex(sf::Vector2f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), colour));
}

void fillRect(sf::RenderTarget& target, const std::int32_t& x, const std::int32_t& y, const sf::Color& colour)
{
    sf::RectangleShape rect(sf::Vector2f(static_cast<float>(zoneSize), static_cast<float>(zoneSize)));
    rect.setPosition(static_cast<float>(x), static_cast<float>(y));
    rect.setFillColor(colour);
    target.draw(rect);
}

// The sector's kind: the server's table in the game, a fresh random one
// otherwise.
std::int32_t sectorKind(const std::size_t& sx, const std::size_t& sy, const bool& inGame)
{
    // Read as [sx][sy], column first, like the star points and the system grid.
    if (inGame)
        return quadrant_category[sx][sy];
    return Trellum::randomRange<int>(Trellum::RandomRequest<int>(0, 6, 0));
}

// Draws one sector over the background and grid. Kinds 3 and 4 also take numbers from game_draw15,
// so their picture need not be the same after a redraw.
void renderSector(sf::RenderTarget& target, const std::size_t& sx, const std::size_t& sy, const std::int32_t& kind,
                  const bool& levels)
{
    const auto X = static_cast<std::int32_t>(sx) * sectorPixels;
    const auto Y = static_cast<std::int32_t>(sy) * sectorPixels;
    const StarPoint* stars = star_points[sx][sy];
    switch (kind) {
    case 1: {
        sf::VertexArray quads(sf::Quads);
        const float fx0 = static_cast<float>(X);
        const float fy0 = static_cast<float>(Y);
        // The star positions are pixel offsets within the sector and keep their fractions here;
        // kind 3 cuts them to whole pixels.
        for (std::size_t i = 0; i < starPointsPerSector; ++i) {
            const float x = fx0 + stars[i].x;
            const float y = fy0 + stars[i].y;
            const sf::Color& c = GuiWindowMap::colourFaintStars;
            quads.append(sf::Vertex({x, y}, c));
            quads.append(sf::Vertex({x + 1.1f, y}, c));
            quads.append(sf::Vertex({x, y + 1.1f}, c));
            quads.append(sf::Vertex({x + 1.1f, y + 1.1f}, c));
        }
        target.draw(quads);
        break;
    }
    case 2:
        // With level colours on, renderGalaxy may fill the same square with a translucent colour,
        // and a zone fill below would shine through and change its tint.
        if (!levels)
            fillRect(target, X, Y, GuiWindowMap::colourZone);
        break;
    case 3: {
        sf::VertexArray points(sf::Points);
        for (std::size_t i = 0; i < starPointsPerSector; ++i) {
            const std::int32_t ix = X + static_cast<std::int32_t>(stars[i].x);
            const std::int32_t iy = Y + static_cast<std::int32_t>(stars[i].y);
            // An even draw gives a single bright pixel, an odd one a 2 by 2 block with its bright
            // pixel at the top left. The block lies up to two pixels left and above, so a star at
            // offset 0 reaches into the neighbouring sector; rows and columns are drawn in rising
            // order, so that neighbour is already painted and the star stays on top.
            if (game_draw15() % 2 == 0) {
                drawPoint(points, ix, iy, GuiWindowMap::colourBrightStar);
            } else {
                drawPoint(points, ix - 2, iy - 2, GuiWindowMap::colourBrightStar);
                drawPoint(points, ix - 1, iy - 2, GuiWindowMap::colourBrightStarEdge);
                drawPoint(points, ix - 2, iy - 1, GuiWindowMap::colourBrightStarEdge);
                drawPoint(points, ix - 1, iy - 1, GuiWindowMap::colourBrightStarEdge);
            }
        }
        target.draw(points);
        break;
    }
    case 4: {
        sf::VertexArray points(sf::Points);
        for (int i = 0; i < 40; ++i) {
            // Five of six remainders give a lone dust pixel anywhere in the sector. Remainder 0
            // gives a 2 by 2 clump: with dx from 0 to 15 its columns lie between 6 and 22, so it
            // never crosses the sector's edge.
            if (game_draw15() % 6 > 0) {
                const std::int32_t x = X + game_draw15() % 32;
                const std::int32_t y = Y + game_draw15() % 32;
                drawPoint(points, x, y, GuiWindowMap::colourDust);
            } else {
                const std::int32_t dx = game_draw15() % 16;
                const std::int32_t dy = game_draw15() % 16;
                drawPoint(points, X + 6 + dx, Y + 6 + dy, GuiWindowMap::colourDustCore);
                drawPoint(points, X + 7 + dx, Y + 6 + dy, GuiWindowMap::colourDust);
                drawPoint(points, X + 6 + dx, Y + 7 + dy, GuiWindowMap::colourDust);
                drawPoint(points, X + 7 + dx, Y + 7 + dy, GuiWindowMap::colourDust);
            }
        }
        target.draw(points);
        break;
    }
    case 5: {
        sf::VertexArray strip(sf::LineStrip);
        const sf::Color& c = GuiWindowMap::colourSingleStar;
        const float x = static_cast<float>(X) + 0.5f;
        const float y = static_cast<float>(Y) + 0.5f;
        // A strip joins its points in the order they are appended, so the order makes the shape:
        // from the sector's middle, 16 pixels in, to the right tip and then by the bottom and left
        // tips to the top, each two pixels out.
        strip.append(sf::Vertex({x + 16, y + 16}, c));
        strip.append(sf::Vertex({x + 18, y + 16}, c));
        strip.append(sf::Vertex({x + 16, y + 18}, c));
        strip.append(sf::Vertex({x + 14, y + 16}, c));
        strip.append(sf::Vertex({x + 16, y + 14}, c));
        target.draw(strip);
        break;
    }
    // Kind 0 and all values outside 1 to 5 leave just the background and grid.
    default: break;
    }
}

} // namespace

GuiWindowMap::GuiWindowMap(const std::string& name) : GuiWindow(name)
{
    // mapOf casts on the strength of this type, and the phase methods count themselves in the
    // profiler only while it is set.
    type_ = GuiType::WindowMap;
    // The player keeps flying while it is active.
    blocksGameInput_ = false;
    emptyGrid();
}

GuiWindowMap::~GuiWindowMap() { emptyGrid(); }

// Leads from a widget in a static callback back to its window. The type test comes before the
// static_cast, which checks nothing itself; a widget without a window or in a window of another
// type gives null.
GuiWindowMap* GuiWindowMap::mapOf(GuiWidget* widget)
{
    if (widget == nullptr || widget->getWindow() == nullptr || widget->getWindow()->getType() != GuiType::WindowMap)
        return nullptr;
    return static_cast<GuiWindowMap*>(widget->getWindow());
}

// --- System grid -------------------------------------------------------------------------------

std::size_t GuiWindowMap::sectorOf(const std::int32_t& position)
{
    // The shift rounds down, so tile 1000 is in sector 3 and tile -5 gives -1, which the clamp
    // turns into 0. Positions beyond the galaxy count for the nearest edge sector, and the result
    // can index the grid without another check.
    return static_cast<std::size_t>(std::clamp(position >> sectorShift, 0, galaxySectors - 1));
}

void GuiWindowMap::registerSystem(Planet* planet)
{
    // Only star systems on level 0 belong on the map. Without a map window the call is dropped, so
    // systems that came earlier have to be registered again once the window exists.
    if (planet == nullptr || Gui::Map == nullptr || planet->kind != starSystemKind || planet->z != 0)
        return;
    Planet*& cell = galaxySystems[sectorOf(planet->x)][sectorOf(planet->y)];
    // The first system in a sector keeps the cell; a later one in the same sector is passed over
    // and gets no caption.
    if (cell == nullptr)
        cell = planet;
}

void GuiWindowMap::unregisterSystem(const Planet* planet)
{
    if (planet == nullptr)
        return;
    // Searches every cell by address instead of working out the sector, so the entry is found even
    // if the planet's position has changed since it was registered. The planet itself is not read.
    for (auto& column : galaxySystems)
        for (Planet*& cell : column)
            if (cell == planet)
                cell = nullptr;
}

// --- View --------------------------------------------------------------------------------------

void GuiWindowMap::setView(const std::int32_t& view, const bool& selectTab)
{
    // View 1 is the indoor map and also hides the window; view 0 is the galaxy and does not show
    // it again. Other values change nothing. selectTab is true when the program switches the view,
    // and false when the tab control did, as its tab is then already chosen.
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
    // The follow step in execute stores plain differences that may be negative or too large; this
    // brings them into range before the texture is given the offset.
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
    // The names must match those given to createTab in build. Passing false keeps the handler from
    // selecting a tab in answer to a selection.
    if (name == "tabGalaxy")
        map->setView(0, false);
    else if (name == "tabIndoor")
        map->setView(1, false);
}

void GuiWindowMap::onMapDrag(GuiWidget* widget, GuiEvent&, const std::int32_t& dx, const std::int32_t& dy)
{
    GuiWindowMap* map = mapOf(widget);
    // While the view follows the player, execute sets the offset anew each time, so a drag would
    // be lost. Holding Ctrl or Alt ends the following and so makes dragging possible.
    if (map == nullptr || map->follow_)
        return;
    // The view moves against the mouse, twice as far. In 64 bits and held to
    // the 32-bit range: a drag of any size cannot overflow before the clamp.
    const auto against = [](std::int32_t delta) {
        // A mouse step of 10 to the right gives -20, which shows map further to the left.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(-2 * static_cast<std::int64_t>(delta),
                                                                   std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
    };
    map->moveView(against(dx), against(dy), true);
}

// --- Captions ----------------------------------------------------------------------------------

std::int32_t GuiWindowMap::captionStart(const std::int32_t& x, const std::string& text)
{
    // Centres the text on x + 8: a text 40 wide starts at x - 12.
    return x + 8 - text_width(text) / 2;
}

void GuiWindowMap::drawCaption(sf::RenderTarget& target, const std::int32_t& x, const std::int32_t& y,
                               const std::string& text, const sf::Color& colour)
{
    const std::int32_t start = captionStart(x, text);
    // draw_text is given no target, so it has to run inside paintInto for the letters to land in
    // this one.
    paintInto(target, [&] { draw_text(start, y, colour, false, text); });
}

// --- Build ------------------------------------------------------------------------------------

void GuiWindowMap::build()
{
    // A second call would create all the widgets again.
    if (built_)
        return;
    setTitle("Map");
    setCloseButtonVisible(true);
    setHelpButtonVisible(true);
    if (helpButton_ != nullptr)
        helpButton_->setOnButtonClick([](GuiWidgetButton* button, GuiEvent&) {
            if (mapOf(button) == nullptr)
                return;
            button->setFocus(false);
            if (Gui::InfoHelp != nullptr)
                Gui::InfoHelp->openPage("Gameplay/Interface/Map", GuiWindowInfoHelp::Showing::Keep);
        });
    activateOnShow_ = true;
    // The tab control below takes its size from the window, so the window's size has to be set
    // first.
    resize(648, 684, true);

    auto* tabs = create<GuiWidgetTabControl>("tabs");
    tabs->setPosition(2, 2);
    tabs->setSize(getWidth() - 4, getHeight() - 21);
    tabs->setOnTabControlSelect(&GuiWindowMap::onTabSelect);

    GuiWidgetTabItem* galaxy = tabs->createTab("tabGalaxy", "Galaxy");
    setTabButton(galaxy, galaxyTooltip);
    imageGalaxy_ = makeMapImage(*this, "tabGalaxyImgMap", galaxy);
    GuiFeatureDraggable* drag = imageGalaxy_->getDraggable();
    drag->setEnabled(true);
    // The image stays put; the steps move the shown part instead.
    drag->setNoMove(true);
    drag->setOnMove([](GuiWidget* widget, GuiEvent& event, const int& dx, const int& dy) {
        onMapDrag(widget, event, dx, dy);
    });
    GuiFeatureTooltip* tooltip = imageGalaxy_->getTooltip();
    tooltip->setEnabled(true);
    tooltip->setWrapWidth(300);
    tooltip->setDelay(0);
    // Stands until updateHoverText sees the mouse move over the galaxy view and puts in the real
    // text.
    tooltip->setText("...");

    GuiWidgetTabItem* indoor = tabs->createTab("tabIndoor", "Indoor");
    setTabButton(indoor, "Indoor map.");
    // With its title button hidden the player cannot pick this tab; setView selects it by name
    // when the ship leaves level 0.
    if (indoor != nullptr && indoor->getTitleButton() != nullptr)
        indoor->getTitleButton()->setVisible(false, false);
    imageIndoor_ = makeMapImage(*this, "tabIndoorImgMap", indoor);

    setBuilt(true);
    // Comes last because selecting a tab can lead through onTabSelect to setView, which looks up
    // the images by name.
    tabs->selectByName("tabGalaxy");
}

void GuiWindowMap::show()
{
    // The map opens only while the player's ship is on level 0; otherwise the request is dropped
    // without a word.
    if (!built_ || ships[playerSlot].z != 0)
        return;
    GuiWindow::show();
}

// --- Geometry and texts -----------------------------------------------------------------------

std::int32_t GuiWindowMap::clampOffset(const std::int64_t& offset)
{
    // Takes 64 bits so that callers can add or subtract two 32-bit values first and have the true
    // result clamped.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, 0, viewOffsetMax));
}

std::int32_t GuiWindowMap::followOffsetForTesting(const std::int32_t& tile)
{
    // The same sum as the follow step in execute, with the clamp included: tile 8000 is pixel 1000
    // and gives 680 before the clamp, tile 800 is pixel 100 and gives -220, which becomes 0.
    return clampOffset(static_cast<std::int64_t>(tile >> mapShift) - followCentre);
}

MapPoint GuiWindowMap::clickTile(const std::int32_t& offsetX, const std::int32_t& offsetY, const std::int32_t& imageX,
                                 const std::int32_t& imageY, const std::int32_t& mouseX, const std::int32_t& mouseY)
{
    const auto tile = [](std::int64_t offset, std::int64_t image, std::int64_t mouse) {
        // Mouse minus image is the place within the image, and the offset turns it into a map
        // pixel. With offset 100, image at 50 and mouse at 60 that is pixel 110 and tile 880, the
        // first of the pixel's 8 tiles. The result may lie outside the map; callers hold it with
        // clampClickTile.
        const std::int64_t value = (offset - image + mouse) * 8;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    };
    return MapPoint{tile(offsetX, imageX, mouseX), tile(offsetY, imageY, mouseY)};
}

std::int32_t GuiWindowMap::clampClickTile(const std::int32_t& tile)
{
    return std::clamp(tile, clickTileMin, clickTileMax);
}

MapPoint GuiWindowMap::toggleMarker(const MapPoint& stored, const MapPoint& click)
{
    // A coordinate of -1 means no marker, and draw needs both to be 0 or more. A stored 800, 1600
    // clicked again at the same pixel becomes -1, -1. The two axes are compared separately.
    return MapPoint{click.x == stored.x ? -1 : clampClickTile(click.x),
                    click.y == stored.y ? -1 : clampClickTile(click.y)};
}

std::string GuiWindowMap::systemName(const Planet* system)
{
    // An empty name is the sign for no system: sectorName turns it into "Unknown" and renderGalaxy
    // draws no caption.
    if (system == nullptr)
        return {};
    return Trellum::replaceAll(" System", "", system->display_name);
}

std::string GuiWindowMap::sectorName(const std::size_t& sx, const std::size_t& sy)
{
    // The indices come from the caller here, unlike those made by sectorOf, so they are checked
    // before the grid is read.
    if (sx >= static_cast<std::size_t>(galaxySectors) || sy >= static_cast<std::size_t>(galaxySectors))
        return "Unknown";
    const std::string name = systemName(galaxySystems[sx][sy]);
    return name.empty() ? "Unknown" : name;
}

std::string GuiWindowMap::titleText(const std::int32_t& x, const std::int32_t& y)
{
    const std::size_t sx = sectorOf(x);
    const std::size_t sy = sectorOf(y);
    // For x 1000 and y 300 the text begins "Map @ [3,1]" and ends "1000 x 300".
    return "Map @ [" + std::to_string(sx) + "," + std::to_string(sy) + "] " + sectorName(sx, sy) + " "
           + std::to_string(x) + " x " + std::to_string(y);
}

std::string GuiWindowMap::hoverText(const std::int32_t& px, const std::int32_t& py,
                                    const std::vector<LevelLocation>& locations)
{
    // Takes map pixels, not tiles: pixel 100 is sector 3 and tile 800. Sector and tile are both
    // clamped, so a mouse outside the map gets the text of the nearest edge.
    const auto sx = static_cast<std::size_t>(std::clamp(px >> 5, 0, galaxySectors - 1));
    const auto sy = static_cast<std::size_t>(std::clamp(py >> 5, 0, galaxySectors - 1));
    const auto tile = [](std::int32_t pixel) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(pixel) * 8, 0, tileMax));
    };
    std::string text = "[" + std::to_string(sx) + "x" + std::to_string(sy) + "] " + sectorName(sx, sy) + " "
                       + std::to_string(tile(px)) + "x" + std::to_string(tile(py)) + "\n";
    bool first = true;
    for (const LevelLocation& location : locations) {
        if (location.quadX != static_cast<std::int32_t>(sx) || location.quadY != static_cast<std::int32_t>(sy))
            continue;
        // The heading is written with the first match only, so a sector without locations shows
        // just its first line.
        if (first)
            text += "Locations:\n";
        first = false;
        // Two zeros stand for a location without a level range; the same pair keeps it from being
        // coloured in renderGalaxy.
        if (location.minLevel == 0 && location.maxLevel == 0)
            text += "    " + location.name + "\n";
        else
            text += "    Lv. " + std::to_string(location.minLevel) + " - " + std::to_string(location.maxLevel)
                    + " = " + location.name + "\n";
    }
    return text;
}

sf::Color GuiWindowMap::levelColour(const std::int32_t& difference)
{
    sf::Color colour = sf::Color::Transparent;
    switch (difference) {
    case -3: colour = sf::Color(50, 220, 50); break;
    case -2: colour = sf::Color(170, 255, 170); break;
    case -1: colour = sf::Color(40, 40, 255); break;
    case 0: colour = sf::Color(255, 255, 255); break;
    case 1: colour = sf::Color(220, 220, 110); break;
    default:
        // A difference of 2 or more shares one red. At -4 and below the colour is returned fully
        // transparent, before the alpha is set, and renderGalaxy takes that as nothing to fill.
        if (difference >= 2)
            colour = sf::Color(200, 0, 40);
        else
            return colour;
    }
    // About three quarters opaque, so the sector's own drawing still shows through.
    colour.a = 191;
    return colour;
}

// --- Rendering --------------------------------------------------------------------------------

void GuiWindowMap::renderGalaxy(sf::RenderTarget& target, const bool& names, const bool& levels)
{
    // All coordinates below are pixels of a texture of just this size. The layers are painted from
    // back to front: grid, sectors, level colours, planets, names.
    if (target.getSize() != sf::Vector2u(textureSize, textureSize))
        return;
    target.clear(sf::Color::Black);
    target.clear(colourBackground);

    sf::VertexArray grid(sf::Lines);
    for (std::int32_t o = 0; o < galaxySectors * sectorPixels; o += sectorPixels) {
        // Lines run along the top and left edge of each sector, on pixel centres so that each is
        // one pixel wide; the far edges of the map get none.
        const float at = static_cast<float>(o) + 0.5f;
        grid.append(sf::Vertex({0.0f, at}, colourGrid));
        grid.append(sf::Vertex({static_cast<float>(textureSize), at}, colourGrid));
    }
    for (std::int32_t o = 0; o < galaxySectors * sectorPixels; o += sectorPixels) {
        const float at = static_cast<float>(o) + 0.5f;
        grid.append(sf::Vertex({at, 0.0f}, colourGrid));
        grid.append(sf::Vertex({at, static_cast<float>(textureSize)}, colourGrid));
    }
    target.draw(grid);

    // Asked once, so that a single picture does not mix the server's sectors with random ones.
    const bool inGame = GuiCallbacks::isInGame();
    for (std::size_t sy = 0; sy < static_cast<std::size_t>(galaxySectors); ++sy)
        for (std::size_t sx = 0; sx < static_cast<std::size_t>(galaxySectors); ++sx)
            renderSector(target, sx, sy, sectorKind(sx, sy, inGame), levels);

    if (levels) {
        for (const LevelLocation& location : levelLocations()) {
            if (location.minLevel == 0 && location.maxLevel == 0)
                continue;
            // Locations can name sectors outside the grid; those would be painted off the map and
            // are skipped.
            if (location.quadX < 0 || location.quadX >= galaxySectors || location.quadY < 0
                || location.quadY >= galaxySectors)
                continue;
            // Levels 10 to 15 give 12. The sum is made in 64 bits, as two large levels could
            // overflow 32.
            const auto middle = static_cast<std::int32_t>(
                (static_cast<std::int64_t>(location.minLevel) + location.maxLevel) / 2);
            const sf::Color colour = levelColour(level_difference(player_level, middle));
            if (colour.a == 0)
                continue;
            fillRect(target, location.quadX * sectorPixels, location.quadY * sectorPixels, colour);
        }
    }

    paintInto(target, [&] {
        for (const Planet* planet = planets; planet != nullptr; planet = planet->next) {
            if (planet->z != 0)
                continue;
            const std::int32_t x = planet->x >> mapShift;
            const std::int32_t y = planet->y >> mapShift;
            // Kind 1 is tinted with the planet's own palette colour, the others with fixed ones.
            // Kinds outside 1 to 9 are not drawn.
            if (planet->kind == 1)
                Canvas::tinted(graphic_text, x - 2, y - 2, 107, paletteColor(planet->colour));
            else if (planet->kind == 2)
                Canvas::tinted(graphic_frame_small, x - 5, y - 5, 37, colourSystem);
            else if (planet->kind == 9)
                Canvas::tinted(graphic_text, x - 1, y - 1, 126, colourPlanetType9);
            else if (planet->kind >= 3 && planet->kind <= 8)
                Canvas::tinted(graphic_text, x - 1, y - 1, 109, colourPlanet);
        }
    });

    if (names) {
        for (std::size_t sx = 0; sx < static_cast<std::size_t>(galaxySectors); ++sx)
            for (std::size_t sy = 0; sy < static_cast<std::size_t>(galaxySectors); ++sy) {
                // Names are taken from the grid and not from the planet list, so a sector has at
                // most one. They come last and lie over all the rest.
                const Planet* system = galaxySystems[sx][sy];
                const std::string name = systemName(system);
                if (name.empty())
                    continue;
                // A system at tile 800 is pixel 100: its caption is centred on 107, because
                // captionStart adds 8, and sits 12 pixels above the system.
                drawCaption(target, (system->x >> mapShift) - 1, (system->y >> mapShift) - 12, name,
                            sf::Color::White);
            }
    }
}

bool GuiWindowMap::exportImage(const std::string& path)
{
    if (imageGalaxy_ == nullptr)
        return false;
    GuiFeatureTexturable* texturable = imageGalaxy_->getTexturable();
    if (texturable->getRenderTexture() == nullptr)
        texturable->createRenderTexture();
    sf::RenderTexture* texture = texturable->getRenderTexture();
    const std::string target =
        path.empty() ? getDataWorkingDirectory() + "/Screenshots/GuiWindowMapGalaxy.png" : path;
    bool saved = false;
    if (texture != nullptr) {
        // Paints afresh into the window's own texture, so the file shows names or levels if they
        // are on at that moment, and the map on screen is renewed too.
        renderGalaxy(*texture, showNames_, showLevels_);
        // The texture must be finished with display before its pixels are copied, or the copy may
        // lack what was just drawn.
        texture->display();
        std::error_code error;
        // The error is not looked at here: if the folder could not be made, writing the file fails
        // and the result is false.
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
        // Written by the library into a private folder, then put in place:
        // at its name, a link there took the picture into the file it named.
        const sf::Image picture = texture->getTexture().copyToImage();
        saved = platform::writeFileThroughPrivateFolder(
            target, [&picture](const std::string& made) { return picture.saveToFile(made); });
    }
    return saved;
}

void GuiWindowMap::setRedraw(const bool& flag)
{
    // Only leaves a note: the repaint happens in the next prepare that finds the window visible
    // and in galaxy view, so many calls in between cost one repaint.
    if (Gui::Map != nullptr)
        Gui::Map->redraw_ = flag;
}

void GuiWindowMap::moveView(const std::int32_t& dx, const std::int32_t& dy, const bool& relative)
{
    if (relative) {
        // Widened before adding, so no step can overflow. An offset of 100 moved by -300 ends at
        // 0.
        offsetX_ = clampOffset(static_cast<std::int64_t>(offsetX_) + dx);
        offsetY_ = clampOffset(static_cast<std::int64_t>(offsetY_) + dy);
    } else {
        offsetX_ = clampOffset(dx);
        offsetY_ = clampOffset(dy);
    }
}

// --- Phases -----------------------------------------------------------------------------------

void GuiWindowMap::prepare(const float& elapsed)
{
    if (!built_ || !isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WindowMap)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    if (view_ == 0 && redraw_) {
        // Cleared first, so a request that comes in during the repaint is kept for the next
        // prepare.
        redraw_ = false;
        if (imageGalaxy_ != nullptr && imageGalaxy_->getTexturable()->getRenderTexture() != nullptr)
            renderGalaxy(*imageGalaxy_->getTexturable()->getRenderTexture(), showNames_, showLevels_);
    }
    GuiWindow::prepare(elapsed);
}

void GuiWindowMap::execute(const float& elapsed)
{
    if (!built_ || !isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WindowMap)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    const Ship& player = ships[playerSlot];
    // Switches only when the level has changed, so the view is not forced back on every call.
    if (player.z != lastZ_) {
        setView(player.z != 0 ? 1 : 0, true);
        lastZ_ = player.z;
    }
    if (view_ == 0) {
        if (follow_) {
            // Puts the player in the middle of the shown part; near the map's edge clampView wins
            // and the ship moves away from the middle instead.
            offsetX_ = (player.x >> mapShift) - followCentre;
            offsetY_ = (player.y >> mapShift) - followCentre;
        }
        clampView();
        // Scrolling only moves the shown part of the texture, so a new offset needs no repaint.
        if (imageGalaxy_ != nullptr)
            imageGalaxy_->getTexturable()->setView(offsetX_, offsetY_);
    }
    GuiWindow::execute(elapsed);
}

bool GuiWindowMap::pointInImage(const std::int32_t& x, const std::int32_t& y) const
{
    if (imageGalaxy_ == nullptr)
        return false;
    const std::int32_t left = imageGalaxy_->getX(true);
    const std::int32_t top = imageGalaxy_->getY(true);
    // The left and top edges belong to the image, the right and bottom ones do not: at left 100
    // and width 640 the columns 100 to 739 count.
    return x >= left && x < left + imageGalaxy_->getWidth() && y >= top && y < top + imageGalaxy_->getHeight();
}

sf::Vector2i GuiWindowMap::screenOf(const std::int32_t& px, const std::int32_t& py) const
{
    const std::int32_t left = imageGalaxy_ != nullptr ? imageGalaxy_->getX(true) : 0;
    const std::int32_t top = imageGalaxy_ != nullptr ? imageGalaxy_->getY(true) : 0;
    const auto place = [](std::int64_t pixel, std::int64_t offset) {
        // Things outside the shown part are held at its edge and so point in their direction:
        // pixel 100 at offset 200 gives -100, which becomes 4. A caller cannot tell from the
        // result that the place was out of view.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(pixel - offset, blipMargin, viewSize - blipMargin));
    };
    return {left + place(px, offsetX_), top + place(py, offsetY_)};
}

bool GuiWindowMap::insideImage(const sf::Vector2i& at, const std::int32_t& size) const
{
    // Tests the first and last pixel of a square with its corner at the given point. A size of 4
    // at the clamp's far end, viewSize - 4, reaches viewSize - 1 and still fits.
    return pointInImage(at.x, at.y) && pointInImage(at.x + size - 1, at.y + size - 1);
}

void GuiWindowMap::middleClick(const std::int32_t& x, const std::int32_t& y)
{
    // Group members come before the marker: a click on a blip targets that ship and returns, so no
    // marker is set beneath it.
    for (const std::int32_t id : group_member_id) {
        if (id == 0)
            continue;
        const std::int32_t slot = find_gid(id);
        if (slot == 0 || slot == playerSlot || slot < 0 || static_cast<std::size_t>(slot) >= shipTableSize)
            continue;
        const Ship& ship = ships[static_cast<std::size_t>(slot)];
        const sf::Vector2i blip = screenOf(ship.x >> mapShift, ship.y >> mapShift);
        // The box reaches from 3 before to 8 behind the blip's place, 12 pixels each way. It uses
        // screenOf as draw does, so a blip held at the edge can be clicked there.
        if (x >= blip.x - 3 && x <= blip.x + 8 && y >= blip.y - 3 && y <= blip.y + 8) {
            requested_target_id = id;
            target_id = id;
            out_target(id, 0);
            // The other kinds of selection are dropped, so the ship is the only thing selected.
            hovered_pile = nullptr;
            selected_planet = nullptr;
            selectedContainer = 0;
            return;
        }
    }
    // Also false when there is no image, which is why the image can be used below without a check.
    if (!pointInImage(x, y))
        return;
    const MapPoint click = clickTile(offsetX_, offsetY_, imageGalaxy_->getX(true), imageGalaxy_->getY(true), x, y);
    markerPosition = toggleMarker(markerPosition, click);
}

void GuiWindowMap::update(const float& elapsed, GuiEvent& event)
{
    // Visibility is not asked for, unlike in the other phases, as releasing M has to reach a
    // hidden window to open it.
    if (event.isHandled() || !built_ || !isEnabled())
        return;
    if (type_ == GuiType::WindowMap)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    const sf::Event& raw = event.getEvent();
    // Letters typed into the chat line or the split amount are no map keys:
    // an M of "/map" would toggle the map before the command runs.
    const bool typing = isChatLineOpen() || isSplitPromptOpen();
    if (view_ == 0) {
        const KeyboardModifiers keys = GuiKeyboard::modifiers();
        if (typing && (raw.type == sf::Event::KeyPressed || raw.type == sf::Event::KeyReleased)) {
            // The keys are the typing's.
        } else if (raw.type == sf::Event::KeyPressed) {
            // A held key sends presses again and again; the flag test lets only the first one
            // cause a repaint. Following stops so that the map can be dragged.
            if (keys.control && !showLevels_) {
                showLevels_ = true;
                follow_ = false;
                redraw_ = true;
            }
            if (keys.alt && !showNames_) {
                showNames_ = true;
                follow_ = false;
                redraw_ = true;
            }
        } else if (raw.type == sf::Event::KeyReleased) {
            switch (raw.key.code) {
            case sf::Keyboard::M:
                show();
                // Set whether or not show opened the window.
                mapKeyConsumed = 1;
                break;
            case sf::Keyboard::LControl:
            case sf::Keyboard::RControl:
                showLevels_ = false;
                redraw_ = true;
                // Following starts again only when the other key is up too: letting go of Ctrl
                // with Alt still down keeps the view where it was dragged.
                follow_ = !keys.alt;
                break;
            case sf::Keyboard::LAlt:
            case sf::Keyboard::RAlt:
                showNames_ = false;
                redraw_ = true;
                follow_ = !keys.control;
                break;
            case sf::Keyboard::Home: exportImage(""); break;
            case sf::Keyboard::Insert:
                // Sets both flags from the keys held now and repaints even if neither has changed.
                showLevels_ = keys.control;
                showNames_ = keys.alt;
                redraw_ = true;
                break;
            default: break;
            }
        } else if (raw.type == sf::Event::MouseButtonReleased) {
            const std::int32_t x = raw.mouseButton.x;
            const std::int32_t y = raw.mouseButton.y;
            // Needs the image test first, since a release outside it would still give tiles, and
            // the clamp would turn them into a target at the map's edge.
            if (raw.mouseButton.button == sf::Mouse::Right && pointInImage(x, y)) {
                const MapPoint tile =
                    clickTile(offsetX_, offsetY_, imageGalaxy_->getX(true), imageGalaxy_->getY(true), x, y);
                navigation_x = clampClickTile(tile.x);
                navigation_y = clampClickTile(tile.y);
                navigation_mode = 1;
            } else if (raw.mouseButton.button == sf::Mouse::Middle) {
                middleClick(x, y);
            }
        }
        GuiWatcher::setValue(offsetX_, "Galaxy Offset X", "Map");
        GuiWatcher::setValue(offsetY_, "Galaxy Offset Y", "Map");
        GuiWatcher::setValue(viewSize, "Galaxy Sprite Width", "Map");
        GuiWatcher::setValue(viewSize, "Galaxy Sprite Height", "Map");
        GuiWatcher::setValue(textureSize, "Galaxy Texture Width", "Map");
        GuiWatcher::setValue(textureSize, "Galaxy Texture Height", "Map");
        GuiWatcher::setRefresh(false);
    }
    updateTitle();
    updateHoverText();
    GuiWindow::update(elapsed, event);
}

void GuiWindowMap::updateTitle()
{
    if (view_ != 0)
        return;
    const Ship& player = ships[playerSlot];
    // Shows the player's own tile, whatever part of the map is in view.
    setTitle(titleText(player.x, player.y));
}

void GuiWindowMap::updateHoverText()
{
    const sf::Vector2i mouse = Gui::mousePosition();
    // Only a moved mouse rebuilds the text, which spares a walk through all locations on each
    // call.
    if (mouse.x == lastMouseX_ && mouse.y == lastMouseY_)
        return;
    lastMouseX_ = mouse.x;
    lastMouseY_ = mouse.y;
    if (view_ != 0 || imageGalaxy_ == nullptr)
        return;
    // The same step from mouse to map pixel as in clickTile: offset 200, image at 50 and mouse at
    // 90 give pixel 240, which is sector 7 and tile 1920.
    const std::int32_t px = offsetX_ + mouse.x - imageGalaxy_->getX(true);
    const std::int32_t py = offsetY_ + mouse.y - imageGalaxy_->getY(true);
    const std::string text = hoverText(px, py, levelLocations());
    GuiFeatureTooltip* tooltip = imageGalaxy_->getTooltip();
    tooltip->setText(text);
    tooltip->setEnabled(!text.empty());
}

void GuiWindowMap::draw(const float& elapsed)
{
    if (!built_ || !isVisible())
        return;
    if (type_ == GuiType::WindowMap)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    // The window with its map image is drawn first, or it would cover the blips.
    GuiWindow::draw(elapsed);
    if (view_ != 0 || imageGalaxy_ == nullptr)
        return;
    const Ship& player = ships[playerSlot];
    const sf::Vector2i self = screenOf(player.x >> mapShift, player.y >> mapShift);
    // The blip is drawn two pixels up and left of its place; screenOf keeps at least 4 from the
    // edge, so it does not leave the image there.
    if (insideImage(self, 4))
        show_ship_blip(playerSlot, self.x - 2, self.y - 2);
    for (const std::int32_t id : group_member_id) {
        if (id == 0)
            continue;
        const std::int32_t slot = find_gid(id);
        // No slot, the player's own ship and slots beyond the table are left out before the table
        // is read.
        if (slot <= 0 || slot == playerSlot || static_cast<std::size_t>(slot) >= shipTableSize)
            continue;
        const Ship& ship = ships[static_cast<std::size_t>(slot)];
        // Members on another level have coordinates that mean nothing on the map the player sees.
        if (ship.z != player.z)
            continue;
        const sf::Vector2i blip = screenOf(ship.x >> mapShift, ship.y >> mapShift);
        if (insideImage(blip, 4))
            show_ship_blip(slot, blip.x - 2, blip.y - 2);
    }
    // For navigation 0 already means no target, while the marker below counts 0 as a tile and uses
    // -1 for none. The marker is drawn last and lies on top if both share a place.
    if (navigation_x >= 1 && navigation_y >= 1) {
        const sf::Vector2i at = screenOf(navigation_x >> mapShift, navigation_y >> mapShift);
        if (insideImage(at, 5))
            Canvas::tinted(graphic_text, at.x - 2, at.y - 2, markerFrame, colourNavigation);
    }
    if (markerPosition.x >= 0 && markerPosition.y >= 0) {
        const sf::Vector2i at = screenOf(markerPosition.x >> mapShift, markerPosition.y >> mapShift);
        if (insideImage(at, 5))
            Canvas::tinted(graphic_text, at.x - 2, at.y - 2, markerFrame, colourMarker);
    }
}

} // namespace CVAClient
