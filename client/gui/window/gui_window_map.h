#pragma once
// The galaxy map window, hidden and unbuilt when created. Its widgets and
// drawing grow here; the pieces that need no widgets are here already: the
// colours of the galaxy picture, the grid of the galaxy's star systems, the
// view switch of its tabs, the drag of the galaxy image and the drawing of a
// caption.

#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct Planet;

namespace sf {
class RenderTarget;
}

namespace CVAClient {

class GuiWidgetTabControl;

class GuiWindowMap : public GuiWindow {
public:
    static constexpr std::int32_t galaxySectors = 32;
    // The largest offset of the shown part of the galaxy picture.
    static constexpr std::int32_t viewOffsetMax = 383;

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

    void build() override { buildShell(); }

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

    // The galaxy picture must be rendered again.
    bool redraw = true;

private:
    static GuiWindowMap* mapOf(GuiWidget* widget);

    std::int32_t view_ = 0;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    bool follow_ = true;
};

} // namespace CVAClient
