/*
 * Builds the player status window and keeps it in step with the game. Its values come through
 * statusWorld, a set of pointers to the game's own variables. Some labels watch those variables
 * directly, others watch members of the window that updateStatus rewrites. prepare calls
 * updateStatus while the window is visible, and that compares the sources with the values last
 * seen so that it works mostly on differences. takeStatusValues brings in the figures of the
 * status reply, which the stat labels watch and the weapon rows need for haste. build must come
 * first, since the updates write to its widgets.
 */
#include "client/gui/window/gui_window_info_status.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_render.h"
#include "client/asset/asset_provider.h"
#include "client/world/blink_phase.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_server_lines.h"
#include "client/world/description_tables.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/percent_text.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/world/item_view.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/palette.h"
#include "client/config/action_slots.h"
#include "client/legacyui/text_helpers.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/conversion.h"
#include "trellum/format.h"
#include "trellum/logger.h"
#include "trellum/text.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace CVAClient {

namespace {

const sf::Color red(255, 0, 0, 255);
const sf::Color yellow(255, 255, 0, 255);
const sf::Color grey(101, 101, 101, 255);
const sf::Color white(255, 255, 255, 255);

constexpr std::int32_t weaponCount = 4;
constexpr std::int32_t experienceSkill = 45;
// The first of three neighbouring entries: 47 is strength, 48 intelligence and 49 dexterity, as
// statusWorldDefaults takes them.
constexpr std::int32_t strengthSkill = 47;

void setStatusTooltip(GuiWidget* widget, const std::string& text)
{
    // Also used by updateStatus to replace the text later; the wrap width is set along with it
    // each time, so long item texts break at 500.
    GuiFeatureTooltip* tooltip = widget->getTooltip();
    tooltip->setText(text);
    tooltip->setWrapWidth(500);
}

// Hasted delay and damage per second of a mount. A haste of exactly -100
// divides by zero: the row read "inf" (or "nan" for a weapon without delay)
// as its hasted delay, and a "nan" DPS spoilt the window's total. A delay
// that is not a finite number counts as 0, and so does its DPS.
struct WeaponFigures {
    float delay = 0.0f;
    float dps = 0.0f;
};

WeaponFigures weaponFigures(const std::int32_t& total, const std::int32_t& delay, const std::int32_t& haste)
{
    WeaponFigures figures;
    // A haste of 50 on a delay of 30 gives 100 / 150 * 30 = 20, and a total damage of 120 then
    // makes 120 / 20 * 10 = 60 per second. The division is done in float, so a zero divisor yields
    // a non-finite value that the next test can catch.
    figures.delay = (100.0f / static_cast<float>(haste + 100)) * static_cast<float>(delay);
    if (!std::isfinite(figures.delay))
        figures.delay = 0.0f;
    figures.dps = figures.delay == 0.0f ? 0.0f : static_cast<float>(total) / figures.delay * 10.0f;
    if (!std::isfinite(figures.dps))
        figures.dps = 0.0f;
    return figures;
}

std::string twoDecimals(const float& value)
{
    return formatFloat(static_cast<double>(value), 2, true);
}

std::string itemText(ItemStructure* structure)
{
    // The view lives only for this call, so the text is returned by value.
    const Item view(structure);
    return view.toText(1);
}

} // namespace

StatusWorld statusWorldDefaults()
{
    // Addresses are collected here, not values: a reader that follows them sees the game's current
    // state each time.
    StatusWorld world;
    world.characterName = &logonUserName;
    world.characterRace = &race_text;
    world.characterClass = &class_text;
    world.characterTier = &ships[playerSlot].rank;
    world.characterLevel = &player_level;
    world.characterItemLevel = &max_item_level_text;
    world.characterBank = &money_text;
    world.characterStrength = &skills[strengthSkill];
    world.characterIntelligence = &skills[strengthSkill + 1];
    world.characterDexterity = &skills[strengthSkill + 2];
    world.characterPortrait = &Hud::portrait_number;
    world.experienceProgress = &skills[experienceSkill];
    world.ship = &ships[1];
    world.cargoLoad = &cargo_used;
    world.cargoCapacity = &cargo_capacity;
    world.pvpPoints = &ships[1].pvp;
    // The address of the pointer itself, so that equipping another item is noticed; the same goes
    // for the missiles and for the array of weapon slots.
    world.fighterItem = &fighter_item;
    world.missileItem = &missile_item;
    world.weaponItems = weapon_slots.data();
    world.animationPhase = &blinkPhase;
    return world;
}

StatusWorld& statusWorld()
{
    // Filled on first use and then shared. The reference is writable, but build hands some of
    // these pointers to label watchers, so replacing one later reaches updateStatus and not the
    // labels already bound.
    static StatusWorld world = statusWorldDefaults();
    return world;
}

// --- Weapon rows -----------------------------------------------------------------------------

GuiWindowInfoStatus::Weapon::Weapon(const std::int32_t& index) : index(index) {}

GuiWindowInfoStatus::Weapon::~Weapon()
{
    // The row only refers to its widgets, so they are forgotten here and not deleted.
    ammo = nullptr;
    damageTotal = nullptr;
    delayHasted = nullptr;
    dpsLabel = nullptr;
    name = nullptr;
    slot = nullptr;
    type = nullptr;
}

// Declaring a destructor keeps the compiler from supplying the moves, so all four are spelled out.
// A copy refers to the same widgets as its source, and the noexcept move lets the vector move rows
// when it grows.
GuiWindowInfoStatus::Weapon::Weapon(const Weapon&) = default;
GuiWindowInfoStatus::Weapon& GuiWindowInfoStatus::Weapon::operator=(const Weapon&) = default;
GuiWindowInfoStatus::Weapon::Weapon(Weapon&&) noexcept = default;
GuiWindowInfoStatus::Weapon& GuiWindowInfoStatus::Weapon::operator=(Weapon&&) noexcept = default;

void GuiWindowInfoStatus::Weapon::showEmpty()
{
    // The pointers are tested, so this also works on a row whose widgets are not all set.
    for (GuiWidgetLabel* label : {ammo, damageTotal, delayHasted, dpsLabel})
        if (label != nullptr)
            label->setVisible(false, false);
    // The window's total adds up the dps of every row, so an empty one has to count as 0.
    dps = 0.0f;
    if (name != nullptr) {
        // The caption itself carries the message, with slots counted from 1: index 0 reads as slot
        // #1. updateStatus puts the caption back when a weapon arrives.
        name->setTextFormat("No weapon in slot #%d!", index + 1);
        name->setValue("");
    }
    // An id of 0 marks the row as empty; updateStatus tests it to clear a row only once.
    itemId = 0;
    if (slot != nullptr) {
        // The slot is kept locked outside of these changes, so it is unlocked just for the
        // exchange and locked again straight after.
        slot->setLocked(false);
        slot->setItem(nullptr);
        slot->setLocked(true);
        slot->refresh();
        slot->setEnabled(false, false);
    }
    if (type != nullptr)
        type->setVisible(false, false);
}

// --- Window ----------------------------------------------------------------------------------

GuiWindowInfoStatus::GuiWindowInfoStatus(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowInfoStatus;
    dropWidgetPointers();
    // Room for the four rows up front, so adding them in buildWeapons does not move the earlier
    // ones.
    weapons_.reserve(weaponCount);
}

GuiWindowInfoStatus::~GuiWindowInfoStatus()
{
    dropWidgetPointers();
    weapons_.clear();
}

