#pragma once
// The hull set: one picture strip per hull number, read from the kind folder
// "Graphics" below the set's path (the mods folder first for a moddable set
// while client.modding is on), with the hull's animation and drive settings
// from an .ini file beside each picture. The client has one, "graphic_hulls"
// (the loader's slot of that name), which every ship and hull view animates
// through.
//
// File names: "hull", "crawl" or "bigcrawl", a decimal number and a lower-case
// extension of three or four letters; the three names share one number space
// and a file's key is its number - 1 (the hull picture number of a hull item).
//
// The hull .ini (hull12.png: hull12.ini). Unnamed section: "frames" (the
// highest frame index, 0 .. 4095), "defaultDelay", "defaultNext",
// "defaultNextAny", "defaultTile", "driveX", "driveY", "exhaustX",
// "exhaustY", "hideDrive", "constrainStartup". Sections "0" .. frames: "delay",
// "next", "nextAny", "nextCombatEnter", "nextCombatLeave",
// "nextCombatRunning", "tile". Without the file a hull is one still frame.
//
// Main thread only.

#include "client/asset/asset_image.h"

#include <functional>
#include <memory>

namespace CVAClient {

struct HullAnimation;

class AssetImageHullsMeta {
public:
    struct AnimationFrame {
        float delay = 0.0f;     // seconds the frame stays; 0 or below: one call
        std::uint32_t index = 0;
        std::int32_t next = 0;  // the Normal follower while nextAny is empty
        std::vector<std::uint32_t> nextAny;
        std::int32_t nextCombatEnter = 0; // 0: the Normal rule
        std::int32_t nextCombatLeave = 0;
        std::int32_t nextCombatRunning = 0;
        std::int32_t tile = 1; // picture of the strip, from 1
    };

    // The frame at index; frame 0 for an index not below the frame count.
    // Every frame without a section of its own is answered by the one shared
    // record defaultFrame, so read a frame's index from what was asked, not
    // from the record's index.
    const AnimationFrame& getFrame(std::uint32_t index) const;
    std::uint32_t getFrameCount() const { return frameCount; }
    std::pair<std::int32_t, std::int32_t> getDrive() const { return {driveX, driveY}; }
    std::pair<std::int32_t, std::int32_t> getExhaust() const { return {exhaustX, exhaustY}; }
    bool isHideDrive() const { return hideDrive; }
    void setHideDrive(bool value) { hideDrive = value; }
    const std::vector<std::int32_t>& getConstrainStartup() const { return constrainStartup; }
    std::int32_t getImageCount() const { return imageCount; }

    std::vector<std::int32_t> constrainStartup; // start frames; empty: any from 1
    std::int32_t driveX = 0;
    std::int32_t driveY = 0;
    std::int32_t exhaustX = 0;
    std::int32_t exhaustY = 0;
    // Frames 0 .. frameCount - 1 (at least one once read). Only the frames
    // with a section of their own are stored, in ownFrames in index order;
    // all the others are defaultFrame (the file's defaults, combat followers
    // 0, index 0), so a hull of any number of plain frames holds one record.
    AnimationFrame defaultFrame;
    std::uint32_t frameCount = 0;
    std::vector<AnimationFrame> ownFrames;
    bool hideDrive = false;
    std::uint32_t hullKey = 0;
    std::int32_t imageCount = 0; // pictures in the strip
};

class AssetImageHulls : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Hulls;

    AssetImageHulls();
    ~AssetImageHulls() override;

    // Not supported: use the numbered forms.
    std::string findFile() override;
    SpriteSheet* getSpriteSheet() override;
    AssetImage* setHeight(std::int32_t value) override;

    void load() override;

    // Every hull picture of the folder: key -> path, mods files first.
    std::unordered_map<std::uint32_t, std::string> findFiles();
    // Whether a file name is a hull picture, with its number text, extension
    // and key.
    static bool parseFileName(const std::string& name, std::string& number, std::string& extension,
                              std::uint32_t& key);
    // Reads one hull picture and its .ini; false (nothing changes) for an
    // empty path or a picture that cannot be decoded.
    bool read(std::uint32_t key, const std::string& path);
    // The hull's sheet, read on first use while the provider loads lazily;
    // the default graphic of the set's size for a hull it does not hold.
    SpriteSheet* getSpriteSheet(std::uint32_t key);
    // The hull's settings; null while it has none (not read, or no such hull).
    AssetImageHullsMeta* getMeta(std::uint32_t key);

    // Reads the .ini beside the picture at imagePath (the file name's
    // extension replaced by "ini") into a new meta for the key, replacing the
    // key's old one. Never throws for what the file holds.
    AssetImageHullsMeta* readMeta(std::uint32_t key, const std::string& imagePath, std::int32_t imageCount);

    // Advances the animation by at most one frame and gives the picture to
    // draw, from 1: 1 for no record, no hull (a key above 128), a hull
    // without settings or a strip of fewer than two pictures.
    std::uint32_t animate(HullAnimation* animation);

    // Restarts the ship's animation when its hull item's picture changed,
    // then animates it on the hull set of the "graphic_hulls" slot; 1 without
    // a ship, a hull item or a hull set.
    template <typename ShipRecord>
    static std::uint32_t animateShipHull(ShipRecord* ship)
    {
        if (ship == nullptr || ship->hull_item == nullptr)
            return 1;
        return animateHull(ship->animation, ship->hull_item->num3);
    }
    // The part of animateShipHull after the ship was found.
    static std::uint32_t animateHull(HullAnimation& animation, std::int32_t hull);

    // Reads one hull's picture and .ini again after they changed on disk;
    // nothing unless the key has a sheet and settings. A picture that cannot
    // be read keeps the old sheet and settings. True when the picture was
    // replaced.
    bool reload(std::uint32_t key);

    // The uniform draw of a frame from [min, max]: the foundation's random
    // range unless a test installed its own (empty restores it).
    static void setDrawForTesting(std::function<std::int32_t(std::int32_t, std::int32_t)> draw);

    std::unordered_map<std::uint32_t, SpriteSheet*> sheets; // owned; null while not read
    std::unordered_map<std::uint32_t, std::string> lazyPaths;
    std::unordered_map<std::uint32_t, std::unique_ptr<AssetImageHullsMeta>> metas;

private:
    std::uint32_t followingFrame(const AssetImageHullsMeta::AnimationFrame& frame, std::int32_t mode) const;
};

} // namespace CVAClient
