/*
 * Defines the chat colours. The header's extern declarations give these constants external
 * linkage, so it must stay included here.
 */
#include "client/legacyui/chat_palette.h"

#include <SFML/Graphics/Color.hpp>

const sf::Color colorChatBlue(0, 0, 255);
const sf::Color colorChatSkyBlue(85, 170, 255);
const sf::Color colorChatGreen(0, 255, 0);
const sf::Color colorChatSoftBlue(120, 120, 245);
const sf::Color colorChatOrange(255, 128, 0);
const sf::Color colorChatRed(255, 0, 0);
const sf::Color colorChatWhite(255, 255, 255);
const sf::Color colorChatYellow(255, 255, 0);