void GuiWindowInfoStatus::dropWidgetPointers()
{
    // Nothing is freed here; the pointers are merely reset, both at the start of the window's life
    // and at its end.
    imgCharacterPortrait_ = nullptr;
    imgShipDrive_ = nullptr;
    imgShipHull_ = nullptr;
    lblShipDriveName_ = nullptr;
    lblShipHullName_ = nullptr;
    lblStatusCargoMax_ = nullptr;
    lblStatusCloakMax_ = nullptr;
    lblStatusCrewMax_ = nullptr;
    lblStatusHullMax_ = nullptr;
    lblStatusPowerMax_ = nullptr;
    lblStatusPsiMax_ = nullptr;
    lblStatusShieldMax_ = nullptr;
    prgCharacterExperience_ = nullptr;
    prgStatusCargo_ = nullptr;
    prgStatusCloak_ = nullptr;
    prgStatusCrew_ = nullptr;
    prgStatusHull_ = nullptr;
    prgStatusPower_ = nullptr;
    prgStatusPsi_ = nullptr;
    prgStatusShield_ = nullptr;
}

void GuiWindowInfoStatus::valueColour(GuiWidgetLabel* label)
{
    // Colours the value part of the label and leaves its caption alone. hoverColour_ must have
    // been read from the window before, which build does ahead of the groups.
    GuiFeatureColorizable* colours = label->getColorizableValue();
    colours->setForeground(hoverColour_);
    colours->setForegroundUseTheme(false);
}

GuiWidgetLabel* GuiWindowInfoStatus::valueLabel(const std::string& name, GuiWidget* parent,
                                                const std::string& caption, const std::int32_t& captionWidth,
                                                const std::int32_t& valueWidth, const std::int32_t& x,
                                                const std::int32_t& y, const std::string& tooltip,
                                                const std::string& initial)
{
    auto* label = create<GuiWidgetLabel>(name, parent);
    valueColour(label);
    label->setText(caption);
    // Sized once for the bare caption and again after the minimum width is set, so that captions
    // of different length get values starting at a common x.
    label->autoSize();
    label->setTextMinWidth(captionWidth);
    label->autoSize();
    label->setPosition(x, y);
    if (!tooltip.empty())
        setStatusTooltip(label, tooltip);
    // A placeholder until a watcher or updateStatus supplies the real value.
    label->setValue(initial);
    label->setValueMinWidth(valueWidth);
    return label;
}

void GuiWindowInfoStatus::build()
{
    if (built_)
        return;
    setTitle("Player status");
    rememberPosition(true, 27.63671875f, 17.057291f);
    setCloseButtonVisible(true);
    // The groups take their width from width_, so this has to come before groupWidth is worked
    // out.
    resizeWidth(400, true);
    // Both colours are read before any group is built, as the value labels, the maximum labels and
    // the experience bar use them.
    normalColour_ = getColorizable()->getForeground();
    hoverColour_ = getColorizable()->getHover();

    const std::int32_t groupWidth = width_ - 4 - paddingLeft_ - paddingRight_;
    // Makes a group of full inner width. Its height is set by the builder called for it, once the
    // contents are placed.
    const auto group = [&](const std::string& name, const std::string& caption, const std::int32_t& y) {
        auto* made = create<GuiWidgetGroupBox>(name);
        made->setText(caption);
        made->setPosition(2, y);
        made->setWidth(groupWidth);
        return made;
    };

    GuiWidgetGroupBox* fldCharacter = group("fldCharacter", "Character", 7);
    buildCharacter(fldCharacter);
    // Placed by the bottom of the group above, which is right only after buildCharacter has set
    // that group's height. The same chain runs through the groups that follow, so each one must be
    // built before the next is created.
    GuiWidgetGroupBox* fldShip = group("fldShip", "Ship", fldCharacter->getBottom() + 8);
    buildShip(fldShip);
    GuiWidgetGroupBox* fldWeapons = group("fldWeapons_", "Weapons", fldShip->getBottom() + 8);
    buildWeapons(fldWeapons);
    GuiWidgetGroupBox* fldStatus = group("fldStatus", "Status", fldWeapons->getBottom() + 8);
    buildGauges(fldStatus);
    GuiWidgetGroupBox* fldStatus2 = group("fldStatus2", "", fldStatus->getBottom() + 1);
    buildStats(fldStatus2);

    auto* refresh = create<GuiWidgetButton>("btnRefresh");
    refresh->setText("Refresh");
    refresh->setPosition(2, fldStatus2->getBottom() + 3);
    refresh->setSize(75, 16);
    refresh->setOnButtonClick(&GuiWindowInfoStatus::onRefreshClick);
    auto* close = create<GuiWidgetButton>("btnClose");
    close->setText("Close");
    close->setPosition((width_ - 75 - paddingLeft_ - paddingRight_) / 2, fldStatus2->getBottom() + 3);
    close->setSize(75, 16);
    // Takes over the handler of the title's close button, so both buttons close the window in the
    // same way. Without a title button this one gets no handler.
    if (closeButton_ != nullptr)
        close->setOnButtonClick(closeButton_->getOnButtonClick());

    // The height follows from the lowest button, so centring and aligning the title buttons come
    // after it.
    resizeHeight(close->getBottom() + 19, false);
    center();
    alignTitleButtons();
    setBuilt(true);
    updatePosition();
}

