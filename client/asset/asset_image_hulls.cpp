/*
 * Holds the numbered hull strips with the animation data from the ini file beside each one, and
 * steps ship animations through them. read() and reload() store a sheet and its meta under the
 * same key; animate() works from the meta alone, so a hull gives picture 1 until it has been read.
 * The changing state of an animation is in the caller's HullAnimation, and the meta only describes
 * the frames. animateHull() is the entry that notices a change of hull and starts the animation
 * afresh.
 */
#include "client/asset/asset_image_hulls.h"

#include "client/asset/asset_ini_values.h"
#include "client/asset/asset_patterns.h"
#include "client/asset/asset_provider.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/hull_animation.h"
#include "client/asset/sprite_sheet.h"
#include "client/runtime/log.h"
#include "trellum/conversion.h"
#include "trellum/file.h"
#include "trellum/ini.h"
#include "trellum/random.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace CVAClient {

namespace {

// Replaces the random source for all hull sets while it is set; see setDrawForTesting().
std::function<std::int32_t(std::int32_t, std::int32_t)> drawSeam;

// Callers treat both bounds as included: drawElement() passes the last valid position as max.
std::int32_t drawUniform(std::int32_t min, std::int32_t max)
{
    if (drawSeam)
        return drawSeam(min, max);
    return Trellum::randomRange<int>(Trellum::RandomRequest<int>(min, max, 0));
}

// An element of a list drawn uniformly; the list is not empty.
template <typename T>
T drawElement(const std::vector<T>& list)
{
    const std::int32_t last = static_cast<std::int32_t>(list.size()) - 1;
    const std::int32_t at = drawUniform(0, last);
    // Keeps the position inside the list whatever was drawn: with three elements, 5 becomes 2 and
    // -1 becomes 0.
    return list[static_cast<std::size_t>(at < 0 ? 0 : at > last ? last : at)];
}

// Negative entries wrap to large numbers, -1 to 4294967295, which animate() later limits to the
// last frame.
std::vector<std::uint32_t> asUnsigned(const std::vector<std::int32_t>& values)
{
    std::vector<std::uint32_t> result;
    result.reserve(values.size());
    for (std::int32_t value : values)
        result.push_back(static_cast<std::uint32_t>(value));
    return result;
}

} // namespace

// --- Meta --------------------------------------------------------------------------------

const AssetImageHullsMeta::AnimationFrame& AssetImageHullsMeta::getFrame(std::uint32_t index) const
{
    // A frame number outside the hull falls back to frame 0: with 5 frames, 7 gives frame 0.
    if (index >= frameCount)
        index = 0;
    // A hull whose every frame has a section holds frame i at position i.
    if (index < ownFrames.size() && ownFrames[index].index == index)
        return ownFrames[index];
    // The binary search needs ownFrames in ascending order, which readMeta() ensures. With
    // sections 0, 2 and 5, frame 2 is not at position 2, and the search finds it at position 1.
    const auto found = std::lower_bound(ownFrames.begin(), ownFrames.end(), index,
                                        [](const AnimationFrame& frame, std::uint32_t wanted) { return frame.index < wanted; });
    if (found != ownFrames.end() && found->index == index)
        return *found;
    // Frames without a section share this one object, so its index does not tell which frame was
    // asked for.
    return defaultFrame;
}

// --- Hull set ------------------------------------------------------------------------------

AssetImageHulls::AssetImageHulls() { subType = Hulls; }

// Only the sheets need deleting by hand; the metas are held by unique_ptr.
AssetImageHulls::~AssetImageHulls()
{
    for (auto& [key, sheet] : sheets)
        delete sheet;
}

std::string AssetImageHulls::findFile() { throwUnusedMethod(); }
SpriteSheet* AssetImageHulls::getSpriteSheet() { throwUnusedMethod(); }
AssetImage* AssetImageHulls::setHeight(std::int32_t) { throwUnusedMethod(); }

bool AssetImageHulls::parseFileName(const std::string& name, std::string& number, std::string& extension,
                                    std::uint32_t& key)
{
    return AssetPatterns::matchNumbered(name, AssetPatterns::hulls(), number, extension, key);
}

