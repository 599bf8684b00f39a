/*
 * Draws and updates the older interface's picture widgets: images, an image bound to a number, a
 * coloured quad, a ship picture and the status gauges. Their updates turn the mouse state into
 * hover flags or clicks, and the drawing follows from those flags. The bound image and the gauges
 * hold pointers to numbers kept elsewhere and read them again as they run, so they follow changes
 * without being told. A handled click is consumed by zeroing the mouse's left event, which makes
 * the order of widget updates matter.
 */
#include "client/legacyui/gui_widget_image.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/audio/sound_effects.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/ship_drawing.h"
#include "client/world/world.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace CVClient {

namespace {

// Both edges count: a widget 62 wide at 0 is hit from 0 to 62. The mouse must not be null; callers
// test that first.
bool insideInclusive(const GuiMouseState* mouse, int ax, int ay, int w, int h)
{
    return ax <= mouse->x && mouse->x <= ax + w && ay <= mouse->y && mouse->y <= ay + h;
}

} // namespace

// --- Image ---------------------------------------------------------------------------------

GuiWidgetImage::GuiWidgetImage()
    : GuiWidget(0, 1, nullptr), borderColor(colorBlue), scaleW(62), scaleH(62), tint(paletteColor(0)),
      showHoverFrame(true)
{
    type = T_WIDGET_IMAGE;
    w = 62;
    h = 62;
}

GuiWidgetImage::GuiWidgetImage(int x, int y, int w, int h, SpriteSheet* sheet, int frame, bool showHoverFrame,
                               GuiWidget* parent)
    : GuiWidget(x, y, parent), borderColor(colorBlue), frame(frame), tint(paletteColor(0)),
      showHoverFrame(showHoverFrame), sheet(sheet)
{
    type = T_WIDGET_IMAGE;
    this->w = w;
    this->h = h;
}

// A null sheet gives a size of 0 x 0.
GuiWidgetImage::GuiWidgetImage(int x, int y, SpriteSheet* sheet, int frame, bool showHoverFrame, GuiWidget* parent)
    : GuiWidgetImage(x, y, sheet ? sheet->width : 0, sheet ? sheet->height : 0, sheet, frame, showHoverFrame, parent)
{
}

void GuiWidgetImage::setTintIndex(int index) { tint = paletteColor(index); }

void GuiWidgetImage::setBorder(sf::Color colour)
{
    bordered = true;
    borderColor = colour;
}

void GuiWidgetImage::setScale128()
{
    scaleW = 128;
    scaleH = 128;
}

void GuiWidgetImage::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    hoverTooltip(mouse, parentX, parentY);
    // A hidden image skips the test and so keeps its last hover flag.
    if (visible && mouse)
        hovered = insideInclusive(mouse, parentX + x, parentY + y, w, h) ? 1 : 0;
}

void GuiWidgetImage::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    // Natural size needs both scales at 0; with only one of them at 0 the scaling calls are used.
    const bool natural = scaleW == 0 && scaleH == 0;
    if (!tinted) {
        if (natural)
            Canvas::frame(sheet, ax, ay, frame);
        else
            Canvas::sized(sheet, ax, ay, scaleW, scaleH, frame);
    } else if (natural) {
        Canvas::tinted(sheet, ax, ay, frame, tint);
    } else {
        Canvas::scaledRotated(sheet, parentX, parentY, scaleW, scaleH, frame, 0.0f, tint);
    }
    // This flag governs the border as well as the hover frame. Both use the same rectangle, and
    // the border comes second, so its colour wins on a hovered image.
    if (showHoverFrame) {
        if (hovered)
            Canvas::rect(ax, ay, w, h, colorBlue, false);
        if (bordered)
            Canvas::rect(ax, ay, w, h, borderColor, false);
    }
}

// --- Image watch ---------------------------------------------------------------------------

GuiWidgetImageWatch::GuiWidgetImageWatch(int* watched) : watched(watched) { type = T_WIDGET_IMAGEWATCH; }

