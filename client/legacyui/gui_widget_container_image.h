#pragma once
// Panels with a background picture: one frame of a sprite sheet under the
// children, and the variant that moves toward a target step by step.

#include "client/legacyui/gui_widget_container.h"

class SpriteSheet;

namespace CVClient {

class GuiWidgetContainerImage : public GuiWidgetContainer {
public:
    // Size 0 x 0, and the plain container's type id: the HUD's image panels.
    GuiWidgetContainerImage(int x, int y, SpriteSheet* sheet, GuiWidgetContainer* parent);
    // Height before width.
    GuiWidgetContainerImage(int x, int y, int height, int width, SpriteSheet* sheet, GuiWidgetContainer* parent);

    // Nothing while hidden; the frame, then the children.
    void draw(float elapsed, int parentX, int parentY) override;

    // Not owned; may be null (then only the children draw).
    SpriteSheet* sheet = nullptr;
    static constexpr int frame = 0;
};

class GuiWidgetContainerImageAnimate : public GuiWidgetContainerImage {
public:
    // Moves from (x, y) to the target in `steps` steps once started. Zero
    // steps never move.
    GuiWidgetContainerImageAnimate(SpriteSheet* sheet, int x, int y, int steps, int targetX, int targetY,
                                   GuiWidgetContainer* parent);
    // At (x, y) with no target and no steps.
    GuiWidgetContainerImageAnimate(SpriteSheet* sheet, int x, int y, GuiWidgetContainer* parent);

    // While moving, one step toward the target (backwards in mode 2); then
    // the container's update.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The mode becomes the current state, and the panel moves.
    void start();

    int startX = 0;
    int startY = 0;
    int targetX = 0;
    int targetY = 0;
    // 0 idle, 1 moving, 2 arrived.
    int state = 0;
    // 2: steps are subtracted.
    int mode = 0;
    int stepX = 0;
    int stepY = 0;
};

} // namespace CVClient
