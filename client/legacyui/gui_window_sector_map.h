#pragma once
// The sector map: the explored cells of the sector the player is in (the
// centre block of the local map, cells 128 to 255 on both axes) with the
// tiles of their three layers, shrunk into the 730 x 730 window "WindowMap",
// and a green cross at the player's place in the sector. Every frame the
// tiles are collected into one quad batch per texture page of each tile set
// and drawn with one call per page; the batches keep their storage between
// frames. Leaving the local map closes the window.
//
// Main thread only.

#include "client/legacyui/gui_widget_container.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <string>
#include <unordered_map>
#include <vector>

class SpriteSheet;

namespace CVClient {

class GuiWindowMap : public GuiWidgetContainer {
public:
    // At (0, 0) without a parent; keeps the map of sheets (not owned) and
    // makes one batch per texture page of each (one for a sheet without
    // pages).
    explicit GuiWindowMap(std::unordered_map<std::string, SpriteSheet*> sheets);

    // One tile quad at (x, y) into its page's batch. Nothing for code 0, a
    // code no tile set holds, a set missing from the sheets, or a frame the
    // sheet cannot place.
    void addTile(int x, int y, int code);
    void draw(float elapsed, int parentX, int parentY) override;

    // The batches of one tile set, in page order.
    const std::vector<sf::VertexArray>* batchesOfForTesting(const std::string& tileSet) const;

    std::unordered_map<std::string, SpriteSheet*> sheets;

private:
    std::unordered_map<std::string, std::vector<sf::VertexArray>> batches_;
};

} // namespace CVClient
