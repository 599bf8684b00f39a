#pragma once
// The text assets: fonts, lore texts and shaders. They read their files at
// once, also while the provider loads lazily.

#include "client/asset/asset.h"

namespace CVAClient {

class AssetText : public Asset {
public:
    static constexpr std::int32_t assetType = Text;

    enum SubType : std::int32_t {
        SubTypeUnknown = 0,
        Font = 1,
        Lore = 2,
        Plain = 3,
        Shader = 4,
    };

    AssetText();

    std::string findFile() override;
    void load() override;

    std::int32_t getSubType() const { return subType; }
    // "Unknown", "Font", "Lore", "Plain", "Shader"; "?" otherwise.
    static std::string subTypeToString(std::int32_t subType);

    std::int32_t subType = SubTypeUnknown;
};

class AssetTextFont : public AssetText {
public:
    static constexpr std::int32_t assetSubType = Font;
    AssetTextFont();
};

class AssetTextLore : public AssetText {
public:
    static constexpr std::int32_t assetSubType = Lore;
    AssetTextLore();
};

class AssetTextShader : public AssetText {
public:
    static constexpr std::int32_t assetSubType = Shader;
    AssetTextShader();

    // Whether the loader builds a shader program from the text, and of which
    // composition of stages.
    AssetTextShader* setBuildShader(bool value)
    {
        buildShader = value;
        return this;
    }
    AssetTextShader* setComposition(std::int32_t value)
    {
        composition = value;
        return this;
    }

    bool buildShader = false;
    std::int32_t composition = 0;
};

} // namespace CVAClient
