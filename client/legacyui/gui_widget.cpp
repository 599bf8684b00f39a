#include "client/legacyui/gui_widget.h"

#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"
#include "trellum/ini.h"
#include "trellum/text.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// --- Process-wide state -------------------------------------------------------------------

constexpr int lastTooltipId = 999999;
// The id of the next tooltip record.
int nextTooltipId = 0;

int takeTooltipId()
{
    const int id = nextTooltipId;
    nextTooltipId = id + 1 > lastTooltipId ? 0 : id + 1;
    return id;
}

// The record the cursor holds: the holder of every hovered widget's tooltip.
CVClient::GuiWidget* tooltipHolder()
{
    return widgetRegistry ? widgetRegistry->cursor : nullptr;
}

constexpr int tooltipLineHeight = 12;
constexpr int tooltipEdgeMargin = 16;

// An int key of the section, the current value when the key is missing or
// holds a number beyond 32 bits: the INI getter throws for such a number, and
// one mistyped value in a widget file would end the client.
int readInt(Trellum::IniFile& ini, const std::string& section, const char* key, int current)
{
    try {
        return ini.getInt(current, section, key);
    } catch (const std::out_of_range&) {
        return current;
    }
}

bool hasKey(Trellum::IniFile& ini, const std::string& section, const char* key)
{
    // No INI line holds a byte 1 as its whole value. The probe must not be
    // stored as a default.
    static const std::string absent(1, '\x01');
    const bool storing = ini.storeDefaults;
    ini.storeDefaults = false;
    const bool found = ini.getString(section, key, absent) != absent;
    ini.storeDefaults = storing;
    return found;
}

} // namespace

// --- Tooltip record ---------------------------------------------------------------------------

GuiTooltipInfo::GuiTooltipInfo() : id(takeTooltipId()) {}

void GuiTooltipInfo::setTooltipText(std::string newText)
{
    text = std::move(newText);
    hasText = !text.empty();
}

