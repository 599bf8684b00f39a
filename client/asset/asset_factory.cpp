/*
 * Names new assets and deletes old ones, logging both. created runs on an asset that already
 * exists and has its number, while removeAsset deletes only an asset whose family and sub-type it
 * recognises.
 */
#include "client/asset/asset_factory.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_text.h"
#include "trellum/conversion.h"

namespace CVAClient {

namespace {

std::string describe(const Asset* asset)
{
    return "'" + asset->name + "'[" + Trellum::toString(asset->id) + "]";
}

} // namespace

void AssetFactory::created(Asset* asset, const std::string& name)
{
    // An unnamed asset gets a name from its unique number: asset 7 becomes "__asset7__".
    asset->setName(name.empty() ? "__asset" + Trellum::toString(asset->id) + "__" : name);
    AssetLog::debug("Factory created: " + describe(asset) + " " + asset->kindText());
}

bool AssetFactory::removeAsset(Asset* asset)
{
    if (asset == nullptr)
        return true;
    // Every sub-type from 1 up to the family's last one has a class.
    std::int32_t lastSubType = 0;
    // The upper bound is the family's last sub-type, so a class added after it must be entered
    // here or its assets are refused. A refused asset is not deleted and stays with the caller.
    switch (asset->type) {
    case Asset::Audio: lastSubType = AssetAudio::Sound; break;
    case Asset::Image: lastSubType = AssetImage::Tileset; break;
    case Asset::Text: lastSubType = AssetText::Shader; break;
    default:
        AssetLog::error("Factory failed to remove asset " + describe(asset) + ", 'Type' is Unknown!");
        return false;
    }
    const std::int32_t subType = asset->getFamilySubType();
    if (subType < 1 || subType > lastSubType) {
        AssetLog::error("Factory failed to remove asset " + describe(asset) + ", " + Asset::typeToString(asset->type)
                        + ":'SubType' is Unknown!");
        return false;
    }
    // Logged before the delete, since the text is read from the asset.
    AssetLog::debug("Factory removed: " + describe(asset) + " " + asset->kindText());
    // The destructor is virtual: the asset goes as its concrete class.
    delete asset;
    return true;
}

} // namespace CVAClient