// The watched number is not copied: it must live as long as the widget does.
GuiWidgetImageWatch::GuiWidgetImageWatch(int x, int y, int w, int h, SpriteSheet* sheet, int frame,
                                         bool showHoverFrame, GuiWidget* parent, int* watched)
    : GuiWidgetImage(x, y, w, h, sheet, frame, showHoverFrame, parent), watched(watched)
{
    type = T_WIDGET_IMAGEWATCH;
}

GuiWidgetImageWatch::GuiWidgetImageWatch()
    : GuiWidgetImage(52, 40, 0, 0, nullptr, 1, false, nullptr), watched(&Hud::portrait_number)
{
    type = T_WIDGET_IMAGEWATCH;
}

// Numbers 1 to 20 become indexes 0 to 19, and anything else becomes 20: 7 gives 6, while 0 and 21
// both give 20.
int portraitIndexFor(int n) { return n < 1 || n > 20 ? 20 : n - 1; }

void GuiWidgetImageWatch::setDefaultOnClick() { onClick = Hud::portraitClick; }

void GuiWidgetImageWatch::refresh()
{
    if (!watched)
        return;
    // In portrait mode the number picks a sheet and the frame stays 1; otherwise the number is the
    // frame itself. The sheet is fetched again on each refresh, and is null while the portraits
    // are not loaded.
    if (portraitMode) {
        const int index = portraitIndexFor(*watched);
        sheet = graphic_portrait ? graphic_portrait->getSpriteSheet(static_cast<std::uint32_t>(index)) : nullptr;
        frame = 1;
    } else if (frame != *watched) {
        frame = *watched;
    }
}

void GuiWidgetImageWatch::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!mouse)
        return;
    refresh();
    if (onClick && insideInclusive(mouse, parentX + x, parentY + y, w, h)) {
        // The setting decides which left event counts as the click: 2 for the release, 1 for the
        // press.
        const int code = CVAClient::Settings::client::guiOnButtonRelease.get() ? 2 : 1;
        if (mouse->leftEvent == code) {
            // Cleared before the callback runs, so a widget updated later does not act on the same
            // click.
            mouse->leftEvent = 0;
            play_sound(10, 0, 0);
            onClick(clickValue);
        }
    }
    GuiWidgetImage::update(elapsed, mouse, parentX, parentY);
}

// --- Draw quad -----------------------------------------------------------------------------

GuiWidgetDrawQuad::GuiWidgetDrawQuad(sf::Color colour, GuiWidget* parent)
    : GuiWidget(441, 110, parent), quadColor(colour)
{
    type = T_WIDGET_DRAWQUAD;
    w = 32;
    h = 32;
}

void GuiWidgetDrawQuad::draw(float, int parentX, int parentY)
{
    // The quad's own fields give place and size; x, y, w and h play no part in the drawing.
    if (visible)
        Canvas::box(parentX + quadX, parentY + quadY, quadW, quadH, filled, quadColor);
}

// --- Ship view -----------------------------------------------------------------------------

namespace {

enum class ShipViewRow { None, Hull, Drive };

// Upper bounds are exclusive, so the rows never overlap. For a view at (100, 100), the mouse at
// (120, 124) is on the hull row and at (120, 125) on the drive row.
ShipViewRow shipViewRow(int ax, int ay, int mx, int my)
{
    if (!(ax + 10 <= mx && mx < ax + 50))
        return ShipViewRow::None;
    if (ay + 10 <= my && my < ay + 25)
        return ShipViewRow::Hull;
    if (ay + 25 <= my && my < ay + 50)
        return ShipViewRow::Drive;
    return ShipViewRow::None;
}

// Slot 0 counts as no ship, and so does a slot outside the table; callers get null for both.
Ship* shipInSlot(int slot)
{
    return slot >= 1 && slot < static_cast<int>(shipTableSize) ? &ships[static_cast<std::size_t>(slot)] : nullptr;
}

} // namespace

GuiWidgetDrawShip::GuiWidgetDrawShip(int x, int y) : GuiWidget(x, y, nullptr) { type = T_WIDGET_DRAWSHIP; }

