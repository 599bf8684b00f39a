#pragma once
// The default key of each of the client's 54 keyboard actions, in action id
// order: the action's name and its key's name ("" for none), in the
// spelling of the key bindings. A header without dependencies, so that tools
// (the demo data's quick reference) name the same keys the client binds.

#include <array>

namespace CVAClient::Configurator {

struct DefaultKey {
    const char* action;
    const char* key;
};

inline constexpr std::array<DefaultKey, 54> defaultKeys = {{
    {"Forward", "W"},
    {"ForwardAlternate", "Up"},
    {"Backward", "S"},
    {"BackwardAlternate", "Down"},
    {"Left", "A"},
    {"LeftAlternate", "Left"},
    {"Right", "D"},
    {"RightAlternate", "Right"},
    {"Target", ""},
    {"Strafe", ""},
    {"Action_1", "1"},
    {"Action_2", "2"},
    {"Action_3", "3"},
    {"Action_4", "4"},
    {"Action_5", "5"},
    {"Action_6", "6"},
    {"Action_7", "7"},
    {"Action_8", "8"},
    {"Action_9", "9"},
    {"Action_10", "0"},
    {"Action_11", "Numpad1"},
    {"Action_12", "Numpad2"},
    {"Action_13", "Numpad3"},
    {"Action_14", "Numpad4"},
    {"Action_15", "Numpad5"},
    {"Action_16", "Numpad6"},
    {"Action_17", "Numpad7"},
    {"Action_18", "Numpad8"},
    {"Action_19", "Numpad9"},
    {"Action_20", "Numpad0"},
    {"Open_chat", "Return"},
    {"Change_chat_height", "Insert"},
    {"Toggle_panel", "Tab"},
    {"SelectMe", "F1"},
    {"Select_group_member_1", "F2"},
    {"Select_group_member_2", "F3"},
    {"Select_group_member_3", "F4"},
    {"Select_group_member_4", "F5"},
    {"Select_group_member_5", "F6"},
    {"Select_group_member_6", "F7"},
    {"Select_group_member_7", "F8"},
    {"Select_group_member_8", "F9"},
    {"Select_group_member_9", "F10"},
    {"Select_group_member_10", "F11"},
    {"Select_group_member_11", "F2"},
    {"Select_group_member_12", "F3"},
    {"Select_group_member_13", "F4"},
    {"Select_group_member_14", "F5"},
    {"Select_group_member_15", "F6"},
    {"Select_group_member_16", "F7"},
    {"Select_group_member_17", "F8"},
    {"Select_group_member_18", "F9"},
    {"Select_group_member_19", "F10"},
    {"Select_group_member_20", "F11"},
}};

} // namespace CVAClient::Configurator
