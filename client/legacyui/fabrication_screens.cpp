/*
 * Builds the twelve fabrication windows and fills them with titles, item slots, buttons, labels
 * and panels. build_fabrication_screens runs the builders in turn; each makes a centred window and
 * ties its buttons and slots to callbacks. Screens of like layout share a builder that takes their
 * differences as a struct or as arguments. The registered names are the link to the navigation
 * code, which finds windows, panels and texts by them, while the value given to a button tells its
 * callback which one was pressed.
 */
#include "client/legacyui/fabrication.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/hud_builders.h"
#include "client/legacyui/hud_slot_callbacks.h"

namespace {

using namespace HudBuild;
using CVClient::GuiWindow;

// Every fabrication button but Close, Back, Cancel and the confirmations.
constexpr int buttonWidth = 60;
constexpr int buttonHeight = 15;

// A work screen's panel of the fabrication class, registered.
void panel(GuiWindow& window, int x, int y, const char* registeredName)
{
    auto* itemPanel = new CVClient::GuiWindowFabricate(x, y, &window);
    window.addChild(itemPanel);
    // clearPanel looks the panel up by this name, so renaming it here means renaming it in the
    // navigation callbacks too; a mismatch shows no error, the panel just keeps its old contents.
    name(itemPanel, registeredName);
}

// One choice of a menu window: its button on the left and what it does in a
// long text beside it.
struct Choice {
    // Button and text have separate heights so that a text can start above its button: Upgrade has
    // its button at 40 and its text at 25, while Insert has both at 80.
    int buttonY;
    const char* caption;
    // Handed to the callback on a click. Its meaning depends on the window, as each menu has a
    // callback with its own numbering.
    int value;
    int textY;
    const char* text;
};

void choices(GuiWindow& window, ClickCallback onClick, std::initializer_list<Choice> rows)
{
    for (const Choice& row : rows) {
        // The columns are fixed for all menus: a button starts at 15 and is 60 wide, so it ends at
        // 75 and leaves 35 free before the text at 110. A wider button eats into that space.
        sizedButton(window, 15, row.buttonY, buttonWidth, buttonHeight, row.caption, onClick, row.value);
        longText(window, 110, row.textY, 180, row.text);
    }
}

void fabricateMenu(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    GuiWindow& w = *centredWindow("fabricate", 300, 445, manager, root);
    text(w, 125, 5, "Fabricate", white);
    // The values are not in screen order because they are also the service numbers sent to the
    // server: Upgrade stands first but carries 3. Changing one changes both the window that opens
    // and the message.
    choices(w, fabricate_menu_clicked,
            {{40, "Upgrade", 3, 25,
              "Increase an item's damage by 10% and an increase to offense/defense by using 2 of the same item and "
              "a suitable Upgrade kit."},
             {120, "Salvage", 2, 95,
              "Salvage the attributes from an item using the correct salvage kit, breaking it down into parts that "
              "can be re-forged into any combination."},
             {200, "Conduit", 4, 180,
              "Forge attribute parts into a corrosponding mold with a suitable conduit, resulting in a newly "
              "created, and equipable item."},
             {265, "Combine", 1, 255, "Combine several items from pre-defined recipes found accross the galaxy."},
             {320, "Enchant", 5, 305,
              "Imbune an item with extra power, increasing its attributes, by enchanting it with a stone."},
             {368, "Bioex", 6, 360,
              "Insert a Bio-Ex, create a Bio-Sock for the use of a Bio-Ex, or gamble 2 Bio-Ex's by combining"}});
    // Close shares the callback of the choices. Its 9 is the value the callback compares with
    // menuClose, so the two must change together.
    textButton(w, 125, 425, "Close", fabricate_menu_clicked, 9, "Closes fabrication window.");
}

void bioexSelect(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    GuiWindow& w = *centredWindow("bioex_select", 300, 200, manager, root);
    text(w, 90, 5, "Select Bioex Action", white);
    // These values are not service numbers; they only select a case in bioex_select_clicked, where
    // 3 is Back.
    choices(w, bioex_select_clicked,
            {{40, "Graft", 0, 27, "Use a Bio-Graft to create a Bio-Sock on an item so a Bio-Ex can be inserted."},
             {80, "Insert", 1, 80, "Inserts a Bio-Ex into a Bio-Sock on an item."},
             {140, "Gamble", 2, 130,
              "Combine 2 Bio-Ex to gamble on the outcome.  Stones can be used to manipulate the attributes."}});
    textButton(w, 125, 180, "Back", bioex_select_clicked, 3, "Go back to fabrication window.");
}

// The graft and the insert screen differ only in these.
struct BioexScreen {
    const char* window;
    int titleX;
    const char* title;
    // Goes to slots together with release, so both must belong to the same screen:
    // SLOTS_BIOEX_GRAFT is paired with graft_slot_released.
    int kind;
    SlotCallback release;
    const char* slotName;
    const char* secondLabel;
    // The lower value of the screen's button pair; the confirm button gets this plus one. It must
    // be even, since bioex_panel_clicked tells cancel from confirm by parity: graft has 0 and 1,
    // insert 2 and 3.
    int cancel;
    const char* cancelTooltip;
    const char* confirm;
    const char* confirmTooltip;
    const char* chance;
    const char* longTextName;
    const char* panelName;
};

void bioexScreen(const BioexScreen& s, CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    GuiWindow& w = *centredWindow(s.window, 360, 230, manager, root);
    text(w, s.titleX, 6, s.title, white);
    // One column of two slots with a gap of 30. The labels below are placed by hand, at 30 and 92,
    // and do not follow when the slot position or the gap changes.
    slots(w, 50, 50, 1, 2, s.kind, 30, combine_slot_pressed, s.release, s.slotName);
    text(w, 53, 30, "Item", green);
    text(w, 41, 92, s.secondLabel, green);
    textButton(w, 146, 210, "Cancel", bioex_panel_clicked, s.cancel, s.cancelTooltip);
    textButton(w, 43, 155, s.confirm, bioex_panel_clicked, s.cancel + 1, s.confirmTooltip);
    // This text and the long one below start empty and carry names, by which they can be found
    // once there is something to show.
    text(w, 137, 195, "", green, s.chance);
    longText(w, 132, 55, 180, "", s.longTextName);
    panel(w, 150, 5, s.panelName);
}

void bioexGamble(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    // The gamble has a builder of its own because its window is larger, its slots form a grid of
    // two by two, and it carries a third label.
    GuiWindow& w = *centredWindow("bioex_combine_window", 450, 292, manager, root);
    text(w, 120, 6, "Gamble Bio-Ex", white);
    slots(w, 15, 50, 2, 2, CVClient::SLOTS_BIOEX_COMBINE, 20, combine_slot_pressed, gamble_slot_released,
          "bioex_combine_slot");
    text(w, 40, 32, "Bio-Ex", green);
    text(w, 40, 88, "Stone", windowYellow);
    text(w, 15, 140, "Bio-Relic", windowYellow);
    // 4 and 5 continue the numbering of the graft and insert screens: 4 / 2 is 2, the index of
    // "bioex_combine_window" in bioex_panel_clicked.
    textButton(w, 146, 272, "Cancel", bioex_panel_clicked, 4,
               "Cancels the gamble attempt and returns to fabrication window.");
    textButton(w, 25, 195, "Gamble", bioex_panel_clicked, 5, "Confirms the attempt to gamble the 2 Bio-Ex.");
    text(w, 137, 195, "", green, "bioex_combine_chance");
    longText(w, 132, 40, 280, "", "bioex_combine_txt");
    panel(w, 150, 55, "bioex_combine_panel");
}

void conduitSelect(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    GuiWindow& w = *centredWindow("conduit_select", 300, 230, manager, root);
    text(w, 90, 5, "Select conduit type", white);
    // Both choices belong to service 4, which the menu has already announced, so the callback only
    // switches windows. The values 0 and 1 are its case numbers.
    choices(w, conduit_select_clicked,
            {{40, "Weapon", 0, 25,
              "Specifically for weapons, a mold, conduit and a weapon core is needed, optionally a class attribute "
              "is allowed."},
             {120, "System", 1, 95,
              "Use this to forge plates, computers, shields, sensors or Electronic warefare modules, with a "
              "maximum of 4 attributes, a conduit and suitible mold."}});
    textButton(w, 125, 210, "Back", conduit_select_clicked, 2, "Go back to fabrication window.");
}

struct Label {
    const char* caption;
    int x;
    int y;
    // Chooses windowYellow over green. On the weapon screen the class attribute, which the menu
    // text calls optional, is yellow, while mold, conduit and weapon core are green.
    bool yellow;
};

void labels(GuiWindow& w, std::initializer_list<Label> rows)
{
    for (const Label& row : rows)
        text(w, row.x, row.y, row.caption, row.yellow ? windowYellow : green);
}

// The weapon and the system conduit screen differ only in these.
struct ConduitScreen {
    const char* window;
    const char* title;
    // Passed to slots with a column count of 1. The seven of the system screen match its four
    // attributes, mold, conduit and stone; the five of the weapon screen match its five labels.
    int rows;
    int kind;
    SlotCallback release;
    const char* slotName;
    // The list does not own its labels; they live only as long as the call expression that builds
    // the struct. conduitScreen reads them within that call, but a copy kept for later would refer
    // to labels that are gone.
    std::initializer_list<Label> labels;
    ClickCallback onClick;
    const char* panelName;
    int textX;
    const char* textName;
};

void conduitScreen(const ConduitScreen& s, CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    GuiWindow& w = *centredWindow(s.window, 350, 340, manager, root);
    text(w, 130, 6, s.title, white);
    slots(w, 40, 40, 1, s.rows, s.kind, 20, combine_slot_pressed, s.release, s.slotName);
    labels(w, s.labels);
    // Each conduit screen has its own callback, so both can use 0 for cancel and 1 for confirm,
    // unlike the Bio-Ex screens, which share one callback and need distinct values.
    textButton(w, 146, 320, "Cancel", s.onClick, 0, "Cancels the forge attempt and returns to conduit type window.");
    textButton(w, 30, 290, "Forge", s.onClick, 1, "Confirms the attempt to forge these items.");
    panel(w, 150, 5, s.panelName);
    longText(w, s.textX, 55, 180, "", s.textName);
}

void conduitScreens(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    // The labels are 52 apart (25, 77, 129, 181, 233), one for each of the five slots, which
    // conduitScreen spaces with a gap of 20. Adding a slot needs a label at the next step and a
    // new row count.
    conduitScreen({"weap_cond", "Forge weapon", 5, CVClient::SLOTS_WEAP_COND, weapon_conduit_slot_released,
                   "weap_cond_slot",
                   {{"Mold", 43, 25, false},
                    {"Conduit", 32, 77, false},
                    {"Weapon core", 15, 129, false},
                    {"Class attribute", 10, 181, true},
                    {"Quantum stone", 10, 233, true}},
                   weapon_conduit_clicked, "weap_cond_panel", 132, "weap_cond_text"},
                  manager, root);
    // The first label covers the four attribute slots, so the next one, "Mold", comes only at 129.
    conduitScreen({"sys_cond", "Forge system", 7, CVClient::SLOTS_SYS_COND, system_conduit_slot_released,
                   "sys_cond_slot",
                   {{"Attributes", 54, 25, false},
                    {"Mold", 70, 129, false},
                    {"Conduit", 61, 181, false},
                    {"Quanumn stone", 40, 233, true}},
                   system_conduit_clicked, "sys_cond_panel", 150, "sys_cond_text"},
                  manager, root);
}

// The first four rows of the combine, upgrade and enchant screens.
GuiWindow& workScreen(const char* window, int w, int h, const char* title, int slotX, int slotY, int columns,
                      int rows, int kind, int gap, SlotCallback release, const char* slotName,
                      CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    // Builds only the part the three screens have in common and returns the window, to which the
    // caller adds buttons, labels and panel. The navigation code has a workScreen too, but it is a
    // different function; both are local to their files.
    GuiWindow& screen = *centredWindow(window, w, h, manager, root);
    text(screen, 150, 6, title, white);
    slots(screen, slotX, slotY, columns, rows, kind, gap, combine_slot_pressed, release, slotName);
    return screen;
}

void combineScreens(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    // A grid of three by three. The slots have no labels between them, so a gap of 3 is enough
    // where the other screens use 20 or 30.
    GuiWindow& combine = workScreen("combine", 350, 230, "Combine", 15, 30, 3, 3, CVClient::SLOTS_COMBINE,
                                    3, combine_slot_released, "combine_slot", manager, root);
    textButton(combine, 146, 210, "Cancel", combine_clicked, 0,
               "Cancels the Combination attempt and returns to fabrication window.");
    textButton(combine, 30, 145, "Combine", combine_clicked, 1, "Confirms the attempt to combine these items.");
    panel(combine, 150, 5, "combine_panel");
    longText(combine, 132, 55, 180, "", "combine_text");

    // Two by two slots with three labels: "Items" stands over the upper row, and the lower row has
    // one label for each slot, at different heights.
    GuiWindow& upgrade = workScreen("upgrade", 350, 240, "Upgrade", 15, 50, 2, 2, CVClient::SLOTS_UPGRADE,
                                    20, upgrade_slot_released, "upgrade_slot", manager, root);
    textButton(upgrade, 146, 220, "Cancel", upgrade_clicked, 0,
               "Cancels the upgrade attempt and returns to fabrication window.");
    textButton(upgrade, 20, 195, "Upgrade", upgrade_clicked, 1, "Confirms the attempt to upgrade these items.");
    labels(upgrade, {{"Items", 40, 30, false}, {"Upgrade Kit", 25, 88, false}, {"Quantumn stone", 10, 140, true}});
    panel(upgrade, 150, 5, "upgrade_panel");
    longText(upgrade, 132, 55, 180, "", "upgrade_text");

    GuiWindow& enchant = workScreen("enchant", 360, 230, "Enchant", 50, 50, 1, 2, CVClient::SLOTS_ENCHANT,
                                    30, enchant_slot_released, "enchant_slot", manager, root);
    labels(enchant, {{"Item", 53, 30, false}, {"Enchantment stone", 10, 92, false}});
    textButton(enchant, 146, 210, "Cancel", enchant_clicked, 0,
               "Cancels the enchant attempt and returns to fabrication window.");
    textButton(enchant, 30, 155, "Enchant", enchant_clicked, 1, "Confirms the attempt to enchant this item.");
    // fabricate_menu_clicked empties this text whenever it opens the window, so a chance from an
    // earlier attempt does not linger.
    text(enchant, 137, 195, "", green, "enchant_chance");
    longText(enchant, 132, 55, 180, "", "enchant_text");
    // This screen uses a panel class of its own instead of the panel helper, which is why
    // clearPanel tries a second cast.
    auto* enchantPanel = new CVClient::GuiWindowEnchant(&enchant);
    name(enchantPanel, "enchant_panel");
    enchant.addChild(enchantPanel);
}

void salvageScreen(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    GuiWindow& w = *centredWindow("salvage", 470, 400, manager, root);
    text(w, 210, 6, "Salvage", white);
    slots(w, 40, 50, 1, 4, CVClient::SLOTS_SALVAGE, 30, combine_slot_pressed, salvage_slot_released, "salvage_slot");
    // Five labels serve four slots: the last caption is split into two texts, ten apart at 212 and
    // 222, so they have to be moved together.
    labels(w, {{"Item", 43, 30, false},
               {"Salvage Kit", 25, 92, false},
               {"Quantumn stone", 10, 154, true},
               {"Salvagers", 27, 212, true},
               {"Redemtion", 27, 222, true}});
    textButton(w, 200, 380, "Cancel", salvage_clicked, 0,
               "Cancels the salvage attempt and returns to fabrication window.");
    textButton(w, 22, 300, "Salvage", salvage_clicked, 1, "Confirms the attempt to salvage this item.");
    // Despite their names these four are panels, not item slots. They form a grid with x at 150 or
    // 300 and y at 5 or 180, and the menu's Salvage choice clears all four by name, so a fifth
    // would have to be added to its list.
    panel(w, 150, 5, "salvage_slot_1");
    panel(w, 300, 5, "salvage_slot_2");
    panel(w, 150, 180, "salvage_slot_3");
    panel(w, 300, 180, "salvage_slot_4");
    text(w, 22, 280, "", green, "salvage_chance");
    longText(w, 132, 55, 180, "", "salvage_text");
}

} // namespace