namespace CVClient {

void setNextTooltipIdForTesting(int id) { nextTooltipId = id < 0 || id > lastTooltipId ? 0 : id; }

void resetWidgetGlobalsForTesting()
{
    nextTooltipId = 0;
    debugDrawing = false;
}

TooltipLayout layoutTooltip(int anchorX, int anchorY, std::vector<std::string> lines, int screenWidth,
                            int screenHeight)
{
    TooltipLayout layout;
    for (const std::string& line : lines)
        layout.textWidth = std::max(layout.textWidth, text_width(line));
    layout.boxHeight = tooltipLineHeight * static_cast<int>(lines.size());
    layout.lines = std::move(lines);

    int left = anchorX + 8;
    int shift = 0;
    if (left + layout.textWidth > screenWidth)
        shift = screenWidth - left - layout.textWidth;
    layout.left = std::max(left, tooltipEdgeMargin) + shift;

    int top = anchorY + 16;
    if (top + layout.boxHeight > screenHeight)
        top = screenHeight - layout.boxHeight;
    layout.top = std::max(top, tooltipEdgeMargin);
    return layout;
}

// --- Widget base -----------------------------------------------------------------------------

GuiWidget::GuiWidget(int x, int y, GuiWidget* parent)
    : x(x), y(y), parent(parent), tooltipMaxWidth(180), tooltip(new GuiTooltipInfo)
{
}

GuiWidget::GuiWidget(int x, int y) : x(x), y(y), tooltipMaxWidth(0), tooltip(new GuiTooltipInfo) {}

GuiWidget::~GuiWidget()
{
    // The registry drops its names and pointers for this widget: left in
    // place, find_widget and the cursor would hand out freed memory.
    forget_widget(this);
    delete tooltip;
    tooltip = nullptr;
}

void GuiWidget::handleEvent(sf::Event) {}

void GuiWidget::setVisible(bool shown) { visible = shown; }

void GuiWidget::setTooltipDelay(int n)
{
    if (!tooltip)
        return;
    tooltip->countdown = n;
    tooltip->delay = n;
}

void GuiWidget::setTooltipText(std::string text)
{
    if (tooltip)
        tooltip->setTooltipText(std::move(text));
}

void GuiWidget::hoverTooltip(GuiMouseState* mouse, int parentX, int parentY)
{
    if (!mouse)
        return;
    GameScreen::mouseX = mouse->x;
    GameScreen::mouseY = mouse->y;
    if (!tooltip || !tooltip->hasText) {
        tooltipAnchorX = -1;
        tooltipAnchorY = -1;
        return;
    }
    const int ax = parentX + x;
    const int ay = parentY + y;
    const bool inside = ax <= mouse->x && mouse->x <= ax + w && ay <= mouse->y && mouse->y <= ay + h;
    GuiWidget* holder = tooltipHolder();

    if (holder && holder->tooltip == tooltip) {
        if (tooltipMaxWidth != tooltip->maxWidth)
            tooltip->maxWidth = tooltipMaxWidth;
        if (inside) {
            holder->tooltipAnchorX = mouse->x + 15;
            holder->tooltipAnchorY = mouse->y + 3;
            return;
        }
        holder->tooltipAnchorX = -1;
        holder->tooltipAnchorY = -1;
        tooltipAnchorX = -1;
        tooltipAnchorY = -1;
        return;
    }
    if (inside && holder) {
        holder->tooltipAnchorX = mouse->x + 15;
        holder->tooltipAnchorY = mouse->y + 3;
        holder->tooltip = tooltip;
        return;
    }
    if (!inside) {
        tooltipAnchorX = -1;
        tooltipAnchorY = -1;
    }
}

std::optional<TooltipLayout> GuiWidget::drawTooltip()
{
    if (!tooltip || tooltipAnchorX == -1 || tooltipAnchorY == -1)
        return std::nullopt;
    // A negative delay never shows; it stops counting so it cannot wrap.
    if (tooltip->countdown > 0)
        --tooltip->countdown;
    if (tooltip->countdown != 0)
        return std::nullopt;

    const int mx = GameScreen::mouseX;
    const int my = GameScreen::mouseY;
    if (mx < tooltipAnchorX - w || mx > tooltipAnchorX + w || my < tooltipAnchorY - h || my > tooltipAnchorY + h) {
        tooltipAnchorX = -1;
        tooltipAnchorY = -1;
        tooltip->setTooltipText("");
        tooltip->countdown = tooltip->delay;
        return std::nullopt;
    }

    TooltipLayout layout = layoutTooltip(tooltipAnchorX, tooltipAnchorY, wrapText(tooltip->text, tooltip->maxWidth),
                                         GameScreen::screenWidth, GameScreen::screenHeight);
    drawTooltipFrame(layout.left, layout.top, layout.textWidth, layout.boxHeight);
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        draw_text(layout.lineX(), layout.lineY(static_cast<int>(i)), colorWhite, true, layout.lines[i]);
    return layout;
}

void GuiWidget::loadProperties(Trellum::IniFile& ini, std::string section)
{
    visible = ini.getBool(visible, section, "enabled");
    debugDrawing = ini.getBool(debugDrawing, section, "enableDebugDrawing");
    h = readInt(ini, section, "h", h);
    if (tooltip && !tooltip->text.empty()) {
        const std::string current = Trellum::replaceAll("\n", "\\n", tooltip->text);
        const std::string read = ini.getString(section, "tooltipText", current);
        tooltip->setTooltipText(Trellum::replaceAll("\\n", "\n", read));
        const int delay = readInt(ini, section, "tooltipDelay", tooltip->countdown);
        tooltip->countdown = delay;
        tooltip->delay = delay;
        // The widget's own width too: the next hover copies the widget's
        // width into the record, so the key would otherwise be lost at once.
        const bool widthGiven = hasKey(ini, section, "tooltipMaxWidth");
        tooltip->maxWidth = readInt(ini, section, "tooltipMaxWidth", tooltip->maxWidth);
        if (widthGiven)
            tooltipMaxWidth = tooltip->maxWidth;
    }
    w = readInt(ini, section, "w", w);
    x = readInt(ini, section, "x", x);
    y = readInt(ini, section, "y", y);
}

// --- The held record ---------------------------------------------------------------------------

void setActiveTooltipText(std::string text)
{
    GuiWidget* holder = tooltipHolder();
    if (holder && holder->tooltip)
        holder->tooltip->setTooltipText(std::move(text));
}

void setActiveTooltipMaxWidth(int maxWidth)
{
    GuiWidget* holder = tooltipHolder();
    if (holder && holder->tooltip)
        holder->tooltip->maxWidth = maxWidth;
}

} // namespace CVClient
