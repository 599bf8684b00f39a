/*
 * Shows a linked list of buffs as a stack of icons backed by private copies. Each setBuffs call
 * adds missing copy and icon pairs, blanks all of them and refills as many as the list has; draw
 * then leaves the layout to the base stack, moved down when the cloak marker is shown.
 */
#include "client/legacyui/gui_window_ship_bufs.h"

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/stretch/canvas.h"

namespace CVClient {

namespace {

// Frame of the icon sheet that marks a cloaked ship, and the only frame size
// that has it.
constexpr int cloakMarkerFrame = 22;
constexpr int cloakMarkerFrameSize = 32;
constexpr int cloakMarkerShift = 32;
constexpr int cloakMarkerAlpha = 125;

void blank(ShipBuf& copy)
{
    copy.name.clear();
    copy.img_id = 0;
    copy.psi_id = 0;
    copy.curse = 0;
    copy.caster_gid = 0;
    copy.time = 0;
    copy.next = nullptr;
}

} // namespace

GuiWindowShipBufs::GuiWindowShipBufs() : GuiWindowShipBufs(nullptr, 0, 0, 0, 0, 100, nullptr) {}

// The home position is kept separately because draw places the cloak marker itself, outside the
// stack's own layout.
GuiWindowShipBufs::GuiWindowShipBufs(SpriteSheet* iconSheet, int x, int y, int maxHeight, int columnStep,
                                     int iconScale, GuiWidget* parent)
    : GuiWidgetStack(x, y, 0, 8, maxHeight, columnStep, 1, parent), iconSheet(iconSheet), homeX(x), homeY(y),
      maxHeight(maxHeight), columnStep(columnStep), iconScale(iconScale)
{
    type = T_WINDOW_SHIPBUFS;
}

// The copies are destroyed with the members, before the base stack deletes the icons, so an icon's
// destructor must not read its buff.
GuiWindowShipBufs::~GuiWindowShipBufs() = default;

// The list must end in null and must not consist of this window's own copies, which are blanked
// before the list is read again.
void GuiWindowShipBufs::setBuffs(const ShipBuf* list)
{
    std::size_t count = 0;
    for (const ShipBuf* entry = list; entry != nullptr; entry = entry->next)
        ++count;

    const ShipBuf* entry = list;
    // Skips entries that already have an icon. With 3 icons and a list of 5, only entries 4 and 5
    // get new ones.
    for (std::size_t i = 0; i < buffIcons.size() && entry != nullptr; ++i)
        entry = entry->next;
    while (buffIcons.size() < count && entry != nullptr) {
        auto copy = std::make_unique<ShipBuf>(*entry);
        copy->next = nullptr;
        auto* icon = new GuiWidgetBuf(iconSheet, iconScale, copy.get());
        // Moving the pointer leaves the record where it is, so the icon's pointer stays valid when
        // the vector grows.
        buffCopies.push_back(std::move(copy));
        buffIcons.push_back(icon);
        addChild(icon);
        icon->h = iconSheet ? iconSheet->frameSize : 0;
        entry = entry->next;
    }

    for (std::size_t i = 0; i < buffIcons.size(); ++i) {
        blank(*buffCopies[i]);
        buffIcons[i]->buff = nullptr;
        buffIcons[i]->tooltipText.clear();
    }

    entry = list;
    for (std::size_t i = 0; i < count && entry != nullptr; ++i, entry = entry->next) {
        *buffCopies[i] = *entry;
        // The assignment also copied the link into the caller's list, which may be freed later.
        buffCopies[i]->next = nullptr;
        buffIcons[i]->buff = buffCopies[i].get();
        buffIcons[i]->tooltipText.clear();
    }
}

void GuiWindowShipBufs::draw(float elapsed, int parentX, int parentY)
{
    const Ship& player = ships[playerSlot];
    if (player.gid < 1 || player.x <= 0 || !visible)
        return;
    if ((player.state & shipStateCloaked) && iconSheet && iconSheet->frameSize == cloakMarkerFrameSize) {
        Canvas::tinted(iconSheet, homeX + parentX, homeY + parentY, cloakMarkerFrame,
                       sf::Color(255, 255, 255, cloakMarkerAlpha));
        // The column starts below the marker: 32 pixels plus the stack's vertical gap.
        GuiWidgetStack::draw(elapsed, parentX, parentY + ySpacing + cloakMarkerShift);
        return;
    }
    GuiWidgetStack::draw(elapsed, parentX, parentY);
}

} // namespace CVClient