void build_fabrication_screens(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root)
{
    // No builder refers to another's window; the callbacks find them by name on a click. The links
    // between screens therefore do not depend on the order of these calls.
    fabricateMenu(manager, root);
    bioexSelect(manager, root);
    // The braces fill the struct by position. Most members are strings, so two swapped ones, such
    // as the slot name and the panel name, still compile and only show up as failed lookups or
    // wrong captions.
    bioexScreen({"bioex_graft_window", 150, "Graft Bio-Sock", CVClient::SLOTS_BIOEX_GRAFT, graft_slot_released,
                 "bioex_graft_slot", "Bio-Graft", 0,
                 "Cancels the grafting attempt and returns to fabrication window.", "Graft",
                 "Confirms the attempt to graft this item.", "bioex_graft_chance", "bioex_graft_txt",
                 "bioex_graft_panel"},
                manager, root);
    bioexScreen({"bioex_insert_window", 95, "Insert Bio-Ex into Bio-Sock", CVClient::SLOTS_BIOEX_INSERT,
                 insert_slot_released, "bioex_insert_slot", "Bio-Ex", 2,
                 "Cancels the insertion attempt and returns to fabrication window.", "Insert",
                 "Confirms the attempt to insert the Bio-Ex into the Bio-Sock.", "bioex_insert_chance",
                 "bioex_insert_txt", "bioex_insert_panel"},
                manager, root);
    bioexGamble(manager, root);
    conduitSelect(manager, root);
    conduitScreens(manager, root);
    combineScreens(manager, root);
    salvageScreen(manager, root);
}