std::unordered_map<std::uint32_t, std::string> AssetImageHulls::findFiles()
{
    return findNumberedFiles([](const std::string& name, NumberedName& parsed) {
        return parseFileName(name, parsed.number, parsed.extension, parsed.key);
    });
}

// In a full load read() fills sheets and metas together. A lazy load records paths only, so
// getMeta() gives null for a hull until its sheet is first asked for.
void AssetImageHulls::load()
{
    loadSheets<std::uint32_t>(sheets, lazyPaths, [this] { return findFiles(); },
                 [this](std::uint32_t key, const std::string& path) { return read(key, path); });
}

bool AssetImageHulls::read(std::uint32_t key, const std::string& path)
{
    if (path.empty())
        return false;
    Log::Profiler block("AssetImageHulls %s Read '%s' #%u", AssetProvider::loadsLazily() ? "Lazy" : "Full", name.c_str(), key);
    const std::string where = "#" + Trellum::toString(key) + " '" + path + "'";
    SpriteSheet* sheet = readSheet(path, true, where);
    if (sheet == nullptr)
        return false;
    SpriteSheet*& slot = sheets[key];
    delete slot;
    slot = sheet;
    // Must follow readSheet(), which has just set width and height to this file's size. The
    // division drops a remainder: 64 x 256 gives 4 images and 64 x 250 gives 3. A width of 0 gives
    // 0 instead of a division by zero.
    readMeta(key, path, width > 0 ? height / width : 0);
    AssetLog::debug(logPrefix("read") + "Loading succeeded: " + where);
    return true;
}

SpriteSheet* AssetImageHulls::getSpriteSheet(std::uint32_t key)
{
    return numberedSheet(sheets, lazyPaths, key,
                         [this](std::uint32_t fileKey, const std::string& path) { return read(fileKey, path); });
}

// The pointer is good until the key's meta is read again, which replaces the object.
AssetImageHullsMeta* AssetImageHulls::getMeta(std::uint32_t key)
{
    const auto found = metas.find(key);
    return found != metas.end() ? found->second.get() : nullptr;
}

