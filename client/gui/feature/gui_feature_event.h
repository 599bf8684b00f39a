/*
 * Holds one replaceable callback for each of eight application events. The class has no method
 * that fires them: whoever raises an event fetches the callback through its getter and must test
 * it for empty before calling it with the widget. The slots are independent of each other, and a
 * second setter call for the same event replaces the first callback instead of adding to it.
 */
#pragma once
// A widget's reactions to the application events (connection, game entry,
// window changes). The root's broadcasts call the callback of the event
// with the widget while the feature is enabled, hidden widgets included.

#include "client/gui/feature/gui_feature.h"

#include <functional>
#include <utility>

namespace CVAClient {

class GuiFeatureEvent : public GuiFeature {
public:
    using Callback = std::function<void(GuiWidget*)>;

    explicit GuiFeatureEvent(GuiWidget* owner) : GuiFeature(owner) {}
    // The callbacks go first, so whatever they captured is released while owner_ is still set.
    ~GuiFeatureEvent()
    {
        clear();
        owner_ = nullptr;
    }

    // Passing nullptr empties a single slot; the other seven keep their callbacks.
    void setOnClientConnect(Callback callback) { onClientConnect_ = std::move(callback); }
    void setOnClientDisconnect(Callback callback) { onClientDisconnect_ = std::move(callback); }
    void setOnClientExit(Callback callback) { onClientExit_ = std::move(callback); }
    void setOnClientReconnect(Callback callback) { onClientReconnect_ = std::move(callback); }
    void setOnIngameEntered(Callback callback) { onIngameEntered_ = std::move(callback); }
    void setOnIngameEntering(Callback callback) { onIngameEntering_ = std::move(callback); }
    void setOnWindowMode(Callback callback) { onWindowMode_ = std::move(callback); }
    void setOnWindowResize(Callback callback) { onWindowResize_ = std::move(callback); }
    // The getters return copies, so a caller can run the result even if the callback replaces or
    // clears its own slot meanwhile. Calling the copy of an unset slot throws
    // std::bad_function_call.
    Callback getOnClientConnect() const { return onClientConnect_; }
    Callback getOnClientDisconnect() const { return onClientDisconnect_; }
    Callback getOnClientExit() const { return onClientExit_; }
    Callback getOnClientReconnect() const { return onClientReconnect_; }
    Callback getOnIngameEntered() const { return onIngameEntered_; }
    Callback getOnIngameEntering() const { return onIngameEntering_; }
    Callback getOnWindowMode() const { return onWindowMode_; }
    Callback getOnWindowResize() const { return onWindowResize_; }

    // Touches the callbacks alone: the owner and the enabled state stay as they were.
    void clear()
    {
        onClientConnect_ = nullptr;
        onClientDisconnect_ = nullptr;
        onClientExit_ = nullptr;
        onClientReconnect_ = nullptr;
        onIngameEntered_ = nullptr;
        onIngameEntering_ = nullptr;
        onWindowMode_ = nullptr;
        onWindowResize_ = nullptr;
    }

private:
    Callback onClientConnect_;
    Callback onClientDisconnect_;
    Callback onClientExit_;
    Callback onClientReconnect_;
    Callback onIngameEntered_;
    Callback onIngameEntering_;
    Callback onWindowMode_;
    Callback onWindowResize_;
};

} // namespace CVAClient