void GuiWidgetDrawShip::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible || !mouse || mouse->leftEvent != 1)
        return;
    // The position comes from the game screen, as it does in draw, so the clicked row is the one
    // draw treats as hovered; the passed mouse state supplies only the event.
    const ShipViewRow row = shipViewRow(parentX + x, parentY + y, GameScreen::mouseX, GameScreen::mouseY);
    if (row == ShipViewRow::None)
        return;
    const RowCallback& callback = row == ShipViewRow::Hull ? onHullClick : onDriveClick;
    if (callback)
        callback(this, mouse);
    // The click is used up even when the row has no callback.
    mouse->leftEvent = 0;
}

void GuiWidgetDrawShip::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    Ship* ship = shipInSlot(slot);

    // Hovering is settled before the checks that end the drawing, so an empty slot still clears an
    // item left from before. The item is cleared only on the change from hovering to not hovering.
    const ShipViewRow row = shipViewRow(ax, ay, GameScreen::mouseX, GameScreen::mouseY);
    if (row != ShipViewRow::None && ship) {
        hoveredItem = row == ShipViewRow::Hull ? ship->hull_item : ship->drive_item;
        hoveringItem = true;
    } else if (hoveringItem) {
        hoveredItem = nullptr;
        hoveringItem = false;
    }

    if (!ship || ship->gid == 0 || !ship->hull_item)
        return;
    const int image = ship->hull_item->num3;
    const int style = ship->hull_item->num2;
    const sf::Color hullColour = paletteColor(ship->paint_primary);
    // Large pictures: style 2 counts from 129, so image 130 is sheet 1 of its set, while style 0
    // uses the number unchanged. No drive is drawn on these.
    if (image > 128) {
        SpriteSheet* sheet = nullptr;
        if (style == 2 && graphic_bigcrawl)
            sheet = graphic_bigcrawl->getSpriteSheet(static_cast<std::uint32_t>(image - 129));
        else if (style == 0 && graphic_hulls)
            sheet = graphic_hulls->getSpriteSheet(static_cast<std::uint32_t>(image));
        Canvas::scaledTinted(sheet, ax, ay, 50, 50, 1, hullColour);
        return;
    }
    if (style == 2) {
        paint_crawl_ship_scaled(ax, ay, slot);
        return;
    }
    // A negative number must stop here, because the cast below would turn it into a huge index.
    if (style != 0 || !graphic_hulls || image < 0)
        return;
    SpriteSheet* hullSheet = graphic_hulls->getSpriteSheet(static_cast<std::uint32_t>(image));
    if (!hullSheet || hullSheet->width <= 0)
        return;
    // Scales the hull to about 64 pixels wide: a sheet of 128 gives 50 percent, one of 48 gives
    // 133. The width test above keeps the division from meeting zero.
    const int percent = static_cast<int>(64.0 / hullSheet->width * 100.0);
    Canvas::scaledTinted(hullSheet, ax, ay, percent, percent, 1, hullColour);
    if (!ship->drive_item)
        return;
    const int driveImage = ship->drive_item->num3;
    if (!graphic_drive || driveImage < 0 || driveImage > static_cast<int>(graphic_drive->getCount())) {
        // This changes the shared ship record, not just the picture: later draws find no drive
        // item and stop after the hull.
        ship->drive_item = nullptr;
        return;
    }
    CVAClient::AssetImageHullsMeta* meta = graphic_hulls->getMeta(static_cast<std::uint32_t>(image));
    if (!meta || meta->isHideDrive())
        return;
    const auto [driveX, driveY] = meta->getDrive();
    // The point (32, 32) is the middle of the 64-pixel hull; the hull's metadata supplies the
    // drive's offset.
    Canvas::rotated(graphic_drive->getSpriteSheet(static_cast<std::uint32_t>(driveImage)), ax + 32, ay + 32, 1,
                        0.0f, paletteColor(ship->paint_secondary), driveX, driveY);
}

// --- Gauges --------------------------------------------------------------------------------

