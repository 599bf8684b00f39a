/*
 * Gives a widget eight numbered callback slots that outside code fills and the matching invoke
 * methods run. Each invoke method forwards its arguments to one shared helper, which ignores an
 * empty slot, so callers need no test of their own. The widget passed on is the caller's argument,
 * not owner_, and the enabled state is not checked here.
 */
#pragma once
// Eight callbacks for widget code that the widget's own phases do not call;
// the button's draw calls the first with the button and the frame time.
// Callbacks 4 and 8 take an event as well.

#include "client/gui/feature/gui_feature.h"

#include <functional>
#include <utility>

namespace CVAClient {

// The event is passed only by reference in this header, so a declaration is enough to name it in
// the callback type.
class GuiEvent;

class GuiFeatureProcessable : public GuiFeature {
public:
    using Callback = std::function<void(GuiWidget*, const float&)>;
    using EventCallback = std::function<void(GuiWidget*, const float&, GuiEvent&)>;

    explicit GuiFeatureProcessable(GuiWidget* owner) : GuiFeature(owner) {}
    // Releases the callbacks and their captures before the owner pointer is dropped.
    ~GuiFeatureProcessable()
    {
        clear();
        owner_ = nullptr;
    }

    // Replaces whatever the slot held; nullptr turns the matching invoke method into a no-op.
    void setCallback1(Callback callback) { callback1_ = std::move(callback); }
    void setCallback2(Callback callback) { callback2_ = std::move(callback); }
    void setCallback3(Callback callback) { callback3_ = std::move(callback); }
    void setCallback4(EventCallback callback) { callback4_ = std::move(callback); }
    void setCallback5(Callback callback) { callback5_ = std::move(callback); }
    void setCallback6(Callback callback) { callback6_ = std::move(callback); }
    void setCallback7(Callback callback) { callback7_ = std::move(callback); }
    void setCallback8(EventCallback callback) { callback8_ = std::move(callback); }
    // Returns a copy, which may be empty. Calling it directly skips the empty test that the invoke
    // methods make.
    Callback getCallback1() const { return callback1_; }
    Callback getCallback2() const { return callback2_; }
    Callback getCallback3() const { return callback3_; }
    EventCallback getCallback4() const { return callback4_; }
    Callback getCallback5() const { return callback5_; }
    Callback getCallback6() const { return callback6_; }
    Callback getCallback7() const { return callback7_; }
    EventCallback getCallback8() const { return callback8_; }
    // The helper takes its arguments as Args&..., which binds here because widget and elapsed are
    // named parameters; a temporary passed straight to it would not compile.
    void invoke1(GuiWidget* widget, const float& elapsed) { invoke(callback1_, widget, elapsed); }
    void invoke2(GuiWidget* widget, const float& elapsed) { invoke(callback2_, widget, elapsed); }
    void invoke3(GuiWidget* widget, const float& elapsed) { invoke(callback3_, widget, elapsed); }
    // The event travels by reference all the way, so changes the callback makes to it reach the
    // caller.
    void invoke4(GuiWidget* widget, const float& elapsed, GuiEvent& event) { invoke(callback4_, widget, elapsed, event); }
    void invoke5(GuiWidget* widget, const float& elapsed) { invoke(callback5_, widget, elapsed); }
    void invoke6(GuiWidget* widget, const float& elapsed) { invoke(callback6_, widget, elapsed); }
    void invoke7(GuiWidget* widget, const float& elapsed) { invoke(callback7_, widget, elapsed); }
    void invoke8(GuiWidget* widget, const float& elapsed, GuiEvent& event) { invoke(callback8_, widget, elapsed, event); }

    // May run from inside a callback: the helper is then executing its own copy, not the slot
    // emptied here.
    void clear()
    {
        callback1_ = nullptr;
        callback2_ = nullptr;
        callback3_ = nullptr;
        callback4_ = nullptr;
        callback5_ = nullptr;
        callback6_ = nullptr;
        callback7_ = nullptr;
        callback8_ = nullptr;
    }

private:
    // Through a copy, so that a callback may replace itself.
    template <typename Function, typename... Args>
    static void invoke(const Function& function, Args&... args)
    {
        // Calling an empty std::function would throw std::bad_function_call.
        if (!function)
            return;
        // The copy also keeps the captures alive until the call returns. No member is read
        // afterwards.
        const Function copy = function;
        copy(args...);
    }

    Callback callback1_;
    Callback callback2_;
    Callback callback3_;
    EventCallback callback4_;
    Callback callback5_;
    Callback callback6_;
    Callback callback7_;
    EventCallback callback8_;
};

} // namespace CVAClient