void GuiWindowInfoStatus::buildCharacter(GuiWidgetGroupBox* group)
{
    StatusWorld& world = statusWorld();
    imgCharacterPortrait_ = create<GuiWidgetImage>("imgCharacterPortrait", group);
    imgCharacterPortrait_->setPosition(2, 7);
    imgCharacterPortrait_->setSize(128, 128);
    // Clicks go to the settings button in the corner of the picture, not to the portrait.
    imgCharacterPortrait_->getClickable()->setEnabled(false);
    imgCharacterPortrait_->getColorizable()->setEnabled(true);
    GuiFeatureTexturable* portrait = imgCharacterPortrait_->getTexturable();
    // The collection is attached with frame 0 for now; updateStatus picks the frame for the
    // player's portrait number. Without the asset the image stays untextured.
    if (auto* asset = AssetProvider::get<AssetImageCollection>("graphic_portrait"))
        portrait->setCollection(asset, 0, false);
    portrait->setFit(true);
    setStatusTooltip(imgCharacterPortrait_, "Your portrait.");

    auto* settings = create<GuiWidgetButton>("btnSettings", group);
    // The button is 13 wide and starts 15 before the right and bottom edges, which leaves a margin
    // of 2 inside the portrait.
    settings->setPosition(imgCharacterPortrait_->getRight() - 15, imgCharacterPortrait_->getBottom() - 15);
    settings->setSize(13, 13);
    settings->setDrawFrameWithTexture(true);
    settings->setDrawBackgroundWithTexture(true);
    if (auto* asset = AssetProvider::get<AssetImageRender>("render_GuiWindowActionBarButtonSettings"))
        settings->getTexturable()->setRender(asset, false);
    settings->getTexturable()->setOffset(0, 1);
    setStatusTooltip(settings, "Change your portrait.");
    settings->setOnButtonClick(&GuiWindowInfoStatus::onSettingsClick);

    // A row has either a text or a number to watch; the other pointer is null. The key looks up
    // the tooltip text.
    struct Row {
        const char* name;
        const char* caption;
        const char* key;
        std::string* text;
        std::int32_t* number;
    };
    // The class is watched through classText_, a copy that updateStatus maintains. The other rows
    // watch the game's variables in place.
    const Row rows[] = {
        {"lblCharacterName", "Name: ", "Name", world.characterName, nullptr},
        {"lblCharacterName", "Race: ", "Race", world.characterRace, nullptr},
        {"lblCharacterClass", "Class: ", "Class", &classText_, nullptr},
        {"lblCharacterTier", "Tier: ", "Tier", nullptr, world.characterTier},
        {"lblCharacterLevel", "Level: ", "Level", nullptr, world.characterLevel},
        {"lblCharacterMaxItemLevel", "Max item level: ", "MaxItemLevel", world.characterItemLevel, nullptr},
        {"lblCharacterWealth", "Wealth: ", "Wealth", world.characterBank, nullptr},
        {"lblCharacterStrength", "Strength: ", "Strength", nullptr, world.characterStrength},
        {"lblCharacterIntelligence", "Intelligence: ", "Intelligence", nullptr, world.characterIntelligence},
        {"lblCharacterDexterity", "Dexterity: ", "Dexterity", nullptr, world.characterDexterity},
    };
    const std::int32_t x = imgCharacterPortrait_->getRight() + 5;
    std::int32_t y = 9;
    for (const Row& row : rows) {
        const std::string initial = std::string(row.key) == "Tier" ? "0" : "???";
        GuiWidgetLabel* label =
            valueLabel(row.name, group, row.caption, 100, 80, x, y, getStatDescription(row.key), initial);
        // A row whose source is missing gets no watcher and keeps its initial text.
        if (row.text != nullptr)
            label->getWatchableValue()->watch(row.text);
        else if (row.number != nullptr)
            label->getWatchableValue()->watch(row.number);
        // Each row starts 5 below the one before, so the rows follow the real label height.
        y = label->getBottom() + 5;
    }

    auto* xp = create<GuiWidgetLabel>("lblCharacterExperience", group);
    xp->setText("XP: ");
    xp->setPosition(2, imgCharacterPortrait_->getBottom() + 5);
    setStatusTooltip(xp, "Progress to next level.");

    prgCharacterExperience_ = create<GuiWidgetProgressBar>("prgCharacterExperience", group);
    GuiWidgetProgressBar* bar = prgCharacterExperience_;
    bar->setPosition(xp->getRight() + 2, imgCharacterPortrait_->getBottom() + 3);
    // Fills what the caption leaves of the group's inner width, less 4 for the gap and the margin.
    bar->setSize(group->getWidth() - group->getPaddingRight() - group->getPaddingLeft() - xp->getRight() - 4,
                 xp->getHeight() + 4);
    bar->setPadding(1);
    bar->getColorizable()->setForeground(sf::Color(220, 220, 110, 255));
    bar->getColorizable()->setForegroundUseTheme(false);
    GuiFeatureColorizable* text = bar->getColorizableBar();
    text->setEnabled(true);
    text->setForeground(normalColour_);
    text->setForegroundUseTheme(false);
    text->setStateColours(false);
    bar->setText("???");
    // Static because the watcher keeps the address after this method has returned; a plain local
    // would be gone by then.
    static std::int32_t noProgress = 0;
    std::int32_t* progress = world.experienceProgress != nullptr ? world.experienceProgress : &noProgress;
    // A level runs from 0 to 1024. The bar follows the variable through its watcher, while the
    // percentage written on it comes from updateStatus.
    bar->getRanging()->set<std::int32_t>(0, *progress, 1024, true);
    bar->getWatchable()->watch(progress);
    setStatusTooltip(bar, "Progress to next level.");

    // Set last, as the ship group is placed by this group's bottom.
    group->setHeight(bar->getBottom() + 2);
}

void GuiWindowInfoStatus::buildShip(GuiWidgetGroupBox* group)
{
    StatusWorld& world = statusWorld();
    auto* panel = create<GuiWidgetPanel>("panShip", group);
    panel->setPosition(2, 7);
    panel->setSize(64, 64);
    panel->getColorizable()->setEnabled(true);
    setStatusTooltip(panel, "Your ship.");

    // Panel, hull and drive share one 64 x 64 rectangle at (2, 7), so they have to be moved and
    // resized together to stay one picture.
    imgShipHull_ = create<GuiWidgetImage>("imgShipHull", group);
    imgShipHull_->setPosition(2, 7);
    imgShipHull_->setSize(64, 64);
    // Frame 0 is only a start; updateStatus sets frame and colour from the equipped hull, and
    // likewise for the drive below.
    if (auto* asset = AssetProvider::get<AssetImageHulls>("graphic_hulls"))
        imgShipHull_->getTexturable()->setHulls(asset, 0, false);
    setStatusTooltip(imgShipHull_, "Your ship.");

    imgShipDrive_ = create<GuiWidgetImage>("imgShipDrive", group);
    imgShipDrive_->setPosition(2, 7);
    imgShipDrive_->setSize(64, 64);
    if (auto* asset = AssetProvider::get<AssetImageCollection>("graphic_drive"))
        imgShipDrive_->getTexturable()->setCollection(asset, 0, false);
    setStatusTooltip(imgShipDrive_, "Your ship.");

    // Static for the same reason as the missing experience value: the label goes on watching this
    // address.
    static std::string noShipName;
    std::string* shipName = world.ship != nullptr ? world.ship->name.storage() : &noShipName;
    struct Row {
        const char* name;
        const char* caption;
        const char* tooltip;
        std::string* text;
        std::int32_t* number;
    };
    // Apart from the ship's own name, these rows watch members of the window. updateStatus copies
    // the hull and drive data there, so the labels do not depend on an item that may be exchanged.
    const Row hullRows[] = {
        {"lblShipHullName", "Name: ", "Name of your ship.", shipName, nullptr},
        {"lblShipHullType", "Type: ", "Hull name of your ship.", &hullName_, nullptr},
        {"lblShipHullPrice", "Price: ", "Hull price of your ship.", &hullPriceText_, nullptr},
        {"lblShipHullMass", "Mass: ", "Hull mass + hull cargo space of your ship.", &hullMassText_, nullptr},
        {"lblShipHullStrength", "Str: ", "Hull strength of your ship.", nullptr, &hullStrength_},
    };
    const Row driveRows[] = {
        {"lblShipDriveName", "DName: ", "Drive name of your ship.", &driveName_, nullptr},
        {"lblShipDrivePrice", "DPrice: ", "Drive price of your ship.", &drivePriceText_, nullptr},
        {"lblShipDriveThrust", "Thrust: ", "Drive thrust of your ship.", nullptr, &driveThrust_},
        {"lblShipDrivePower", "Power: ", "Drive power of your ship.", nullptr, &drivePower_},
        {"lblShipPosition", "Position: ", "Position of your ship.", &positionText_, nullptr},
    };
    // Lays out one column from the top and returns its last label, whose right edge places the
    // next column. The parameter is generic because the arrays may differ in length.
    const auto column = [&](const auto& rows, const std::int32_t& x, const std::int32_t& captionWidth) {
        std::int32_t y = 9;
        GuiWidgetLabel* last = nullptr;
        for (const Row& row : rows) {
            last = valueLabel(row.name, group, row.caption, captionWidth, 80, x, y, row.tooltip);
            // Each row of both tables has one of the two pointers set, so the else branch has a
            // number to watch.
            if (row.text != nullptr)
                last->getWatchableValue()->watch(row.text);
            else
                last->getWatchableValue()->watch(row.number);
            // These two labels are kept because updateStatus replaces their tooltips with the
            // item's full text. The names are compared as std::string, since comparing the char
            // pointers would compare addresses.
            if (std::string(row.name) == "lblShipHullName")
                lblShipHullName_ = last;
            else if (std::string(row.name) == "lblShipDriveName")
                lblShipDriveName_ = last;
            y = last->getBottom() + 5;
        }
        return last;
    };
    GuiWidgetLabel* strength = column(hullRows, panel->getRight() + 5, 50);
    column(driveRows, strength->getRight() + 5, 65);
    group->setHeight(panel->getBottom() + 2);
}

