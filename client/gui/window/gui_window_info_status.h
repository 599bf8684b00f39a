#pragma once
// The player status window ("infoStatus"): the character (portrait, name,
// race, class, tier, level, item level, wealth, attributes, experience), the
// ship (hull and drive pictures and data, position), the four weapon mounts
// with their damage figures, seven gauges with a blinking overload warning
// and the stat values that only the server's reply to "/status" carries.
//
// While shown it refreshes itself every frame (updateStatus from prepare),
// touching a widget only when the value it shows changed since the last
// frame. Many labels follow their variable through a watch; the rest is set
// here. Main thread only.

#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ItemStructure;
struct Ship;

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetGroupBox;
class GuiWidgetImage;
class GuiWidgetLabel;
class GuiWidgetPanel;
class GuiWidgetProgressBar;
class GuiWidgetItemSlot;
class Item;

// Where the window reads the world: by default the game state's own values
// (statusWorldDefaults), and in tests values of their own. Labels bind to
// these addresses when the window is built.
struct StatusWorld {
    std::string* characterName = nullptr;
    std::string* characterRace = nullptr;
    std::string* characterClass = nullptr;
    std::int32_t* characterTier = nullptr;
    std::int32_t* characterLevel = nullptr;
    std::string* characterItemLevel = nullptr;
    std::string* characterBank = nullptr;
    std::int32_t* characterStrength = nullptr;
    std::int32_t* characterIntelligence = nullptr;
    std::int32_t* characterDexterity = nullptr;
    std::int32_t* characterPortrait = nullptr;
    // Progress to the next level in 1/1024 steps.
    std::int32_t* experienceProgress = nullptr;
    // The player's ship: items, colours, position, gauges, armor and speed.
    Ship* ship = nullptr;
    std::int32_t* cargoLoad = nullptr;
    std::int32_t* cargoCapacity = nullptr;
    std::int32_t* pvpPoints = nullptr;
    ItemStructure** fighterItem = nullptr;
    ItemStructure** missileItem = nullptr;
    // Four mounts, null for an empty one.
    ItemStructure** weaponItems = nullptr;
    // 1 .. 8, the shared blink phase.
    std::int32_t* animationPhase = nullptr;
};

// The game state's values.
StatusWorld statusWorldDefaults();
// What the window reads now; tests repoint members before the build.
StatusWorld& statusWorld();

class GuiWindowInfoStatus : public GuiWindow {
public:
    // One weapon mount's row.
    struct Weapon {
        explicit Weapon(const std::int32_t& index);
        virtual ~Weapon();
        // A copy names the same widgets; the window owns them, so neither
        // copy nor original frees any.
        Weapon(const Weapon&);
        Weapon& operator=(const Weapon&);
        Weapon(Weapon&&) noexcept;
        Weapon& operator=(Weapon&&) noexcept;

        // Hides the figures, names the empty slot ("No weapon in slot #2!")
        // and empties the slot.
        void showEmpty();

        GuiWidgetLabel* ammo = nullptr;
        GuiWidgetLabel* damageTotal = nullptr;
        GuiWidgetLabel* delayHasted = nullptr;
        GuiWidgetLabel* dpsLabel = nullptr;
        float dps = 0.0f;
        std::int32_t index = 0;
        GuiWidgetLabel* name = nullptr;
        // -1 never filled, 0 empty, else the shown item's id.
        std::int32_t itemId = -1;
        // Locked: the player reads the weapon there but cannot drag it.
        GuiWidgetItemSlot* slot = nullptr;
        GuiWidgetLabel* type = nullptr;
    };

    explicit GuiWindowInfoStatus(const std::string& name);
    ~GuiWindowInfoStatus() override;

    void build() override;
    // While enabled and visible through its chain: the base prepare, then
    // updateStatus.
    void prepare(const float& elapsed) override;

    // The per-frame refresh from the world values.
    void updateStatus();

    // Copies the fifteen stat values of the status reply (statusValues) into
    // the root's status window. A name that is missing, or whose text does
    // not convert, keeps its previous value and logs a warning.
    static void takeStatusValues();

    // The button callbacks.
    static void onRefreshClick(GuiWidgetButton* button, GuiEvent& event);
    static void onSettingsClick(GuiWidgetButton* button, GuiEvent& event);
    static void onPortraitConfirm(GuiWidgetButton* button, GuiEvent& event);
    static void onPortraitDecline(GuiWidgetButton* button, GuiEvent& event);

    const std::vector<Weapon>& getWeapons() const { return weapons_; }
    std::int32_t getHaste() const { return haste_; }
    float getDamageMitigation() const { return damageMitigation_; }
    // Counts the widget setter calls updateStatus made (a seam for tests
    // that check the unchanged-value guard).
    std::uint64_t getWidgetUpdates() const { return widgetUpdates_; }
    // The portrait frame last selected; -1 before the first frame.
    std::int32_t getPortraitFrame() const { return seenPortraitFrame_; }

private:
    void dropWidgetPointers();
    void buildCharacter(GuiWidgetGroupBox* group);
    void buildShip(GuiWidgetGroupBox* group);
    void buildWeapons(GuiWidgetGroupBox* group);
    void buildGauges(GuiWidgetGroupBox* group);
    void buildStats(GuiWidgetGroupBox* group);
    // A value label of the recipe: value colour, caption, widths, place,
    // tooltip, "???" (or the initial text).
    GuiWidgetLabel* valueLabel(const std::string& name, GuiWidget* parent, const std::string& caption,
                               const std::int32_t& captionWidth, const std::int32_t& valueWidth,
                               const std::int32_t& x, const std::int32_t& y, const std::string& tooltip,
                               const std::string& initial = "???");
    void valueColour(GuiWidgetLabel* label);
    void setBarColours(GuiWidgetProgressBar* bar, const sf::Color& fill, const sf::Color& text);
    void updateGauge(GuiWidgetProgressBar* bar, GuiWidgetLabel* maxLabel, const std::int32_t& current,
                     const std::int32_t& maximum, std::int32_t& seenCurrent, std::int32_t& seenMaximum,
                     const char* unit, const bool& countable, const bool& optional);
    void touch() { ++widgetUpdates_; }

