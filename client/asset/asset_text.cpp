#include "client/asset/asset_text.h"

namespace CVAClient {

AssetText::AssetText() { type = Text; }

// The text classes read their files themselves; a plain text asset has none.
std::string AssetText::findFile() { return {}; }
void AssetText::load() {}

std::string AssetText::subTypeToString(std::int32_t subType)
{
    switch (subType) {
    case SubTypeUnknown: return "Unknown";
    case Font: return "Font";
    case Lore: return "Lore";
    case Plain: return "Plain";
    case Shader: return "Shader";
    default: return "?";
    }
}

AssetTextFont::AssetTextFont() { subType = Font; }
AssetTextLore::AssetTextLore() { subType = Lore; }
AssetTextShader::AssetTextShader() { subType = Shader; }

} // namespace CVAClient