void GuiWindowInfoStatus::buildWeapons(GuiWidgetGroupBox* group)
{
    std::int32_t rowY = 9;
    GuiWidget* lastSlot = nullptr;
    for (std::int32_t i = 0; i < weaponCount; ++i) {
        // The index becomes the position in the game's weapon array, so row 0 shows the first
        // slot.
        weapons_.emplace_back(i);
        Weapon& weapon = weapons_.back();
        auto* slot = create<GuiWidgetItemSlot>(Trellum::format("sltWeapon%d", i), group);
        slot->setPosition(2, rowY);
        // Locked from the start; updateStatus and showEmpty unlock it briefly to change the item.
        slot->setLocked(true);
        weapon.slot = slot;
        const std::int32_t x1 = slot->getRight() + 4;
        // The name is a format string: the row number replaces %d, giving lblWeaponName0 for the
        // first row. An empty tooltip is passed on, as the caller formats its own text right
        // afterwards.
        const auto label = [&](const char* name, const char* caption, const std::int32_t& captionWidth,
                               const std::int32_t& valueWidth, const std::int32_t& x, const std::int32_t& y) {
            GuiWidgetLabel* made = valueLabel(Trellum::format(name, i), group, caption, captionWidth, valueWidth, x,
                                              y, "");
            made->getTooltip()->setWrapWidth(500);
            return made;
        };
        weapon.name = label("lblWeaponName%d", "Name: ", 45, 200, x1, slot->getY() + 1);
        weapon.name->getTooltip()->setTextFormat("Weapon #%d name.", i + 1);
        weapon.type = label("lblWeaponType%d", "Type: ", 45, 200, x1, weapon.name->getBottom() + 3);
        weapon.type->getTooltip()->setTextFormat("Weapon #%d type.", i + 1);
        weapon.ammo = label("lblWeaponAmmo%d", "Ammo: ", 45, 200, x1, weapon.type->getBottom() + 3);
        weapon.ammo->getTooltip()->setTextFormat("Weapon #%d ammo.", i + 1);
        // The three labels on the left share the same minimum widths, so the edge of the last one
        // serves for the whole second column.
        const std::int32_t x2 = weapon.ammo->getRight() + 4;
        weapon.damageTotal = label("lblWeaponDamageTotal%d", "TDmg: ", 50, 55, x2, slot->getY() + 1);
        weapon.damageTotal->getTooltip()->setTextFormat(
            "Weapon #%d total damage.\nFormula: weaponDamage + ammoDamage", i + 1);
        weapon.delayHasted =
            label("lblWeaponDelayHasted%d", "HDlay: ", 50, 55, x2, weapon.damageTotal->getBottom() + 3);
        weapon.delayHasted->getTooltip()->setTextFormat(
            "Weapon #%d hasted delay.\nFormula: delay * (100 / (100 + haste))", i + 1);
        weapon.dpsLabel = label("lblWeaponDps%d", "DPS: ", 50, 55, x2, weapon.delayHasted->getBottom() + 3);
        weapon.dpsLabel->getTooltip()->setTextFormat(
            "Weapon #%d DPS (Damage Per Second).\nIncludes ammo bonus damage and hasted delay.\n"
            "Formula: ((weaponDamage + ammoDamage) / hastedDelay) * 10",
            i + 1);
        lastSlot = slot;
        // Rows are spaced by the slot's height, which has to hold the three lines of labels beside
        // it.
        rowY = slot->getBottom() + 3;
    }
    // lastSlot is set in each pass, and with four rows the loop runs at least once, so it is not
    // null here.
    group->setHeight(lastSlot->getBottom() + 2);
}

void GuiWindowInfoStatus::buildGauges(GuiWidgetGroupBox* group)
{
    // One gauge is a picture, a caption, a bar and a maximum label. bar and maxLabel point at the
    // members that receive the new widgets, so updateStatus can reach them later.
    struct Row {
        const char* image;
        std::uint32_t frame;
        const char* caption;
        const char* captionText;
        const char* barName;
        GuiWidgetProgressBar** bar;
        sf::Color fill;
        const char* maxName;
        GuiWidgetLabel** maxLabel;
        const char* maxText;
        const char* tooltip;
    };
    const Row rows[] = {
        {"imgStatusCargo", 104, "lblStatusCargo", "Cargo:", "prgStatusCargo", &prgStatusCargo_,
         sf::Color(101, 101, 101, 255), "lblStatusCargoMax", &lblStatusCargoMax_, "??? kt",
         "Cargo status of your ship.\n(kt = kilo tons)"},
        {"imgStatusPower", 103, "lblStatusPower", "Power:", "prgStatusPower", &prgStatusPower_,
         sf::Color(85, 0, 255, 255), "lblStatusPowerMax", &lblStatusPowerMax_, "??? Power",
         "Power status of your ship."},
        {"imgStatusPsi", 105, "lblStatusPsi", "Psi:", "prgStatusPsi", &prgStatusPsi_, sf::Color(115, 20, 82, 255),
         "lblStatusPsiMax", &lblStatusPsiMax_, "??? Psi", "Psi status of your ship."},
        {"imgStatusCrew", 124, "lblStatusCrew", "Crew:", "prgStatusCrew", &prgStatusCrew_,
         sf::Color(148, 150, 16, 255), "lblStatusCrewMax", &lblStatusCrewMax_, "??? Units",
         "Crew status of your ship."},
        {"imgStatusHull", 126, "lblStatusHull", "Hull:", "prgStatusHull", &prgStatusHull_,
         sf::Color(107, 0, 16, 255), "lblStatusHullMax", &lblStatusHullMax_, "??? HP",
         "Hull status of your ship.\n(HP = Hull Points)"},
        {"imgStatusShield", 101, "lblStatusShield", "Shield:", "prgStatusShield", &prgStatusShield_,
         sf::Color(120, 120, 245, 255), "lblStatusShieldMax", &lblStatusShieldMax_, "??? SP",
         "Shield status of your ship.\n(SP = Shield Points)"},
        {"imgStatusCloak", 102, "lblStatusCloak", "Cloak:", "prgStatusCloak", &prgStatusCloak_,
         sf::Color(25, 128, 25, 255), "lblStatusCloakMax", &lblStatusCloakMax_, "??? Patterns",
         "Cloak status of your ship."},
    };
    // Fetched once for all seven pictures; if it is not available, they stay without a texture.
    AssetImageStrip* strip = AssetProvider::get<AssetImageStrip>("graphic_text");
    std::int32_t y = 9;
    GuiWidgetProgressBar* lastBar = nullptr;
    for (const Row& row : rows) {
        auto* image = create<GuiWidgetImage>(row.image, group);
        image->setPosition(2, y);
        image->setSize(8, 8);
        if (strip != nullptr)
            image->getTexturable()->setImageStrip(strip, row.frame, false);
        setStatusTooltip(image, row.tooltip);

        auto* caption = create<GuiWidgetLabel>(row.caption, group);
        caption->setText(row.captionText);
        caption->setTextMinWidth(50);
        caption->autoSize();
        caption->setPosition(image->getRight() + 2, y);
        setStatusTooltip(caption, row.tooltip);

        auto* bar = create<GuiWidgetProgressBar>(row.barName, group);
        *row.bar = bar;
        // The line above has just stored this bar, so on the cargo row the member equals it and on
        // the later rows it does not. Comparing before storing would not recognise the cargo bar.
        const std::int32_t narrower = bar == prgStatusCargo_ ? 107 : 106;
        bar->setPosition(caption->getRight() + 2, y - 2);
        bar->setPadding(1);
        // What is left of the group's inner width after the picture, the caption and a fixed share
        // for the maximum label and the gaps.
        bar->setSize(group->getWidth() - group->getPaddingRight() - group->getPaddingLeft() - image->getWidth() -
                         caption->getWidth() - narrower,
                     caption->getHeight() + 4);
        // A range of 0 to 1 stands in until updateStatus has real figures.
        bar->getRanging()->set<std::int32_t>(0, 0, 1, true);
        bar->setText("???");
        bar->getColorizable()->setForeground(row.fill);
        bar->getColorizable()->setForegroundUseTheme(false);
        GuiFeatureColorizable* text = bar->getColorizableBar();
        // The text on the bar gets colours of its own, which setBarColours changes later for the
        // cargo bar.
        text->setEnabled(true);
        text->setStateColours(false);
        setStatusTooltip(bar, row.tooltip);

        auto* maximum = create<GuiWidgetLabel>(row.maxName, group);
        *row.maxLabel = maximum;
        maximum->getColorizable()->setForeground(hoverColour_);
        maximum->getColorizable()->setForegroundUseTheme(false);
        maximum->setText(row.maxText);
        // A common minimum width, so that short and long units take the same room.
        maximum->setTextMinWidth(90);
        maximum->autoSize();
        maximum->setPosition(bar->getRight() + 2, y);
        setStatusTooltip(maximum, row.tooltip);

        lastBar = bar;
        // The distance is counted from the label, not from the bar, which is 4 higher than its
        // caption and begins 2 above the line.
        y = maximum->getBottom() + 9;
    }
    group->setHeight(lastBar->getBottom() + 2);
}

