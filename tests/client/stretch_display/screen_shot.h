#pragma once
// The client's window read back as a player sees it: one picture of the
// window (a shot), counted over areas, saved as a PNG beside the test, and
// taken again until a check holds.

#include "client_window_run.h"
#include "support/graphics/x_control.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace clientrun {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool complete() const { return width >= 1024 && height >= 768 && !rgba.empty(); }
    // Black outside the picture, and everywhere in a picture that could not
    // be read.
    sf::Color at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height ||
            rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
            return sf::Color::Black;
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
        return sf::Color(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    int brightness(int x, int y) const
    {
        const sf::Color c = at(x, y);
        return (c.r + c.g + c.b) / 3;
    }
    // The pixels of the area the test holds for.
    template <typename Test>
    int count(const Area& area, Test test) const
    {
        int found = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                found += test(at(x, y)) ? 1 : 0;
        return found;
    }
    // The pixels of the area that differ from the other shot.
    int changed(const Shot& other, const Area& area) const
    {
        int found = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                found += at(x, y) != other.at(x, y) ? 1 : 0;
        return found;
    }
};

inline Shot grabShot(const testsupport::x::Connection& x, unsigned long window)
{
    Shot shot;
    shot.rgba = x.rgba(window, shot.width, shot.height);
    return shot;
}

// Saved as a PNG under the file name; nothing for an empty shot.
inline void saveShot(const Shot& shot, const std::string& file)
{
    if (shot.rgba.empty())
        return;
    sf::Image image;
    image.create(static_cast<unsigned>(shot.width), static_cast<unsigned>(shot.height), shot.rgba.data());
    image.saveToFile(file);
}

// The window once the check holds for it (the last one read otherwise),
// saved under the file name. The action runs first and again every two
// seconds while the check fails: a click that a window not yet drawn missed
// is given again, without clicking twice into one frame's answer.
inline Shot shotWhen(pid_t pid, const testsupport::x::Connection& x, unsigned long window, const std::string& file,
                     const std::function<bool(const Shot&)>& check, const std::function<void()>& action = {},
                     std::chrono::seconds limit = std::chrono::seconds(60))
{
    Shot shot;
    std::chrono::steady_clock::time_point nextAction{};
    waitUntil(
        pid,
        [&] {
            if (action && std::chrono::steady_clock::now() >= nextAction) {
                action();
                nextAction = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            }
            shot = grabShot(x, window);
            return shot.complete() && check(shot);
        },
        limit);
    saveShot(shot, file);
    return shot;
}

} // namespace clientrun
