#pragma once
// The galaxy map window ("map"): the 32 x 32 sectors of the galaxy rendered
// into a 1023 x 1023 texture (again only when something on it changed), of
// which a 640 x 640 part follows the player's ship. Alt overlays the system
// names, Ctrl the level colours of the level table; with either held the
// picture can be dragged. A right click sets the navigation point, a middle
// click targets a group member or sets and clears the marker, Home exports
// the picture. It works only in open space (z 0); indoors it hides.
//
// The geometry and texts (offsets, click tiles, marker toggle, title, hover
// text) are pure functions, so they run without a window. Main thread only.

#include "client/gui/window/gui_window.h"

#include "client/world/starnet.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Planet;

namespace sf {
class RenderTarget;
}

namespace CVAClient {

class GuiWidgetImage;
class GuiWidgetTabControl;
struct LevelLocation;

class GuiWindowMap : public GuiWindow {
public:
    static constexpr std::int32_t galaxySectors = 32;
    // The largest offset of the shown part of the galaxy picture.
    static constexpr std::int32_t viewOffsetMax = 383;
    // The galaxy picture and its shown part, in map pixels (8 tiles each).
    static constexpr std::int32_t textureSize = 1023;
    static constexpr std::int32_t viewSize = 640;
    // Tiles of the galaxy, and where a click may put the navigation point or
    // the marker.
    static constexpr std::int32_t tileMax = 8191;
    static constexpr std::int32_t clickTileMin = 31;
    static constexpr std::int32_t clickTileMax = 8161;

    // --- Colours of the galaxy picture.
    static inline const sf::Color colourBackground{0, 0, 175, 96};
    static inline const sf::Color colourGrid{152, 67, 237, 255};
    // Sector kinds: 1 faint stars, 2 zone, 3 bright stars with their grey
    // edge, 4 dust with its bright core, 5 a single star.
    static inline const sf::Color colourFaintStars{215, 215, 215, 255};
    static inline const sf::Color colourZone{85, 255, 0, 192};
    static inline const sf::Color colourBrightStar{255, 255, 255, 255};
    static inline const sf::Color colourBrightStarEdge{127, 127, 127, 255};
    static inline const sf::Color colourDust{215, 0, 215, 255};
    static inline const sf::Color colourDustCore{255, 0, 255, 255};
    static inline const sf::Color colourSingleStar{229, 229, 229, 255};
    // Tints of the planet list's sprites by planet type.
    static inline const sf::Color colourSystem{255, 235, 100, 255};
    static inline const sf::Color colourPlanetType9{255, 255, 255, 255};
    static inline const sf::Color colourPlanet{255, 255, 255, 255};
    // The player's marker and the navigation destination.
    static inline const sf::Color colourMarker{255, 0, 255, 255};
    static inline const sf::Color colourNavigation{50, 220, 50, 255};

    // Both empty the system grid.
    explicit GuiWindowMap(const std::string& name);
    ~GuiWindowMap() override;