void GuiWindowInfoStatus::buildStats(GuiWidgetGroupBox* group)
{
    StatusWorld& world = statusWorld();
    // Shown as -1 where there is no ship or no PvP source. Static, because the labels keep
    // watching it.
    static std::int32_t noValue = -1;
    Ship* ship = world.ship;
    struct Row {
        const char* name;
        const char* caption;
        const char* tooltip;
        std::int32_t* number;
        std::string* text;
        float* floating;
    };
    // Each column has seven rows, so they line up. Armor and speed watch the ship directly; the
    // other rows of this column watch members, most of which takeStatusValues fills.
    const Row column1[] = {
        {"lblStatusOffense", "Offense: ", "Offense value.", &offense_, nullptr, nullptr},
        {"lblStatusArmor", "Armor: ", "Ship armor.", ship != nullptr ? &ship->max_armor : &noValue, nullptr,
         nullptr},
        {"lblStatusResilience", "Resilience: ", "Resilience against psionics attacks and interruptions.",
         &resilience_, nullptr, nullptr},
        {"lblStatusCrewDamage", "Crew dmg: ", "Additional damage against targets crew.", &crewDamage_, nullptr,
         nullptr},
        {"lblStatusCrewRegeneration", "Crew regen: ",
         "Crew regeneration bonus.\nThis is the amount of crew you will recieve over a 10 second period.",
         &crewRegen_, nullptr, nullptr},
        {"lblStatusCastSpeed", "Cast speed: ", "Decreases all cooldowns on casting psions.", &castSpeed_, nullptr,
         nullptr},
        {"lblStatusDamageMitigation", "Dmg mitig.: ", "Total damage mitigation from various sources.", nullptr,
         nullptr, &damageMitigation_},
    };
    const Row column2[] = {
        {"lblStatusDefense", "Defense: ", "Defense value.", &defense_, nullptr, nullptr},
        {"lblStatusSensors", "Sensors: ", "Sensors value.", &sensors_, nullptr, nullptr},
        {"lblStatusHaste", "Haste: ", "Weapon haste value.", &haste_, nullptr, nullptr},
        {"lblStatusSpeed", "Speed: ", "Speed bonus.", ship != nullptr ? &ship->max_speed : &noValue, nullptr,
         nullptr},
        {"lblStatusPsiRegeneration", "Psi regen: ",
         "Psionics regeneration bonus.\nThis is the amount psionics you will recieve over a 10 second period.",
         &psiRegen_, nullptr, nullptr},
        {"lblStatusRegenerationSpeed", "R. speed: ",
         "Regeneration speed decreases the time between regeneration ticks.", &regenSpeed_, nullptr, nullptr},
        {"lblStatusReserved2", "", "", nullptr, nullptr, nullptr},
    };
    // The DPS text is not part of the reply: updateStatus adds it up from the weapon rows. A
    // reserved row with no source closes the column.
    const Row column3[] = {
        {"lblStatusDPS", "DPS: ", "Total damage per second.\nSum of the DPS from all equipped weapons.", nullptr,
         &dpsText_, nullptr},
        {"lblStatusRecharge", "Recharge: ",
         "Power recharge.\nThis is the amount of power you will recieve over a 10 second period.", &recharge_,
         nullptr, nullptr},
        {"lblStatusAmplification", "Amplify: ", "Amplification value.", &amplification_, nullptr, nullptr},
        {"lblStatusHullRegeneration", "Hull regen: ",
         "Hull regeneration bonus.\nThis is the amount of hull you will recieve over a 10 second period.",
         &hullRegen_, nullptr, nullptr},
        {"lblStatusPVPPoints", "PvP points: ", "Player versus player points.",
         world.pvpPoints != nullptr ? world.pvpPoints : &noValue, nullptr, nullptr},
        {"lblStatusRegenPercentile", "Regen %: ",
         "Regeneration percentile increases the amount you regenerate per tick.", &regenPercentile_, nullptr,
         nullptr},
        {"lblStatusReserved3", "", "", nullptr, nullptr, nullptr},
    };
    const auto column = [&](const auto& rows, const std::int32_t& x, const std::int32_t& captionWidth) {
        std::int32_t y = 5;
        GuiWidgetLabel* last = nullptr;
        for (const Row& row : rows) {
            last = valueLabel(row.name, group, row.caption, captionWidth, 50, x, y, row.tooltip);
            GuiFeatureWatchable* watch = nullptr;
            // The watcher is asked for only when there is something to watch, so the reserved rows
            // stay without one.
            if (row.number != nullptr || row.text != nullptr || row.floating != nullptr)
                watch = last->getWatchableValue();
            if (row.number != nullptr)
                watch->watch(row.number);
            else if (row.text != nullptr)
                watch->watch(row.text);
            else if (row.floating != nullptr) {
                // Two decimals and a percent sign: 12.5 reads as 12.50%.
                watch->watch(row.floating);
                watch->setFormat("%1.2f%%");
            }
            y = last->getBottom() + 5;
        }
        return last;
    };
    GuiWidgetLabel* mitigation = column(column1, 2, 85);
    GuiWidgetLabel* reserved2 = column(column2, mitigation->getRight() + 5, 70);
    GuiWidgetLabel* reserved3 = column(column3, reserved2->getRight() + 5, 75);
    // The third column is as long as the other two, so its last label gives the height for all.
    group->setHeight(reserved3->getBottom() + 5);
}