    // 1-20: the widgets the refresh sets directly.
    GuiWidgetImage* imgCharacterPortrait_ = nullptr;
    GuiWidgetImage* imgShipDrive_ = nullptr;
    GuiWidgetImage* imgShipHull_ = nullptr;
    GuiWidgetLabel* lblShipDriveName_ = nullptr;
    GuiWidgetLabel* lblShipHullName_ = nullptr;
    GuiWidgetLabel* lblStatusCargoMax_ = nullptr;
    GuiWidgetLabel* lblStatusCloakMax_ = nullptr;
    GuiWidgetLabel* lblStatusCrewMax_ = nullptr;
    GuiWidgetLabel* lblStatusHullMax_ = nullptr;
    GuiWidgetLabel* lblStatusPowerMax_ = nullptr;
    GuiWidgetLabel* lblStatusPsiMax_ = nullptr;
    GuiWidgetLabel* lblStatusShieldMax_ = nullptr;
    GuiWidgetProgressBar* prgCharacterExperience_ = nullptr;
    GuiWidgetProgressBar* prgStatusCargo_ = nullptr;
    GuiWidgetProgressBar* prgStatusCloak_ = nullptr;
    GuiWidgetProgressBar* prgStatusCrew_ = nullptr;
    GuiWidgetProgressBar* prgStatusHull_ = nullptr;
    GuiWidgetProgressBar* prgStatusPower_ = nullptr;
    GuiWidgetProgressBar* prgStatusPsi_ = nullptr;
    GuiWidgetProgressBar* prgStatusShield_ = nullptr;

    // The ammunition last shown.
    std::int32_t fighterId_ = -1;
    std::string fighterName_;
    std::string fighterDescription_;
    std::int32_t missileId_ = -1;
    std::string missileName_;
    std::string missileDescription_;

    // Last-seen world values; -1 until first shown.
    std::int32_t seenCargoLoad_ = -1;
    std::int32_t seenCargoCapacity_ = -1;
    std::int32_t seenCloakCur_ = -1;
    std::int32_t seenCloakMax_ = -1;
    std::int32_t seenCrewCur_ = -1;
    std::int32_t seenCrewMax_ = -1;
    std::int32_t seenDriveColour_ = -1;
    std::int32_t seenDriveFrame_ = -1;
    std::int32_t seenDrivePrice_ = -1;
    std::int32_t seenDriveThrust_ = -1;
    std::int32_t seenExperience_ = -1;
    std::int32_t seenPortraitFrame_ = -1;
    std::int32_t seenHaste_ = -1;
    std::int32_t seenHullColour_ = -1;
    std::int32_t seenHullCur_ = -1;
    std::int32_t seenHullFrame_ = -1;
    std::int32_t seenHullMax_ = -1;
    std::int32_t seenHullPrice_ = -1;
    std::int32_t seenPositionX_ = -1;
    std::int32_t seenPositionY_ = -1;
    std::int32_t seenPositionZ_ = -1;
    std::int32_t seenPowerCur_ = -1;
    std::int32_t seenPowerMax_ = -1;
    std::int32_t seenPsiCur_ = -1;
    std::int32_t seenPsiMax_ = -1;
    std::int32_t seenShieldCur_ = -1;
    std::int32_t seenShieldMax_ = -1;

    std::vector<Weapon> weapons_;

    // Texts and values the watched labels show.
    std::string classText_;
    std::string hullMassText_;
    std::string hullName_;
    std::string hullPriceText_;
    std::int32_t hullStrength_ = -1;
    std::string driveName_;
    std::int32_t drivePower_ = -1;
    std::string drivePriceText_;
    std::int32_t driveThrust_ = -1;
    std::string positionText_;

    // Stat values of the status reply.
    std::int32_t amplification_ = -1;
    std::int32_t castSpeed_ = -1;
    std::int32_t crewDamage_ = -1;
    std::int32_t crewRegen_ = -1;
    float damageMitigation_ = 0.0f;
    std::int32_t defense_ = -1;
    std::string dpsText_;
    std::int32_t haste_ = -1;
    std::int32_t hullRegen_ = -1;
    std::int32_t offense_ = -1;
    std::int32_t psiRegen_ = -1;
    std::int32_t recharge_ = -1;
    std::int32_t regenPercentile_ = -1;
    std::int32_t regenSpeed_ = -1;
    std::int32_t resilience_ = -1;
    std::int32_t sensors_ = -1;

    sf::Color normalColour_;
    sf::Color hoverColour_;
    std::uint64_t widgetUpdates_ = 0;
};

} // namespace CVAClient
