#pragma once
// The eight colours the chat prints in (alpha 255), kept apart from the
// named palette colours of equal value. The chat reaches them by index
// through chatColor (client/chat/chat_output.h).

namespace sf {
class Color;
}

extern const sf::Color colorChatBlue;     // 0, 0, 255
extern const sf::Color colorChatSkyBlue;  // 85, 170, 255: help texts
extern const sf::Color colorChatGreen;    // 0, 255, 0: confirmations
extern const sf::Color colorChatSoftBlue; // 120, 120, 245: state notices
extern const sf::Color colorChatOrange;   // 255, 128, 0
extern const sf::Color colorChatRed;      // 255, 0, 0: errors and refusals
extern const sf::Color colorChatWhite;    // 255, 255, 255
extern const sf::Color colorChatYellow;   // 255, 255, 0: notices, listings
