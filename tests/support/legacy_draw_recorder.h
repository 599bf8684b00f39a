#pragma once
// Records what the older game screen would draw: installs itself as the
// older screen's drawing while it lives and keeps every call in order, the
// batches with their vertices. The button helpers answer what the test
// sets. Header only, so only binaries that link the client library include
// it.

#include "client/stretch/legacy_drawing.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct DrawCall {
    // "frame", "frameSized", "frameRotated", "line", "rect", "fill", "point",
    // "text", "textCentered", "squares", "lines", "blip", "textButton",
    // "zoomOutButton", "zoomInButton".
    std::string kind;
    std::string sheet;
    int frame = 0;
    int x = 0;
    int y = 0;
    // The second point of a line, the size of a rectangle or a sized frame.
    int x2 = 0;
    int y2 = 0;
    sf::Color colour;
    std::string text;
    float angle = 0.0f;
    std::int32_t slot = 0;
    // The batch's vertices.
    sf::VertexArray vertices;
};

class LegacyDrawRecorder final : public LegacyDrawing {
public:
    LegacyDrawRecorder() { setLegacyDrawing(this); }
    ~LegacyDrawRecorder() override { setLegacyDrawing(nullptr); }
    LegacyDrawRecorder(const LegacyDrawRecorder&) = delete;
    LegacyDrawRecorder& operator=(const LegacyDrawRecorder&) = delete;

    void frame(const char* sheet, int frame, int x, int y, const sf::Color& tint) override
    {
        DrawCall& call = add("frame", x, y, tint);
        call.sheet = sheet;
        call.frame = frame;
    }
    void frameSized(const char* sheet, int frame, int x, int y, int w, int h, const sf::Color& tint) override
    {
        DrawCall& call = add("frameSized", x, y, tint);
        call.sheet = sheet;
        call.frame = frame;
        call.x2 = w;
        call.y2 = h;
    }
    void frameRotated(const char* sheet, int frame, int x, int y, float angle, const sf::Color& tint) override
    {
        DrawCall& call = add("frameRotated", x, y, tint);
        call.sheet = sheet;
        call.frame = frame;
        call.angle = angle;
    }
    void line(int x1, int y1, int x2, int y2, const sf::Color& colour) override
    {
        DrawCall& call = add("line", x1, y1, colour);
        call.x2 = x2;
        call.y2 = y2;
    }
    void rect(int x, int y, int w, int h, const sf::Color& colour, bool filled) override
    {
        DrawCall& call = add(filled ? "fill" : "rect", x, y, colour);
        call.x2 = w;
        call.y2 = h;
    }
    void point(int x, int y, const sf::Color& colour) override { add("point", x, y, colour); }
    void text(int x, int y, const sf::Color& colour, const std::string& text) override
    {
        add("text", x, y, colour).text = text;
    }
    void textCentered(int x, int y, const sf::Color& colour, const std::string& text) override
    {
        add("textCentered", x, y, colour).text = text;
    }
    void squares(const sf::VertexArray& vertices) override { add("squares", 0, 0, sf::Color()).vertices = vertices; }
    void lines(const sf::VertexArray& vertices) override { add("lines", 0, 0, sf::Color()).vertices = vertices; }
    void shipBlip(std::int32_t slot, int x, int y) override { add("blip", x, y, sf::Color()).slot = slot; }
    int textButton(int x, int y, const char* text, int) override
    {
        add("textButton", x, y, sf::Color()).text = text;
        return textButtonAnswer;
    }
    int zoomOutButton(int x, int y) override
    {
        add("zoomOutButton", x, y, sf::Color());
        return zoomOutAnswer;
    }
    int zoomInButton(int x, int y) override
    {
        add("zoomInButton", x, y, sf::Color());
        return zoomInAnswer;
    }

    // The calls of one kind, in order.
    std::vector<DrawCall> of(const std::string& kind) const
    {
        std::vector<DrawCall> found;
        for (const DrawCall& call : calls) {
            if (call.kind == kind)
                found.push_back(call);
        }
        return found;
    }

    std::vector<DrawCall> calls;
    int textButtonAnswer = 0;
    int zoomOutAnswer = 0;
    int zoomInAnswer = 0;

private:
    DrawCall& add(const char* kind, int x, int y, const sf::Color& colour)
    {
        DrawCall& call = calls.emplace_back();
        call.kind = kind;
        call.x = x;
        call.y = y;
        call.colour = colour;
        return call;
    }
};

} // namespace testsupport