    void build() override;
    // The base toggle, only when built and the player is in open space.
    void show() override;
    void prepare(const float& elapsed) override;
    void execute(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;
    void draw(const float& elapsed) override;

    // The galaxy's system grid, [sector x][sector y]: the first star system
    // (kind 2 on layer 0) whose detail arrived in each sector. The world
    // state owns the records and withdraws one before freeing it. It lives
    // for the whole program, so a planet's details never meet a missing
    // grid.
    static inline std::array<std::array<Planet*, galaxySectors>, galaxySectors> galaxySystems{};
    // The sector of a tile position: position / 256, below 0 giving 0 and
    // beyond the galaxy 31.
    static std::size_t sectorOf(const std::int32_t& position);
    // A star system (kind 2, z 0) claims the cell of its sector when that is
    // empty. Nothing for null, for other planets, and while no map window
    // exists.
    static void registerSystem(Planet* planet);
    // Every cell that holds the planet is emptied; no other.
    static void unregisterSystem(const Planet* planet);

    // --- The view: 0 the galaxy, 1 indoors.
    // 1 hides the window; selectTab also selects the view's tab. Other
    // values change nothing.
    void setView(const std::int32_t& view, const bool& selectTab);
    std::int32_t getView() const { return view_; }
    // Each offset into 0 .. viewOffsetMax.
    void clampView();
    std::int32_t getOffsetX() const { return offsetX_; }
    std::int32_t getOffsetY() const { return offsetY_; }
    void setOffsets(const std::int32_t& x, const std::int32_t& y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }
    // The view follows the player (no modifier held); dragging is off.
    bool getFollow() const { return follow_; }
    void setFollow(const bool& follow) { follow_ = follow; }

    // The tab control's select callback: "tabGalaxy" gives view 0,
    // "tabIndoor" view 1, both without selecting the tab again. A control of
    // another window, or another tab, does nothing.
    static void onTabSelect(GuiWidgetTabControl* tabs, GuiEvent& event);
    // The galaxy image's drag callback: with follow off, the offsets move by
    // twice the mouse movement against it, then are clamped.
    static void onMapDrag(GuiWidget* widget, GuiEvent& event, const std::int32_t& dx, const std::int32_t& dy);
    // A system name in the bitmap font, once, without shadow, centred on
    // x + 8: it starts at x + 8 - (the sum of its glyph advances) / 2.
    static void drawCaption(sf::RenderTarget& target, const std::int32_t& x, const std::int32_t& y,
                            const std::string& text, const sf::Color& colour);
    // Where drawCaption puts the text's first glyph.
    static std::int32_t captionStart(const std::int32_t& x, const std::string& text);

    // The galaxy picture must be rendered again at the next prepare. The
    // static form reaches the map window when there is one.
    static void setRedraw(const bool& flag);
    bool getRedraw() const { return redraw_; }
    bool getShowLevels() const { return showLevels_; }
    bool getShowNames() const { return showNames_; }
    // Relative: the offsets move by (dx, dy); else they become (dx, dy).
    // Clamped either way.
    void moveView(const std::int32_t& dx, const std::int32_t& dy, const bool& relative);
    GuiWidgetImage* getGalaxyImage() const { return imageGalaxy_; }
    GuiWidgetImage* getIndoorImage() const { return imageIndoor_; }

    // Renders the galaxy into the target, which must be exactly
    // textureSize x textureSize (any other is left untouched): background,
    // grid, sector kinds (random ones out of the game), level colours,
    // planets of layer 0, then system names.
    static void renderGalaxy(sf::RenderTarget& target, const bool& names, const bool& levels);
    // Renders the galaxy into the galaxy image and saves it; an empty path
    // is "<data>/Screenshots/GuiWindowMapGalaxy.png", its folder made when
    // missing. A failed save is not reported; whether it was saved is
    // returned.
    bool exportImage(const std::string& path);

    // --- Geometry and texts, free of widgets.
    // The offset that centres a tile position in the shown part, clamped.
    static std::int32_t followOffsetForTesting(const std::int32_t& tile);
    // An offset into 0 .. viewOffsetMax (below 0 gives 0, beyond 383).
    static std::int32_t clampOffset(const std::int64_t& offset);
    // The tile under a screen point of the image at (imageX, imageY), not
    // clamped: (offset - image + mouse) * 8 on each axis.
    static MapPoint clickTile(const std::int32_t& offsetX, const std::int32_t& offsetY, const std::int32_t& imageX,
                              const std::int32_t& imageY, const std::int32_t& mouseX, const std::int32_t& mouseY);
    // A tile into clickTileMin .. clickTileMax.
    static std::int32_t clampClickTile(const std::int32_t& tile);
    // The marker after a middle click on a tile: each coordinate becomes -1
    // when it equals the stored one, else the clamped click.
    static MapPoint toggleMarker(const MapPoint& stored, const MapPoint& click);
    // A system's name on the map: its display name without " System"; ""
    // for none.
    static std::string systemName(const Planet* system);
    // The name of the sector's system, "Unknown" for none or an empty name.
    static std::string sectorName(const std::size_t& sx, const std::size_t& sy);
    // "Map @ [sx,sy] <name> <x> x <y>" for the player's tile position.
    static std::string titleText(const std::int32_t& x, const std::int32_t& y);
    // The image's tooltip for the map pixel (px, py) under the mouse: the
    // sector, its system, the tiles, then the sector's level-table
    // locations.
    static std::string hoverText(const std::int32_t& px, const std::int32_t& py,
                                 const std::vector<LevelLocation>& locations);
    // The level colour of a level difference (alpha 191); transparent for
    // differences below -3.
    static sf::Color levelColour(const std::int32_t& difference);

private:
    static GuiWindowMap* mapOf(GuiWidget* widget);
    void updateTitle();
    void updateHoverText();
    // A released middle button at the screen point: a group member's blip
    // becomes the target, else the marker is toggled inside the image.
    void middleClick(const std::int32_t& x, const std::int32_t& y);
    // The screen corner of a map position inside the galaxy image.
    sf::Vector2i screenOf(const std::int32_t& px, const std::int32_t& py) const;
    // Whether a size x size item at the screen point lies inside the image.
    bool insideImage(const sf::Vector2i& at, const std::int32_t& size) const;
    bool pointInImage(const std::int32_t& x, const std::int32_t& y) const;

    bool showLevels_ = false;
    bool showNames_ = false;
    bool redraw_ = true;
    std::int32_t lastZ_ = -1;
    std::int32_t lastMouseX_ = 0;
    std::int32_t lastMouseY_ = 0;
    GuiWidgetImage* imageGalaxy_ = nullptr;
    GuiWidgetImage* imageIndoor_ = nullptr;

    std::int32_t view_ = 0;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    bool follow_ = true;
};

} // namespace CVAClient
