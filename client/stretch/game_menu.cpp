#include "client/stretch/game_menu.h"

#include "client/stretch/screen_shared.h"
#include "trellum/format.h"

namespace {

void record(const std::string& text)
{
    if (GameMenuRecorder::call)
        GameMenuRecorder::call(text);
}

} // namespace

void toggle_game_menu()
{
    if (!GameScreen::menuSlideFlag) {
        GameScreen::menuSlideFlag = true;
        GameScreen::menuSlideState = GameScreen::menuSlideState <= 2 ? 1 : 3;
    } else {
        GameScreen::menuSlideFlag = false;
        GameScreen::menuSlideState = GameScreen::menuSlideState == 3 ? 4 : 0;
    }
}

void send_point_requests() { record("send_point_requests()"); }

void open_examine_window(std::int32_t slot, const std::string& rank)
{
    record(Trellum::format("open_examine_window(%d,%s)", slot, rank.c_str()));
}

