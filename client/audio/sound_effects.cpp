/*
 * Turns numbered sound requests into named sounds placed on the map, and holds the table of audio
 * assets behind those names. init_sounds makes one asset per table row and raises game_sounds
 * last; play_sound and play_mobfx stay silent while that flag is 0. play_sound filters a request
 * by settings and distance and then maps its number to an asset name, while the mob path derives a
 * number from hull style and image and appends it to "sound_mobfx". Effects on either path end in
 * Audio::playSoundAt, which is given only the name, so the strings built here must match the
 * table.
 */
#include "client/audio/sound_effects.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_provider.h"
#include "client/audio/audio.h"
#include "client/audio/audio_hooks.h"
#include "client/config/settings_schema.h"

#include <SFML/Audio/SoundSource.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using CVAClient::Audio;
using CVAClient::AudioHooks::draw;

namespace {

// A row with a file becomes a sound asset. The row without one becomes the music asset, and its
// group, limit and mono values are not read.
struct SoundDefinition {
    // The key play requests use. It can differ from the file: "sound_mobfx1" plays from
    // "mobfx_servo2", so a rename here must be followed in the code that builds the names.
    const char* name;
    const char* file; // null for the music asset
    // Variants share a group, and rows of one group carry the same limit, as the three explosions
    // do with group 3 and limit 3.
    std::int32_t group;
    std::int32_t limit;
    bool mono;
};

// In the order they are made; group 19 is unused.
constexpr SoundDefinition soundDefinitions[] = {
    {"sound_mining", "mining", 1, 1, false},
    {"sound_wub", "wub", 2, 1, false},
    {"sound_explosion1", "explosion1", 3, 3, true},
    {"sound_explosion2", "explosion2", 3, 3, true},
    {"sound_explosion3", "explosion3", 3, 3, true},
    {"sound_vault", "vault", 4, 1, false},
    {"sound_blast1", "blast1", 5, 8, true},
    {"sound_blast2", "blast2", 5, 8, true},
    {"sound_blast3", "blast3", 5, 8, true},
    {"sound_blast4", "blast4", 5, 8, true},
    {"sound_missile1", "missile1", 6, 8, true},
    {"sound_blip", "blip", 7, 3, true},
    {"sound_click1", "click1", 8, 0, false},
    {"sound_sonar", "sonar", 9, 1, false},
    {"sound_cloak1", "cloak1", 10, 2, true},
    {"sound_dooropen", "dooropen", 11, 1, true},
    {"sound_doorclose", "doorclose", 12, 1, true},
    {"sound_shippop", "shippop", 13, 1, true},
    {"sound_level", "level", 14, 1, false},
    {"sound_ambient1", "ambient1", 15, 1, true},
    {"sound_ambient2", "ambient2", 15, 1, true},
    {"sound_ambient3", "ambient3", 15, 1, true},
    {"sound_ambient4", "ambient4", 15, 1, true},
    {"sound_ambient5", "ambient5", 15, 1, true},
    {"sound_ambient6", "ambient6", 15, 1, true},
    {"sound_alert", "alert", 16, 1, false},
    {"sound_cast1", "cast1", 17, 1, true},
    {"sound_cast2", "cast2", 18, 10, true},
    {"music", nullptr, 0, 0, false},
    {"sound_mobfx1", "mobfx_servo2", 20, 2, true},
    {"sound_mobfx2", "mobfx_break1", 20, 2, true},
    {"sound_mobfx3", "mobfx_buwaa1", 20, 2, true},
    {"sound_mobfx4", "mobfx_crack1", 20, 2, true},
    {"sound_mobfx5", "mobfx_dump1", 20, 2, true},
    {"sound_mobfx6", "mobfx_dump2", 20, 2, true},
    {"sound_mobfx7", "mobfx_laser1", 20, 2, true},
    {"sound_mobfx8", "mobfx_liquid1", 20, 2, true},
    {"sound_mobfx9", "mobfx_liquid2", 20, 2, true},
    {"sound_mobfx10", "mobfx_liquid3", 20, 2, true},
    {"sound_mobfx11", "mobfx_servo1", 20, 2, true},
    {"sound_mobfx12", "mobfx_bomb1", 20, 2, true},
};

// Effects farther than this many tiles from the player along either axis
// are not heard.
constexpr std::int64_t hearingRange = 90;

// Sound at (x, y) with the effects' defaults.
void effect(std::int32_t x, std::int32_t y, const std::string& name, float pitch = 1.0f)
{
    Audio::playSoundAt(x, y, pitch, false, 0.0f, 0.0f, name);
}

} // namespace

void init_sounds()
{
    using namespace CVAClient;
    // Cleared first, so that effects are refused while the assets are being made.
    game_sounds = 0;
    for (const SoundDefinition& row : soundDefinitions) {
        Asset* asset = nullptr;
        if (row.file == nullptr) {
            AssetAudioMusic* music = AssetFactory::create<AssetAudioMusic>(row.name);
            music->setModdable(true);
            asset = music;
        } else {
            AssetAudioSound* sound = AssetFactory::create<AssetAudioSound>(row.name);
            sound->setFileName(row.file);
            sound->setGroup(row.group)->setLimit(row.limit)->setMono(row.mono);
            sound->setModdable(true);
            asset = sound;
        }
        // Without a provider nothing would take the new asset, so it goes back to the factory. The
        // flag below is set in either case.
        if (AssetProvider::exists())
            AssetProvider::queue(asset);
        else
            AssetFactory::remove(asset);
    }
    game_sounds = 1;
}

