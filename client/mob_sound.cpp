// The audio layer's ties to the game state: the mob effect of a hull item,
// and the player position and hull count that the audio manager reads.

#include "client/audio/audio_hooks.h"
#include "client/audio/sound_effects.h"
#include "client/world/game_core.h"
#include "client/world/starnet_items.h"

void play_mob_sound(std::int32_t x, std::int32_t y, const ItemStructure* hull, std::int32_t variation)
{
    if (hull == nullptr) {
        CVAClient::AudioHooks::observe("play_mob_sound", {double(x), double(y), double(variation)});
        return;
    }
    CVAClient::AudioHooks::observe("play_mob_sound",
                                   {double(x), double(y), double(variation), double(hull->num2), double(hull->num3)});
    play_mob_hull_sound(x, y, hull->num2, hull->num3, variation);
}

void install_audio_hooks()
{
    CVAClient::AudioHooks::setPlayerPosition([](std::int32_t& x, std::int32_t& y) {
        x = playerTileX;
        y = playerTileY;
    });
}