// --- Per frame -------------------------------------------------------------------------------

void GuiWindowInfoStatus::prepare(const float& elapsed)
{
    // While hidden nothing is compared, so the seen values grow old. The next visible frame finds
    // all the differences at once and catches up.
    if (!isEnabled() || !isVisible())
        return;
    // Counted only for this exact window type, so a derived window with another type is left out.
    if (type_ == GuiType::WindowInfoStatus)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWindow::prepare(elapsed);
    updateStatus();
}

void GuiWindowInfoStatus::setBarColours(GuiWidgetProgressBar* bar, const sf::Color& fill, const sf::Color& text)
{
    // The fill and the text are set as a pair, so they stay readable against each other while the
    // overload warning swaps them.
    bar->getColorizable()->setForeground(fill);
    bar->getColorizable()->setForegroundUseTheme(false);
    bar->getColorizableBar()->setForeground(text);
    bar->getColorizableBar()->setForegroundUseTheme(false);
    touch();
}

void GuiWindowInfoStatus::updateGauge(GuiWidgetProgressBar* bar, GuiWidgetLabel* maxLabel,
                                      const std::int32_t& current, const std::int32_t& maximum,
                                      std::int32_t& seenCurrent, std::int32_t& seenMaximum, const char* unit,
                                      const bool& countable, const bool& optional)
{
    // The seen values belong to the caller, one pair per gauge, and are passed by reference so
    // that this method can update them. An unchanged pair costs nothing more than this test.
    if (current == seenCurrent && maximum == seenMaximum)
        return;
    seenCurrent = current;
    // For optional gauges 0 of 0 means that the ship does not have the feature. For the others it
    // is an ordinary reading.
    const bool none = optional && current == 0 && maximum == 0;
    const auto unitOf = [&](const std::int32_t& count) {
        // Countable units follow the number, as in 1 Unit and 200 Units; names such as Power or HP
        // stay as they are.
        return countable ? Trellum::plural(count, unit, "s") : std::string(unit);
    };
    // The maximum is handled before the value, so the value is set against the range it belongs
    // to. When only the current figure moves, the maximum label is left alone.
    if (maximum != seenMaximum) {
        seenMaximum = maximum;
        if (none) {
            bar->getRanging()->setMaximum<std::int32_t>(0, true);
            maxLabel->setText("-");
        } else {
            bar->getRanging()->setMaximum<std::int32_t>(maximum, true);
            maxLabel->setTextFormat("%d %s", maximum, unitOf(maximum).c_str());
        }
        touch();
    }
    if (none) {
        bar->getRanging()->setValue<std::int32_t>(0, true);
        bar->setText("Not available!");
    } else {
        bar->getRanging()->setValue<std::int32_t>(current, true);
        bar->setTextFormat("%d %s (%s)", current, unitOf(current).c_str(), percentText(current, maximum).c_str());
    }
    touch();
}

