#pragma once
// Image strips registered under their asset names for the life of the
// object, with sprite sheets that have frames but no pictures, so item
// slots and the cursor find "graphic_object" (and "graphic_cursor", or a
// strip added by name) without a window. Make it before the GUI root: the cursor looks its strip up when
// the root builds it.

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sprite_sheet.h"

#include <string>
#include <vector>

namespace guitest {

class HeadlessStrips {
public:
    // Frames per strip: "graphic_object" gets objectFrames, "graphic_cursor"
    // (when cursorFrames > 0) that many.
    explicit HeadlessStrips(int objectFrames = 100, int cursorFrames = 0)
    {
        CVAClient::AssetProvider::create();
        object = add("graphic_object", objectFrames);
        if (cursorFrames > 0)
            cursor = add("graphic_cursor", cursorFrames);
    }
    ~HeadlessStrips() { CVAClient::AssetProvider::destroy(); }
    HeadlessStrips(const HeadlessStrips&) = delete;
    HeadlessStrips& operator=(const HeadlessStrips&) = delete;

    CVAClient::AssetImageStrip* object = nullptr;
    CVAClient::AssetImageStrip* cursor = nullptr;

    // One more strip of that many frames under that name.
    static CVAClient::AssetImageStrip* add(const std::string& name, int frames)
    {
        auto* asset = CVAClient::AssetFactory::create<CVAClient::AssetImageStrip>(name);
        asset->setFileName(name);
        CVAClient::AssetProvider::queue(asset);
        CVAClient::AssetProvider::loadQueued();
        delete asset->spriteSheet; // the asset owns its sheet
        auto* sheet = new SpriteSheet();
        sheet->frameCount = frames;
        sheet->frameSize = 32;
        asset->spriteSheet = sheet;
        return asset;
    }
};

} // namespace guitest