namespace {

// 45 of 60 gives 75, and a maximum of 0 gives 0. The product is made in 64 bits because a current
// value of 30,000,000 times 100 no longer fits an int; the result is clamped before it is
// narrowed.
int percentOfMaximum(int current, int maximum)
{
    if (maximum == 0)
        return 0;
    const std::int64_t percent = static_cast<std::int64_t>(current) * 100 / maximum;
    return static_cast<int>(std::clamp<std::int64_t>(percent, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// Kind 101 with 45 of 60 reads "Shields [45/60]", and kind 103 reads "Power [75%]". An unlisted
// kind gives an empty label.
std::string gaugeLabel(int kind, int current, int maximum)
{
    std::string label;
    switch (kind) {
    case 101: formatToString(label, "Shields [%d/%d]", current, maximum); break;
    // The name form needs the HUD's current target record, which the HUD
    // does not keep: the percentage alone.
    case 102: formatToString(label, "[%d%%]", percentOfMaximum(current, maximum)); break;
    case 103: formatToString(label, "Power [%d%c]", percentOfMaximum(current, maximum), '%'); break;
    case 105: formatToString(label, "Psi [%d/%d]", current, maximum); break;
    case 124: formatToString(label, "Crew [%d/%d]", current, maximum); break;
    case 126: formatToString(label, "Hull [%d/%d]", current, maximum); break;
    default: break;
    }
    return label;
}

// The maximum comes before the current value here, the reverse of gaugeLabel. Both pointers are
// borrowed and read at each draw, so the numbers must outlive the gauge.
GuiWidgetIconBar::GuiWidgetIconBar(int kind, int* maximum, int* current, sf::Color barColor)
    : GuiWidget(12, 0, nullptr), barColor(barColor), current(current), kind(kind), maximum(maximum),
      iconSheet(graphic_text)
{
    type = T_WIDGET_ICONBAR;
    w = 47;
    h = 8;
}

void GuiWidgetIconBar::setMaximumValue(int n)
{
    // Writes through to the shared number, so whatever else reads it sees the new maximum.
    if (maximum)
        *maximum = n;
}

void GuiWidgetIconBar::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    if (blockingMode == 1 || !mouse)
        return;
    if (!insideInclusive(mouse, parentX + x, parentY + y, w, h))
        barState = 0;
    else if (mouse->leftEvent != 0)
        barState = 2;
    else if (barState != 2)
        barState = 1;
}

void GuiWidgetIconBar::draw(float, int parentX, int parentY)
{
    if (blockingMode == 1 || !maximum || !current || *maximum == 0)
        return;
    int cur = *current;
    int max = *maximum;
    // A maximum of 128 with nothing in it hides the gauge; a later draw with other values sets the
    // flag again below.
    if (max == 128 && cur == 0) {
        visible = false;
        return;
    }
    // Only the local maximum is raised: 150 of 100 draws a full bar and a white icon, while the
    // label, which reads the originals, still says 150/100.
    if (cur > max)
        max = cur;
    else
        visible = true;
    const int ax = parentX + x;
    const int ay = parentY + y;

    if (iconSheet)
        Canvas::scaledRotatedCentre(iconSheet, ax - 12, ay + iconSheet->width / 2, 100, 100, kind, 0.0f,
                                        cur == max ? sf::Color(colorWhite) : sf::Color(colorMidGrey));
    // Kept inside the box whatever the server sent.
    const float share = max == 0 ? 0.0f : static_cast<float>(w) * static_cast<float>(cur) / static_cast<float>(max);
    // With a width of 47, 30 of 120 gives 11.75 and so 11 pixels.
    int fill = static_cast<int>(std::clamp(share, 0.0f, static_cast<float>(w)));
    // A small value stays visible: 1 of 1000 rounds down to 0 pixels and is raised to 1, unless
    // the gauge has no width.
    if (cur != 0 && fill < 1)
        fill = std::min(1, w);
    Canvas::rect(ax, ay, fill, h, barColor, true);

    // The label shows on hover, or at all times while the toggle is on; the outline belongs to
    // hovering alone.
    const bool showLabel = barState == 1 || label_toggle != 0;
    if (barState == 1)
        Canvas::rect(ax - 2, ay, w + 5, h + 1, colorSalmon, false);
    if (showLabel) {
        const std::string label = gaugeLabel(kind, *current, *maximum);
        Canvas::text(parentX - x - text_width(label), ay, colorWhite, false, label);
    }
}

} // namespace CVClient
