#pragma once
// The client's window read back as a player sees it: one picture of the
// window (a shot), counted over areas, saved as a PNG beside the test binary, and
// taken again until a check holds.

#include "client_window_run.h"
#include "support/graphics/x_control.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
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

// Saved as a PNG under the file name beside the test binary; nothing for
// an empty shot.
inline void saveShot(const Shot& shot, const std::string& file)
{
    const std::string path = besideTheBinary(file);
    if (shot.rgba.empty() || path.empty())
        return;
    sf::Image image;
    image.create(static_cast<unsigned>(shot.width), static_cast<unsigned>(shot.height), shot.rgba.data());
    image.saveToFile(path);
}

// The window once the check holds for it (the last one read otherwise),
// saved under the file name. The action runs first and again every two
// seconds while the check fails: a click that a window not yet drawn missed
// is given again, without clicking twice into one frame's answer. The limit
// grows with the machine (waitUntil); a wait that gives up says so on the
// error stream, naming the shot it waited for.
inline Shot shotWhen(pid_t pid, const testsupport::x::Connection& x, unsigned long window, const std::string& file,
                     const std::function<bool(const Shot&)>& check, const std::function<void()>& action = {},
                     std::chrono::seconds limit = std::chrono::seconds(60))
{
    Shot shot;
    std::chrono::steady_clock::time_point nextAction{};
    const bool held = waitUntil(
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
    if (!held)
        std::cerr << "gave up after " << testsupport::scaledDeadline(limit).count() << " ms waiting for what " << file
                  << " should show" << (stillRunning(pid) ? "" : " (the client ended)") << "\n";
    saveShot(shot, file);
    return shot;
}

// What a window brought to an area of the screen, judged by the window's
// own picture rather than by a count of changed pixels: the drifting space
// behind changes more pixels the slower the machine draws, a window stands.
// Its pixels are those of the area that differ from the screen before it
// came and that two shots in a row show alike.
class WindowPicture {
public:
    WindowPicture() = default;
    WindowPicture(const Shot& before, const Shot& first, const Shot& second, const Area& area) : shown_(second)
    {
        for (int y = area.y; y < area.y + area.h; ++y) {
            int run = 0;
            for (int x = area.x; x < area.x + area.w; ++x) {
                const bool own = !alike(second.at(x, y), before.at(x, y)) && second.at(x, y) == first.at(x, y);
                if (own)
                    pixels_.push_back({x, y});
                run = own ? run + 1 : 0;
                longestRun_ = std::max(longestRun_, run);
            }
        }
    }

    // A window's frame or title bar: a straight run along one row, which no
    // drifting star or line of text draws.
    bool isAWindow() const { return longestRun_ >= edgeRun; }
    std::size_t size() const { return pixels_.size(); }
    const Shot& shown() const { return shown_; }

    // The share (0 to 1) of the window's pixels that the shot shows as the
    // window showed them.
    double shareIn(const Shot& shot) const
    {
        if (pixels_.empty())
            return 0.0;
        std::size_t kept = 0;
        for (const Pixel& p : pixels_)
            kept += alike(shot.at(p.x, p.y), shown_.at(p.x, p.y)) ? 1 : 0;
        return static_cast<double>(kept) / static_cast<double>(pixels_.size());
    }
    // The window stands where it stood: most of its picture is there.
    bool standsIn(const Shot& shot) const { return isAWindow() && shareIn(shot) >= 0.75; }
    // The window went: little of its picture is left (what the drifting
    // space happens to leave alike stays well below the margin).
    bool goneFrom(const Shot& shot) const { return shareIn(shot) <= 0.25; }

    static constexpr int edgeRun = 100;

private:
    struct Pixel {
        int x, y;
    };
    static bool alike(sf::Color a, sf::Color b)
    {
        return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    }
    Shot shown_;
    std::vector<Pixel> pixels_;
    int longestRun_ = 0;
};

// The window that came into the area since the shot before, once two shots
// in a row show a window there (the last read otherwise, whose isAWindow
// is false), saved under the file name. The action runs as in shotWhen.
inline WindowPicture windowWhen(pid_t pid, const testsupport::x::Connection& x, unsigned long window,
                                const std::string& file, const Shot& before, const Area& area,
                                const std::function<void()>& action = {},
                                std::chrono::seconds limit = std::chrono::seconds(60))
{
    Shot previous;
    WindowPicture picture;
    shotWhen(
        pid, x, window, file,
        [&](const Shot& shot) {
            if (previous.complete())
                picture = WindowPicture(before, previous, shot, area);
            previous = shot;
            return picture.isAWindow();
        },
        action, limit);
    return picture;
}

} // namespace clientrun
