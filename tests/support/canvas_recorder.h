#pragma once
// Records what the older game screen draws through the Canvas: installs
// itself as the canvas recorder while it lives, keeps every call in order and
// puts back the recorder that was there before. Header only, so only
// binaries that link the client library include it.

#include "client/stretch/canvas.h"

#include <string>
#include <vector>

namespace testsupport {

class CanvasRecorder {
public:
    CanvasRecorder() : previous_(canvasRecorder) { canvasRecorder = &calls; }
    ~CanvasRecorder() { canvasRecorder = previous_; }
    CanvasRecorder(const CanvasRecorder&) = delete;
    CanvasRecorder& operator=(const CanvasRecorder&) = delete;

    // The calls of one kind, in order.
    std::vector<CanvasCall> of(const std::string& what) const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : calls) {
            if (call.what == what)
                found.push_back(call);
        }
        return found;
    }

    // The calls on one sheet, in order.
    std::vector<CanvasCall> on(const SpriteSheet* sheet) const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : calls) {
            if (call.sheet == sheet)
                found.push_back(call);
        }
        return found;
    }

    std::vector<CanvasCall> calls;

private:
    std::vector<CanvasCall>* previous_;
};

} // namespace testsupport
