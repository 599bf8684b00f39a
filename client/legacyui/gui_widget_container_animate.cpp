#include "client/legacyui/gui_widget_container_animate.h"

#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace CVClient {

namespace {

// Half a step per frame at 33 frames per second.
constexpr float slideRate = 33.0f;
constexpr int panelOffsetLimit = 160;
constexpr int movingOffsetBias = 20;

// A frame time that is not a finite, non-negative number moves nothing: a
// NaN would turn the position into an undefined int, and a negative time
// would slide the panel away from where it is going, so it never arrives.
float usableElapsed(float elapsed) { return std::isfinite(elapsed) && elapsed > 0.0f ? elapsed : 0.0f; }

// The position after one draw's move of half a step, held at the limit by
// the clamp (min toward "to", max back toward "from").
int slide(int position, int step, float elapsed, float factor, int limit, bool towardTo)
{
    const float move = std::trunc(static_cast<float>(step / 2) * elapsed * factor);
    double next = static_cast<double>(position) + static_cast<double>(move);
    next = towardTo ? std::min(next, static_cast<double>(limit)) : std::max(next, static_cast<double>(limit));
    next = std::clamp(next, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    return static_cast<int>(next);
}

} // namespace

GuiWidgetContainerAnimate::GuiWidgetContainerAnimate(int x, int y, int targetX)
    : GuiWidgetContainer(x, y), fromX(x), fromY(y), toX(targetX), toY(GameScreen::screenHeight),
      direction(0), atRest(1), stepX((targetX - x) / 4), stepY((GameScreen::screenHeight - y) / 4)
{
    type = T_WIDGET_CONTAINERANIMATE;
}

GuiWidgetContainerAnimate::GuiWidgetContainerAnimate(int x, int y, GuiWidgetContainer* parent)
    : GuiWidgetContainer(x, y, parent), fromX(x), fromY(y)
{
    type = T_WIDGET_CONTAINERANIMATE;
}

void GuiWidgetContainerAnimate::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    const float seconds = usableElapsed(elapsed);
    bool hidden = false;
    if (atRest == 0 && direction == 0) {
        x = slide(x, stepX, seconds, slideRate, toX, true);
        y = slide(y, stepY, seconds, slideRate, toY, true);
        if (toX - 2 < x && x < toX + 2 && toY - 2 < y && y < toY + 2) {
            atRest = 1;
            direction = 1;
            setVisible(false);
            hidden = true;
        }
    } else if (atRest == 0 && direction == 1) {
        x = slide(x, stepX, seconds, -slideRate, fromX, false);
        y = slide(y, stepY, seconds, -slideRate, fromY, false);
        if (fromX - 1 < x && x < fromX + 1 && fromY - 1 < y && y < fromY + 1) {
            atRest = 1;
            direction = 0;
        }
    }

    long long offset = static_cast<long long>(y) - fromY;
    if (atRest == 0)
        offset += direction == 0 ? movingOffsetBias : -movingOffsetBias;
    GameScreen::panelOffset = static_cast<int>(std::clamp<long long>(offset, 0, panelOffsetLimit));

    if (!hidden)
        GuiWidgetContainer::draw(elapsed, parentX, parentY);
}

void GuiWidgetContainerAnimate::toggle()
{
    if (atRest == 0)
        return;
    atRest = 0;
    setVisible(true);
    if (!GameScreen::menuSlideFlag) {
        GameScreen::menuSlideFlag = true;
        GameScreen::menuSlideState = GameScreen::menuSlideState > 2 ? 3 : 1;
    } else {
        GameScreen::menuSlideFlag = false;
        GameScreen::menuSlideState = GameScreen::menuSlideState == 3 ? 4 : 0;
    }
}

} // namespace CVClient