void play_sound(std::int32_t n, std::int32_t x, std::int32_t y)
{
    // Comes before every check, so requests that are then refused are reported too.
    CVAClient::AudioHooks::observe("play_sound", {double(n), double(x), double(y)});
    // Number 22 is the music request: the effects switch does not stop it, and it has its own
    // conditions below.
    if (!CVAClient::Settings::audio::soundEnabled.get() && n != 22)
        return;
    if (game_sounds == 0)
        return;
    if (n == 22 && (!Audio::isMusicAuto() || !CVAClient::Settings::audio::musicEnabled.get()))
        return;
    // One zero coordinate is enough to skip the distance rule, so (0, 50) counts as "no place" as
    // well.
    if (x != 0 && y != 0) {
        std::int32_t playerX = 0;
        std::int32_t playerY = 0;
        CVAClient::AudioHooks::playerPosition(playerX, playerY);
        // Widened to 64 bits before subtracting, because the difference of two 32-bit positions
        // may not fit in 32. With the player at (100, 100), a sound at (190, 100) is 90 away and
        // heard; one at (191, 100) is not.
        const std::int64_t dx = std::llabs(std::int64_t{playerX} - x);
        const std::int64_t dy = std::llabs(std::int64_t{playerY} - y);
        if (std::max(dx, dy) > hearingRange)
            return;
    }
    switch (n) {
    case 2: effect(x, y, "sound_blast2"); break;
    case 3: effect(x, y, "sound_explosion" + std::to_string(draw(1, 3))); break;
    case 4: effect(x, y, "sound_missile1"); break;
    case 5: effect(x, y, "sound_blast3"); break;
    case 6: effect(x, y, "sound_blast1"); break;
    case 8: effect(x, y, "sound_vault"); break;
    case 9: {
        // A radar blip at a sixth of its offset from the listener.
        const std::int64_t bx = (std::int64_t{x} - Audio::getListenerX()) / 6;
        const std::int64_t by = (std::int64_t{y} - Audio::getListenerY()) / 6;
        // Both offsets were divided with truncation toward zero, so 20 tiles left of the listener
        // becomes -3. The true flag, false for the other effects, goes with coordinates that are
        // relative to the listener.
        Audio::playSoundAt(static_cast<std::int32_t>(bx), static_cast<std::int32_t>(by), 1.0f, true, 0.0f, 0.0f,
                           "sound_blip");
        break;
    }
    case 10: effect(x, y, "sound_click1"); break;
    case 11: effect(x, y, "sound_sonar"); break;
    case 13: effect(x, y, "sound_cloak1"); break;
    case 14: effect(x, y, "sound_dooropen"); break;
    case 15: effect(x, y, "sound_doorclose"); break;
    case 16: effect(x, y, "sound_shippop"); break;
    case 17: effect(x, y, "sound_level"); break;
    case 18: effect(x, y, "sound_ambient" + std::to_string(draw(1, 6))); break;
    // The one effect here with a pitch other than 1.
    case 19: effect(x, y, "sound_cast2", 0.5f); break;
    case 20: effect(x, y, "sound_alert"); break;
    case 21: effect(x, y, "sound_cast1"); break;
    case 22:
        if (CVAClient::Settings::audio::musicEnabled.get())
            Audio::keepMusicPlaying();
        break;
    case 24: effect(x, y, "sound_blast4"); break;
    case 25: effect(x, y, "sound_mining"); break;
    case 26: effect(x, y, "sound_wub"); break;
    // Numbers without a case, such as 7, 12 and 23, are accepted and make no sound.
    default: break;
    }
}

std::int32_t mob_effect_number(std::int32_t style, std::int32_t image, std::int32_t hullCount)
{
    constexpr std::int32_t ownImages = 128; // images above this are not in the hull set
    // Images above 128 must be sorted out before the hull count is compared: with 50 hulls, image
    // 129 would otherwise give 0 instead of 6. Image 128 itself still goes through the count test.
    if (style == 0) {
        if (image > ownImages)
            return image == 129 ? 6 : image == 130 ? 9 : 5;
        if (image >= hullCount)
            return 0;
        switch (image) {
        case 1:
        case 8: return 6;
        case 10: return 3;
        case 17: return 10;
        case 20:
        case 21: return 5;
        default: return 7;
        }
    }
    // Same order of tests as for style 0. Image 129 gives 10, image 1 gives 4, and other images
    // inside the hull set give 2.
    if (style == 2) {
        if (image > ownImages)
            return 10;
        if (image >= hullCount)
            return 0;
        return image == 1 ? 4 : 2;
    }
    return 0;
}

void play_mob_hull_sound(std::int32_t x, std::int32_t y, std::int32_t style, std::int32_t image,
                         std::int32_t variation)
{
    // The hull count is fetched here and passed in, which leaves mob_effect_number dependent on
    // its arguments alone.
    const std::int32_t effectNumber = mob_effect_number(style, image, CVAClient::AudioHooks::hullCount());
    if (effectNumber != 0)
        play_mobfx(x, y, effectNumber, variation);
}

void play_mobfx(std::int32_t x, std::int32_t y, std::int32_t effectNumber, std::int32_t variation)
{
    if (!CVAClient::Settings::audio::soundEnabled.get() || game_sounds == 0)
        return;
    // Variation 0 gives pitch 0.8, 2 gives 1.0 and 7 gives 1.5.
    const float pitch = static_cast<float>(variation) / 10.0f + 0.8f;
    Audio::playSoundAt(x, y, pitch, false, 0.0f, 0.0f, "sound_mobfx" + std::to_string(effectNumber));
}

void setSourceVolume(sf::SoundSource& source, float volume)
{
    // NaN needs its own test: it compares false with everything, so it would pass both the test
    // below 0 and std::min. A volume of -5 becomes 0 and 250 becomes 100.
    if (std::isnan(volume) || volume < 0.0f)
        volume = 0.0f;
    source.setVolume(std::min(volume, 100.0f));
}
