#pragma once
// The fabrication screens: the menu "fabricate", the two selection windows
// "bioex_select" and "conduit_select", and the nine work screens (graft,
// insert, gamble, weapon and system conduit, combine, upgrade, enchant,
// salvage), with the callbacks that move between them and tell the server
// what to do: "#F<n>" announces a service (1 combine, 2 salvage, 3 upgrade,
// 4 conduit, 5 enchant, 6 Bio-Ex, 8 gamble), "#COMBINE" confirms,
// "#CLOSECOMBINE" abandons.
//
// Windows and panels are looked up by name when a callback runs; one that is
// missing skips only its own step.
//
// Main thread only.

namespace CVClient {
class GuiWidgetContainer;
class GuiWindowManager;
} // namespace CVClient

// Builds the twelve windows in the manager and the root, each registered
// under its name right after construction, then their widgets.
void build_fabrication_screens(CVClient::GuiWindowManager* manager, CVClient::GuiWidgetContainer* root);

// The menu's buttons (Upgrade 3, Salvage 2, Conduit 4, Combine 1, Enchant 5,
// Bioex 6, Close 9) and the fabricate chat command (8 the gamble).
void fabricate_menu_clicked(int value);
// "bioex_select": Graft 0, Insert 1, Gamble 2, Back 3.
void bioex_select_clicked(int value);
// "conduit_select": Weapon 0, System 1, Back 2.
void conduit_select_clicked(int value);
// The Bio-Ex screens: graft Cancel 0 and Graft 1, insert Cancel 2 and Insert
// 3, gamble Cancel 4 and Gamble 5.
void bioex_panel_clicked(int value);
// The work screens: 0 Cancel, any other value confirms.
void weapon_conduit_clicked(int value);
void system_conduit_clicked(int value);
void combine_clicked(int value);
void upgrade_clicked(int value);
void enchant_clicked(int value);
void salvage_clicked(int value);
