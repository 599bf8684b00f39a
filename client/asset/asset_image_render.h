#pragma once
// An image drawn in code: a painter draws the picture into an off-screen
// render texture of the asset's width x height, and the result becomes the
// asset's sheet. The newer interface's small glyphs (scroll-bar and title-bar
// buttons, drag areas) are render images.
//
// What a painter gets and must do: it is called with the render image, takes
// getRenderTexture, clears it, draws (the drawing primitives draw into the
// texture while it runs) and displays the texture before it returns.
//
// Main thread only; rendering needs the graphics context.

#include "client/asset/asset_image.h"

#include <functional>

namespace sf {
class RenderTexture;
}

namespace CVAClient {

class AssetImageRender : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Render;

    using RenderFunction = std::function<void(AssetImageRender*)>;

    AssetImageRender();
    ~AssetImageRender() override;

    // Not supported: a render image has no file.
    std::string findFile() override;
    Asset* setFileName(const std::string& value) override;
    Asset* setFilePath(const std::string& value) override;
    Asset* setModdable(const bool& value) override;

    // Renders now, unless the provider loads lazily, with the load callbacks.
    void load() override;
    // The sheet, rendered on first use while the provider loads lazily; the
    // default graphic of width x height when there is none.
    SpriteSheet* getSpriteSheet() override;

    // Renders the picture anew: false (nothing logged) without a painter, for
    // a texture of this size that cannot be made, and when the painter
    // throws.
    bool read();

    void setRenderFunction(RenderFunction function) { renderFunction = std::move(function); }
    RenderFunction getRenderFunction() const { return renderFunction; }
    sf::RenderTexture* getRenderTexture() const { return renderTexture; }

    RenderFunction renderFunction;
    sf::RenderTexture* renderTexture = nullptr; // owned

    // How a painter's draws reach the texture: the drawing code installs a
    // function that points the drawing primitives at the target, runs the
    // painter and restores the primitives' target and switch, also when the
    // painter throws. Until one is installed the painter runs as it is.
    using PaintInto = std::function<void(sf::RenderTexture& target, const std::function<void()>& paint)>;
    static void setPaintInto(PaintInto function);
};

} // namespace CVAClient