// Builds the meta completely before putting it in the slot, which frees the previous one. Values
// read with top are the hull's own settings and the defaults its frame sections fall back on.
AssetImageHullsMeta* AssetImageHulls::readMeta(std::uint32_t key, const std::string& imagePath,
                                               std::int32_t imageCount)
{
    auto meta = std::make_unique<AssetImageHullsMeta>();
    meta->hullKey = key;
    meta->imageCount = imageCount;
    const std::string iniPath = AssetIni::iniPathBeside(imagePath);
    if (Trellum::fileExists(iniPath)) {
        Trellum::IniFile ini;
        AssetIni::load(ini, iniPath);
        const std::string top;
        meta->constrainStartup = AssetIni::getIntList(ini, {}, top, "constrainStartup");
        const float defaultDelay = AssetIni::getFloat(ini, 0.0f, top, "defaultDelay");
        const std::int32_t defaultNext = AssetIni::getInt(ini, 0, top, "defaultNext");
        const std::vector<std::int32_t> defaultNextAny = AssetIni::getIntList(ini, {}, top, "defaultNextAny");
        const std::int32_t defaultTile = AssetIni::getInt(ini, 1, top, "defaultTile");
        meta->driveX = AssetIni::getInt(ini, 0, top, "driveX");
        meta->driveY = AssetIni::getInt(ini, 0, top, "driveY");
        meta->hideDrive = AssetIni::getBool(ini, false, top, "hideDrive");
        meta->exhaustX = AssetIni::getInt(ini, 0, top, "exhaustX");
        meta->exhaustY = AssetIni::getInt(ini, 0, top, "exhaustY");
        // "frames" is the highest frame number, not the count: 9 means frames 0 to 9, so ten. A
        // negative value is taken as 0 and leaves one frame.
        std::int32_t last = AssetIni::getInt(ini, 0, top, "frames");
        if (last < 0)
            last = 0;
        // Converted before adding 1, because 2147483647 + 1 overflows a signed number but fits an
        // unsigned one.
        meta->frameCount = static_cast<std::uint32_t>(last) + 1;
        meta->defaultFrame.delay = defaultDelay;
        meta->defaultFrame.next = defaultNext;
        meta->defaultFrame.nextAny = asUnsigned(defaultNextAny);
        meta->defaultFrame.tile = defaultTile;
        // The frames that have a section of their own, found in one pass over
        // the sections rather than one look-up for each of the frames: a
        // hull may ask for 2,147,483,648 of them.
        std::vector<std::uint32_t> own;
        for (const auto& entry : ini.sections) {
            const std::size_t index = AssetIni::sectionIndex(entry.first);
            // Sections numbered past the last frame are dropped: with "frames" at 9, a section 10
            // has no effect.
            if (index < meta->frameCount)
                own.push_back(static_cast<std::uint32_t>(index));
        }
        std::sort(own.begin(), own.end()); // section names are unique, so are their indexes
        meta->ownFrames.reserve(own.size());
        for (const std::uint32_t index : own) {
            const std::string section = Trellum::toString(index);
            AssetImageHullsMeta::AnimationFrame& frame = meta->ownFrames.emplace_back();
            frame.index = index;
            frame.delay = AssetIni::getFloat(ini, defaultDelay, section, "delay");
            frame.next = AssetIni::getInt(ini, defaultNext, section, "next");
            frame.nextAny = asUnsigned(AssetIni::getIntList(ini, defaultNextAny, section, "nextAny"));
            // These three default to 0 and not to a hull-wide value; followingFrame() reads 0 as
            // no special follower.
            frame.nextCombatEnter = AssetIni::getInt(ini, 0, section, "nextCombatEnter");
            frame.nextCombatLeave = AssetIni::getInt(ini, 0, section, "nextCombatLeave");
            frame.nextCombatRunning = AssetIni::getInt(ini, 0, section, "nextCombatRunning");
            frame.tile = AssetIni::getInt(ini, defaultTile, section, "tile");
        }
    } else {
        // Without an ini file the hull has a single frame and the meta's other fields keep their
        // initial values.
        meta->frameCount = 1;
    }
    std::unique_ptr<AssetImageHullsMeta>& slot = metas[key];
    slot = std::move(meta);
    return slot.get();
}

// The follower for the combat mode wins if it is not 0, then a draw from nextAny, then next. With
// nextCombatEnter 5 and nextAny 2 and 3, CombatEnter gives 5 and a mode without a case gives 2 or
// 3. Frame 0 therefore cannot be named as a combat follower. The result may lie outside the hull,
// so the caller has to limit it.
std::uint32_t AssetImageHulls::followingFrame(const AssetImageHullsMeta::AnimationFrame& frame,
                                              std::int32_t mode) const
{
    std::int32_t follower = 0;
    switch (mode) {
    case CombatEnter: follower = frame.nextCombatEnter; break;
    case CombatRunning: follower = frame.nextCombatRunning; break;
    case CombatLeave: follower = frame.nextCombatLeave; break;
    default: break;
    }
    if (follower != 0)
        return static_cast<std::uint32_t>(follower);
    if (frame.nextAny.empty())
        return static_cast<std::uint32_t>(frame.next);
    return drawElement(frame.nextAny);
}