void GuiWindowInfoStatus::updateStatus()
{
    // Tested here again although prepare has done so, as the widgets exist only once built_ is
    // set.
    if (!isEnabled() || !isVisible() || !built_)
        return;
    StatusWorld& world = statusWorld();
    // Stands in for a missing source. It is static and writable, because cargoCapacity below is
    // assigned through its reference.
    static std::int32_t zero = 0;
    std::int32_t& cargoLoad = world.cargoLoad != nullptr ? *world.cargoLoad : zero;
    std::int32_t& cargoCapacity = world.cargoCapacity != nullptr ? *world.cargoCapacity : zero;
    Ship* ship = world.ship;
    ItemStructure* hull = ship != nullptr ? ship->hull_item : nullptr;
    ItemStructure* drive = ship != nullptr ? ship->drive_item : nullptr;

    // Cargo.
    bool capacityChanged = false;
    // This does not only read: the capacity worked out from the hull is written back into the
    // game's variable. Both then match, and the block rests until that variable takes another
    // value. Without a hull nothing is recomputed.
    if (hull != nullptr && seenCargoCapacity_ != cargoCapacity) {
        seenCargoCapacity_ = hull_cargo_capacity(*hull);
        cargoCapacity = seenCargoCapacity_;
        capacityChanged = true;
    }
    bool loadChanged = false;
    if (seenCargoLoad_ != cargoLoad) {
        seenCargoLoad_ = cargoLoad;
        loadChanged = true;
    }
    if (seenCargoLoad_ > seenCargoCapacity_) {
        // Runs on each frame while overloaded. Phases up to 2 as well as 5 and 6 give yellow with
        // red text, the rest red with yellow text. Without a phase the value stays 1 and the bar
        // does not blink.
        const std::int32_t phase = world.animationPhase != nullptr ? *world.animationPhase : 1;
        if (phase <= 2 || (phase >= 5 && phase <= 6))
            setBarColours(prgStatusCargo_, yellow, red);
        else
            setBarColours(prgStatusCargo_, red, yellow);
    }

    // Character.
    if (world.characterClass != nullptr && classText_ != *world.characterClass) {
        classText_ = *world.characterClass;
        touch();
    }
    const std::int32_t portraitNumber = world.characterPortrait != nullptr ? *world.characterPortrait : 0;
    // Portrait numbers 1 to 20 map to frames 0 to 19, and anything else to frame 20: number 7
    // gives frame 6, number 0 gives frame 20.
    const std::int32_t frame = portraitNumber >= 1 && portraitNumber <= 20 ? portraitNumber - 1 : 20;
    if (seenPortraitFrame_ != frame) {
        seenPortraitFrame_ = frame;
        imgCharacterPortrait_->getTexturable()->setFrame(static_cast<std::uint32_t>(frame));
        touch();
    }
    const std::int32_t progress = world.experienceProgress != nullptr ? *world.experienceProgress : 0;
    if (seenExperience_ != progress) {
        seenExperience_ = progress;
        // The factor is 1 / 1024, matching the bar's range: a progress of 512 gives 50.00%.
        const float percent = static_cast<float>(progress) * 0.0009765625f * 100.0f;
        prgCharacterExperience_->setTextFormat("%1.2f%%", static_cast<double>(percent));
        touch();
    }

    // Ship pictures and data.
    if (hull != nullptr) {
        // A hull can only be set here if there is a ship, so reading ship inside this block needs
        // no further test; the drive block relies on the same.
        if (hull->num3 != seenHullFrame_) {
            seenHullFrame_ = hull->num3;
            // A negative number would turn into a huge frame index in the unsigned cast, so it is
            // held at 0.
            imgShipHull_->getTexturable()->setFrame(static_cast<std::uint32_t>(std::max(0, seenHullFrame_)));
            touch();
        }
        if (ship->paint_primary != seenHullColour_) {
            seenHullColour_ = ship->paint_primary;
            imgShipHull_->getTexturable()->setColor(paletteColor(seenHullColour_));
            touch();
        }
    }
    if (drive != nullptr) {
        if (drive->num3 != seenDriveFrame_) {
            seenDriveFrame_ = drive->num3;
            imgShipDrive_->getTexturable()->setFrame(static_cast<std::uint32_t>(std::max(0, seenDriveFrame_)));
            touch();
        }
        if (ship->paint_secondary != seenDriveColour_) {
            seenDriveColour_ = ship->paint_secondary;
            imgShipDrive_->getTexturable()->setColor(paletteColor(seenDriveColour_));
            touch();
        }
    }
    if (hull != nullptr) {
        // The label watches hullName_, so the name doubles as the last value seen. The tooltip
        // text is made only when the name differs, since that builds a whole item view.
        if (hull->name != hullName_) {
            hullName_ = hull->name;
            setStatusTooltip(lblShipHullName_, itemText(hull));
            touch();
        }
        if (hull->cost != seenHullPrice_) {
            seenHullPrice_ = hull->cost;
            hullPriceText_ = formatMoney(hull->cost);
            touch();
        }
        // The text shows the capacity worked out in the cargo step, which is why that step has to
        // come first.
        if (capacityChanged) {
            hullMassText_ = std::to_string(cargoCapacity) + " kt";
            touch();
        }
        // Shown unchanged, so the watched member itself serves for the comparison and no separate
        // seen value is needed.
        if (hull->num8 != hullStrength_) {
            hullStrength_ = hull->num8;
            touch();
        }
    }
    if (drive != nullptr) {
        if (drive->name != driveName_) {
            driveName_ = drive->name;
            setStatusTooltip(lblShipDriveName_, itemText(drive));
            touch();
        }
        if (drive->cost != seenDrivePrice_) {
            seenDrivePrice_ = drive->cost;
            drivePriceText_ = formatMoney(drive->cost);
            touch();
        }
        if (drive->num1 != seenDriveThrust_) {
            seenDriveThrust_ = drive->num1;
            // The label shows ten times the stored thrust, 45 as 450, so the raw number is
            // remembered separately. Multiplying in 64 bits avoids signed overflow before the
            // result is cut back to 32.
            driveThrust_ = static_cast<std::int32_t>(static_cast<std::int64_t>(drive->num1) * 10);
            touch();
        }
        if (drive->num2 != drivePower_) {
            drivePower_ = drive->num2;
            touch();
        }
    }
    // One changed coordinate is enough to rebuild the whole text; 10, 20 and 3 read as 10x20x3.
    if (ship != nullptr &&
        (ship->x != seenPositionX_ || ship->y != seenPositionY_ || ship->z != seenPositionZ_)) {
        seenPositionX_ = ship->x;
        seenPositionY_ = ship->y;
        seenPositionZ_ = ship->z;
        positionText_ = Trellum::format("%dx%dx%d", seenPositionX_, seenPositionY_, seenPositionZ_);
        touch();
    }

    // Gauges.
    if (capacityChanged || loadChanged) {
        // The maximum goes in ahead of the load, so the new load is set against the new range. The
        // load is written in both cases, as its percentage depends on the capacity too.
        if (capacityChanged) {
            prgStatusCargo_->getRanging()->setMaximum<std::int32_t>(cargoCapacity, true);
            lblStatusCargoMax_->setTextFormat("%d kt", cargoCapacity);
        }
        prgStatusCargo_->getRanging()->setValue<std::int32_t>(cargoLoad, true);
        prgStatusCargo_->setTextFormat("%d kt (%s)", cargoLoad, percentText(cargoLoad, cargoCapacity).c_str());
        // The blinking above only runs while overloaded, so this is where its colours end: a load
        // falling back within the capacity counts as changed and turns the bar grey and white
        // again.
        if (cargoLoad > cargoCapacity)
            setBarColours(prgStatusCargo_, red, yellow);
        else
            setBarColours(prgStatusCargo_, grey, white);
        touch();
    }
    if (ship != nullptr) {
        // The last two arguments say whether the unit takes a plural and whether 0 of 0 means not
        // available. Psi and cloak are the optional gauges, crew and cloak the countable ones.
        updateGauge(prgStatusPower_, lblStatusPowerMax_, ship->power, ship->max_power, seenPowerCur_,
                    seenPowerMax_, "Power", false, false);
        updateGauge(prgStatusPsi_, lblStatusPsiMax_, ship->psi, ship->max_psi, seenPsiCur_, seenPsiMax_, "Psi",
                    false, true);
        updateGauge(prgStatusCrew_, lblStatusCrewMax_, ship->crew, ship->max_crew, seenCrewCur_, seenCrewMax_,
                    "Unit", true, false);
        updateGauge(prgStatusHull_, lblStatusHullMax_, ship->hull, ship->max_hull, seenHullCur_, seenHullMax_,
                    "HP", false, false);
        updateGauge(prgStatusShield_, lblStatusShieldMax_, ship->shield, ship->max_shields, seenShieldCur_,
                    seenShieldMax_, "SP", false, false);
        updateGauge(prgStatusCloak_, lblStatusCloakMax_, ship->cloak, ship->max_cloak, seenCloakCur_,
                    seenCloakMax_, "Pattern", true, true);
    }

    // Ammunition.
    bool ammunitionChanged = false;
    // Follows one kind of ammunition and returns its damage, 0 when none is equipped. The name and
    // the description are renewed only when the id changes, with id 0 standing for none. A change
    // sets ammunitionChanged, which makes the weapon rows below recompute, so this has to run
    // before them.
    const auto ammunition = [&](ItemStructure* item, std::int32_t& id, std::string& name, std::string& description,
                                const char* none) {
        std::int32_t damage = 0;
        if (item != nullptr) {
            damage = item->num2;
            if (item->id != id) {
                id = item->id;
                name = item->name;
                description = itemText(item);
                ammunitionChanged = true;
            }
        } else if (id != 0) {
            id = 0;
            name = "?";
            description = none;
            ammunitionChanged = true;
        }
        return damage;
    };
    // The source is a pointer to the game's item pointer, so both levels are tested: the source
    // here, the item inside the lambda.
    const std::int32_t fighterDamage =
        ammunition(world.fighterItem != nullptr ? *world.fighterItem : nullptr, fighterId_, fighterName_,
                   fighterDescription_, "No fighters equipped!");
    const std::int32_t missileDamage =
        ammunition(world.missileItem != nullptr ? *world.missileItem : nullptr, missileId_, missileName_,
                   missileDescription_, "No missiles equipped!");

    // takeStatusValues may change haste_ at any point between frames; comparing it here makes the
    // next visible frame recompute delay and DPS in every occupied row.
    const bool hasteChanged = haste_ != seenHaste_;
    seenHaste_ = haste_;

    // Weapon rows.
    bool rowsChanged = false;
    for (Weapon& row : weapons_) {
        ItemStructure* weapon = world.weaponItems != nullptr ? world.weaponItems[row.index] : nullptr;
        if (weapon == nullptr) {
            // Only the step from a weapon to none clears the row. After showEmpty the id is 0, so
            // an empty row costs nothing on later frames.
            if (row.itemId != 0) {
                row.showEmpty();
                rowsChanged = true;
                touch();
            }
            continue;
        }
        // A row depends on its weapon, on the ammunition and on haste. If none of these changed,
        // its labels are still right.
        if (row.itemId == weapon->id && !ammunitionChanged && !hasteChanged)
            continue;
        rowsChanged = true;
        touch();
        if (row.itemId != weapon->id) {
            // Clears what the weapon before left behind. It also resets the id and disables the
            // slot, so both are set after this call.
            row.showEmpty();
            // Makes the branches below write the ammunition text for the new weapon. The flag is
            // shared, so the occupied rows after this one are refreshed in the same pass as well,
            // which only repeats their values.
            ammunitionChanged = true;
            row.itemId = weapon->id;
            row.slot->setEnabled(true, false);
            // Handed to the slot and still read afterwards for the name and the class row, so the
            // slot has to keep it alive.
            auto* view = new Item(weapon);
            row.slot->setLocked(false);
            row.slot->setItem(view);
            row.slot->setLocked(true);
            row.slot->refresh();
            // Replaces the message that showEmpty has put into the caption.
            row.name->setText("Name: ");
            row.name->setValue(view->getName());
            row.type->setValue(weaponClassName(weapon->num1));
            row.type->setVisible(true, false);
        }
        std::int32_t ammoDamage = 0;
        // A num1 of 4 uses the missiles and 5 the fighters. Other weapons get no ammunition damage
        // and show a dash.
        if (weapon->num1 == 4) {
            ammoDamage = missileDamage;
            if (ammunitionChanged) {
                row.ammo->setValue(missileName_);
                setStatusTooltip(row.ammo, missileDescription_);
            }
        } else if (weapon->num1 == 5) {
            ammoDamage = fighterDamage;
            if (ammunitionChanged) {
                row.ammo->setValue(fighterName_);
                setStatusTooltip(row.ammo, fighterDescription_);
            }
        } else if (ammunitionChanged) {
            row.ammo->setValue("-");
            setStatusTooltip(row.ammo, "This weapon does not require any ammo.");
        }
        row.ammo->setVisible(true, false);
        // A weapon damage of 80 with ammunition of 40 gives 120. The sum is formed in 64 bits, so
        // the addition itself cannot overflow.
        const std::int32_t total =
            static_cast<std::int32_t>(static_cast<std::int64_t>(weapon->num4) + ammoDamage);
        row.damageTotal->setValueFormat("%d", total);
        row.damageTotal->setVisible(true, false);
        // The second argument is the weapon's plain delay; haste and ammunition are already
        // settled for this frame.
        const WeaponFigures figures = weaponFigures(total, weapon->num9, haste_);
        row.delayHasted->setValue(twoDecimals(figures.delay));
        row.delayHasted->setVisible(true, false);
        row.dps = figures.dps;
        row.dpsLabel->setValue(twoDecimals(figures.dps));
        row.dpsLabel->setVisible(true, false);
    }
    if (rowsChanged) {
        // Added up afresh from all rows rather than adjusted, so no rounding error builds up and
        // emptied rows drop out with their 0.
        float sum = 0.0f;
        for (const Weapon& row : weapons_)
            sum += row.dps;
        dpsText_ = twoDecimals(sum);
        touch();
    }
}

