#pragma once
// Makes assets with a guaranteed name and deletes them as their concrete
// class, which the factory picks from the family and sub-type.

#include "client/asset/asset.h"

namespace CVAClient {

class AssetFactory {
public:
    // A new T named name, or "__asset<number>__" when name is empty; logged as
    // "Factory created: '<name>'[<number>] <family>:<sub-type>". The caller
    // owns it until it is queued in the provider.
    template <typename T>
    static T* create(const std::string& name)
    {
        T* asset = new T;
        created(asset, name);
        return asset;
    }

    // Deletes the asset as its concrete class: true when it was deleted or
    // null, false (logged as an error, nothing deleted) for an unknown family
    // or sub-type.
    template <typename T>
    static bool remove(T* asset)
    {
        return removeAsset(asset);
    }

private:
    static void created(Asset* asset, const std::string& name);
    static bool removeAsset(Asset* asset);
};

} // namespace CVAClient
