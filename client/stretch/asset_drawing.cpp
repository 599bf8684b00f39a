#include "client/stretch/asset_drawing.h"

#include "client/asset/asset_image_render.h"
#include "client/asset/asset_loader.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/fixed_sheets.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"

#include <SFML/Graphics/RenderTexture.hpp>

void installAssetDrawing()
{
    CVAClient::AssetLoader::Drawing& drawing = CVAClient::AssetLoader::drawing();
    drawing.drawSplash = [](int frame) { drawSplashCentered(frame); };
    drawing.drawText = [](int x, int y, const sf::Color& colour, const std::string& text) {
        draw_text_centered(x, y, colour, false, text);
    };
    drawing.windowSize = [] {
        return sf::Vector2u(static_cast<unsigned int>(GameScreen::screenWidth),
                            static_cast<unsigned int>(GameScreen::screenHeight));
    };
    drawing.setFontSheet = [](SpriteSheet* sheet) {
        setBitmapFontSheet(sheet);
        textShadowColor = sf::Color(44, 37, 35, 255);
    };
    drawing.pictureDue = [] {
        static LoadingScreenPace pace;
        return pace.due(LoadingScreenPace::Clock::now());
    };
    // The window update presents the picture: it draws both interfaces as
    // they stand over it (the older HUD is built before the newer
    // interface's loading steps), shows the window and clears it.
    drawing.present = [] { updateWindow(0.0f); };
    CVAClient::AssetImageRender::setPaintInto(
        [](sf::RenderTexture& target, const std::function<void()>& paint) { paintInto(target, paint); });
}

bool LoadingScreenPace::due(Clock::time_point now)
{
    if (last && now - *last < interval)
        return false;
    last = now;
    return true;
}