// --- Status reply ----------------------------------------------------------------------------

void GuiWindowInfoStatus::takeStatusValues()
{
    // Static, so the receiver of a reply needs no window at hand. Without one the values are not
    // taken over.
    GuiWindowInfoStatus* window = Gui::InfoStatus;
    if (window == nullptr)
        return;
    const auto& values = statusValues();
    // Pairs each name of the reply with the member that holds its value. A new integer stat needs
    // an entry here and a row in buildStats that watches the member.
    const std::pair<const char*, std::int32_t GuiWindowInfoStatus::*> integers[] = {
        {"Offense", &GuiWindowInfoStatus::offense_},
        {"Defense", &GuiWindowInfoStatus::defense_},
        {"Sensors", &GuiWindowInfoStatus::sensors_},
        {"Recharge", &GuiWindowInfoStatus::recharge_},
        {"Resilience", &GuiWindowInfoStatus::resilience_},
        {"Haste", &GuiWindowInfoStatus::haste_},
        {"Amplification", &GuiWindowInfoStatus::amplification_},
        {"Crew Damage", &GuiWindowInfoStatus::crewDamage_},
        {"+Hull Regen", &GuiWindowInfoStatus::hullRegen_},
        {"+Crew Regen", &GuiWindowInfoStatus::crewRegen_},
        {"+Psi Regen", &GuiWindowInfoStatus::psiRegen_},
        {"Regen Percentile", &GuiWindowInfoStatus::regenPercentile_},
        {"Regen Speed", &GuiWindowInfoStatus::regenSpeed_},
        {"Cast Speed", &GuiWindowInfoStatus::castSpeed_},
    };
    for (const auto& [key, member] : integers) {
        // A name the reply left out keeps its value.
        const auto found = values.find(key);
        if (found == values.end())
            continue;
        // A text that is no int (a number past its range, a lone "-") reads
        // as 0.
        try {
            // The labels watch these members, so storing the number is all it takes to show it.
            window->*member = Trellum::convert<int>(found->second);
        } catch (const std::exception&) {
            window->*member = 0;
        }
    }
    const auto found = values.find("Damage Mitigation");
    if (found == values.end())
        return;
    // A text that is no finite number keeps the value.
    try {
        // Read through a temporary, so a failed conversion or a non-finite number leaves the
        // member untouched.
        const float value = Trellum::convert<float>(found->second);
        if (std::isfinite(value))
            window->damageMitigation_ = value;
    } catch (const std::exception&) {
    }
}

// --- Buttons ---------------------------------------------------------------------------------

void GuiWindowInfoStatus::onRefreshClick(GuiWidgetButton* button, GuiEvent& event)
{
    // An event already handled elsewhere is not acted on a second time; the other button callbacks
    // begin with the same test.
    if (button == nullptr || event.isHandled())
        return;
    ChatFactory::execute("/status");
}

void GuiWindowInfoStatus::onSettingsClick(GuiWidgetButton* button, GuiEvent& event)
{
    if (button == nullptr || event.isHandled())
        return;
    GuiWidget* owner = button->getWindow();
    // The type is compared first and the cast checked as well, so a button placed in another
    // window does nothing.
    if (owner == nullptr || owner->getType() != GuiType::WindowInfoStatus)
        return;
    auto* window = dynamic_cast<GuiWindowInfoStatus*>(owner);
    if (window == nullptr)
        return;
    // The window leaves the screen before the question appears. It is queued for destruction and
    // not deleted on the spot, since this callback still uses the button inside it.
    window->hide();
    if (window->getDestroyOnClose())
        Gui::destroyQueueAdd(window);
    button->setFocus(false);
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage(
        "Changing your character portrait requires a reconnect.\nDo you want to proceed?", "Info",
        GuiWindowDialog::Type::Info, GuiWindowDialog::Buttons::YesNo, window, 0.0f);
    if (dialog == nullptr)
        return;
    // Button A is the Yes of this dialog and button B the No. Without a dialog there is nothing to
    // attach to, and the portrait stays as it is.
    dialog->setOnButtonA(&GuiWindowInfoStatus::onPortraitConfirm);
    dialog->setOnButtonB(&GuiWindowInfoStatus::onPortraitDecline);
}

void GuiWindowInfoStatus::onPortraitConfirm(GuiWidgetButton* button, GuiEvent& event)
{
    if (button == nullptr || event.isHandled())
        return;
    ChatFactory::execute("/clearportrait");
    if (Gui::Dialog != nullptr)
        Gui::Dialog->hide();
    // Only a request is left here; this callback does not reconnect by itself. It is set after the
    // command has been issued and the dialog hidden.
    reconnectRequested = true;
}

void GuiWindowInfoStatus::onPortraitDecline(GuiWidgetButton* button, GuiEvent& event)
{
    if (button == nullptr || event.isHandled())
        return;
    // Declining sends the same command as Refresh and leaves reconnectRequested alone.
    ChatFactory::execute("/status");
}

} // namespace CVAClient
