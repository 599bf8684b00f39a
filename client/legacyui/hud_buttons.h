#pragma once
// The callbacks of the HUD's own buttons and of the portrait: they page the
// bottom panel, scroll the long-text windows and the HUD lists, close the
// Captain's Log and the changelog, work the radar and the scan panel, and
// open windows of the newer interface or run chat commands. Each looks up
// what it acts on by its registered name when it runs, so a missing widget
// only skips that step; every callback takes the value of its button.
//
// Main thread only.

// "Ship", "Info", "Actions": page 0, 1 or 2 of "lpage_controller", when it
// holds that page.
void ship_page_clicked(int value);
void info_page_clicked(int value);
void actions_page_clicked(int value);
// "Options" (value 1): shows or hides the newer options window.
void options_button_clicked(int value);
// "Quit": the newer quit window, modally, when it exists.
void quit_button_clicked(int value);
// "Train": opens "train", centred on the screen when its centre flag is set.
void train_button_clicked(int value);
// "Close" of "captain"; of "changelog", which then shows the newer launcher
// window again while the launcher stage runs.
void captain_close_clicked(int value);
void changelog_close_clicked(int value);
// Scroll buttons (1 up, -1 down) of the long-text windows and the lists:
// four lines or pixels a click, within the text or the list.
void captain_scroll_clicked(int value);
void changelog_scroll_clicked(int value);
void skills_scroll_clicked(int value);
void actions_scroll_clicked(int value);
// "List": the psion list ("/PSI").
void psi_list_clicked(int value);
// "Settings": the newer action bar settings window for its current bar.
void action_settings_clicked(int value);
// The portrait (value 0): "/STATUS".
void portrait_clicked(int value);
// "radar_buttons": 0 zoom in, 1 scan beacon, 2 zoom out.
void radar_button_clicked(int value);
// "ship_talk": the quest keyword "CLICK".
void ship_talk_clicked(int value);
// "buy_sell" ("Interact"): the planet options of the selected planet.
void buy_sell_clicked(int value);

