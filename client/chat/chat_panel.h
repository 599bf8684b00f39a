#pragma once
// The chat text panel of the older interface: its character cells and their
// colours, filled by the chat output and drawn by the HUD.
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstddef>

inline constexpr std::size_t chatPanelCells = 57600;

inline std::array<char, chatPanelCells> chat_panel_text{};
inline std::array<sf::Color, chatPanelCells> chat_panel_colors{};