// Returns the picture of the current frame and, once its delay is over, moves the animation on, so
// the new frame is first seen at the next call. Hulls that cannot be animated give picture 1.
std::uint32_t AssetImageHulls::animate(HullAnimation* animation)
{
    // The cast turns negative keys into large numbers, so this one test lets through 0 to 128
    // only.
    if (animation == nullptr || static_cast<std::uint32_t>(animation->hullKey) > 128)
        return 1;
    const AssetImageHullsMeta* meta = getMeta(static_cast<std::uint32_t>(animation->hullKey));
    if (meta == nullptr)
        return 1;
    if (meta->imageCount == 0 || meta->imageCount == 1) {
        animation->frameCount = 1;
        return 1;
    }
    // A frameCount of 0 means not yet started. The count is copied from the meta here and kept
    // until animateHull() sets it back to 0.
    if (animation->frameCount == 0) {
        const std::uint32_t count = meta->getFrameCount();
        if (count <= 1) {
            animation->frameCount = 1;
            return 1;
        }
        animation->frameCount = count;
        // Without a start list the draw leaves out frame 0: ten frames start somewhere from 1 to
        // 9. Start list entries are not limited here, but getFrame() treats one that is too high
        // as frame 0.
        if (meta->constrainStartup.empty())
            animation->frame = static_cast<std::uint32_t>(drawUniform(1, static_cast<std::int32_t>(count - 1)));
        else
            animation->frame = static_cast<std::uint32_t>(drawElement(meta->constrainStartup));
        restartHullClock(*animation);
    }
    const AssetImageHullsMeta::AnimationFrame& current = meta->getFrame(animation->frame);
    const std::uint32_t picture = static_cast<std::uint32_t>(current.tile);
    // A tile above the image count shows picture 1: with 4 images, tile 5 gives 1. A negative tile
    // wraps to a large number and ends up the same.
    const std::uint32_t result = picture > static_cast<std::uint32_t>(meta->imageCount) ? 1 : picture;
    // The clock must pass the delay, not just reach it. A delay of 0 or less moves on at each
    // call.
    if (current.delay > 0.0f && !(hullClockSeconds(*animation) > current.delay))
        return result;
    const std::uint32_t next = followingFrame(current, animation->animationMode);
    animation->locked = false;
    // frameCount is at least 1 here, so the subtraction cannot wrap. With ten frames a follower of
    // 12 or -1 becomes frame 9, whereas getFrame() would have fallen back to 0.
    animation->frame = next < animation->frameCount ? next : animation->frameCount - 1;
    restartHullClock(*animation);
    return result;
}

std::uint32_t AssetImageHulls::animateHull(HullAnimation& animation, std::int32_t hull)
{
    // Clearing frameCount makes animate() choose a new start frame for the new hull. This happens
    // even while graphic_hulls is null, so the animation is ready when a set appears.
    if (hull != animation.hullKey) {
        restartHullClock(animation);
        animation.frameCount = 0;
        animation.frame = 0;
        animation.hullKey = hull;
        animation.animationMode = Normal;
    }
    if (graphic_hulls == nullptr)
        return 1;
    return graphic_hulls->animate(&animation);
}

// Replaces the picture and meta of one hull that has already been read. On failure both old ones
// stay in use.
bool AssetImageHulls::reload(std::uint32_t key)
{
    // A lazily held hull that was never read has a sheet entry but no meta, so it is refused here.
    if (sheets.count(key) == 0 || metas.count(key) == 0)
        return false;
    // Searches the folders again instead of using lazyPaths, so a mods file added since the load
    // is picked up.
    const std::unordered_map<std::uint32_t, std::string> files = findFiles();
    const auto found = files.find(key);
    const std::string path = found != files.end() ? found->second : std::string();
    const std::string where = "#" + Trellum::toString(key) + " '" + path + "'";
    // The failure line of readSheet() is off because the one below also covers a file that is no
    // longer found.
    SpriteSheet* sheet = path.empty() ? nullptr : readSheet(path, true, where, "reload", false);
    if (sheet == nullptr) {
        AssetLog::debug(logPrefix("reload") + "Reloading failed: " + where);
        return false;
    }
    SpriteSheet*& slot = sheets[key];
    delete slot;
    slot = sheet;
    // Running animations keep their own frame and frameCount; getFrame() copes if the new meta has
    // fewer frames.
    readMeta(key, path, width > 0 ? height / width : 0);
    AssetLog::debug(logPrefix("reload") + "Reloading succeeded: " + where);
    return true;
}

// An empty function brings back the normal random draw. The setting outlasts the hull set, so a
// test has to clear it.
void AssetImageHulls::setDrawForTesting(std::function<std::int32_t(std::int32_t, std::int32_t)> draw)
{
    drawSeam = std::move(draw);
}

} // namespace CVAClient
