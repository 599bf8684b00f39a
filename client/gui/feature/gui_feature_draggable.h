#pragma once
// Drags a widget with the mouse. This holds the drag handle (the part of
// the owner that starts a drag, relative to its absolute position) and the
// running flag; the drag itself grows here.

#include "client/gui/feature/gui_feature.h"

#include <SFML/Graphics/Rect.hpp>

namespace CVAClient {

class GuiEvent;

class GuiFeatureDraggable : public GuiFeature {
public:
    explicit GuiFeatureDraggable(GuiWidget* owner) : GuiFeature(owner) {}

    void prepare(const float&) {}
    void update(const float&, GuiEvent&) {}
    void execute(const float&) {}

    // With enable and a non-zero width and height the handle is used and
    // stored; otherwise it is switched off and zeroed.
    void setHandle(const bool& enable, const int& left, const int& top, const int& width, const int& height)
    {
        useHandle_ = enable && width != 0 && height != 0;
        handle_ = useHandle_ ? sf::IntRect(left, top, width, height) : sf::IntRect();
    }
    sf::IntRect getHandle() const { return handle_; }
    bool isUseHandle() const { return useHandle_; }
    bool isDragging() const { return dragging_; }

private:
    bool useHandle_ = false;
    sf::IntRect handle_;
    bool dragging_ = false;
};

} // namespace CVAClient
