#pragma once
// A number with a minimum and a maximum: the fill of a progress bar, the
// position of a slider. This holds the Int range (signed 32-bit); the other
// number types grow here. set<int> never calls the change function;
// setValue<int>, setMinimum<int> and setMaximum<int> always do, after
// storing (and clamping).

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace CVAClient {

class GuiFeatureRanging : public GuiFeature {
public:
    using Callback = std::function<void(GuiFeatureRanging*)>;

    explicit GuiFeatureRanging(GuiWidget* owner) : GuiFeature(owner) { clear(); }
    ~GuiFeatureRanging() { onChange_ = nullptr; }

    // All numbers 0, no type, the feature disabled.
    void clear();

    template <std::same_as<std::int32_t> T>
    void set(const T& minimum, const T& value, const T& maximum, const bool& clamp)
    {
        clear();
        enabled_ = true;
        numberType_ = Number::Int;
        minimum_ = minimum;
        value_ = value;
        maximum_ = maximum;
        if (clamp)
            clampValue();
    }
    template <std::same_as<std::int32_t> T>
    void setValue(const T& value, const bool& clamp)
    {
        value_ = value;
        if (clamp)
            clampValue();
        fireOnChange();
    }
    template <std::same_as<std::int32_t> T>
    void setMinimum(const T& value, const bool& clamp)
    {
        minimum_ = value;
        if (clamp)
            clampValue();
        fireOnChange();
    }
    template <std::same_as<std::int32_t> T>
    void setMaximum(const T& value, const bool& clamp)
    {
        maximum_ = value;
        if (clamp)
            clampValue();
        fireOnChange();
    }
    template <std::same_as<std::int32_t> T>
    T getValue() const
    {
        return value_;
    }
    template <std::same_as<std::int32_t> T>
    T getMinimum() const
    {
        return minimum_;
    }
    template <std::same_as<std::int32_t> T>
    T getMaximum() const
    {
        return maximum_;
    }
    Number getNumberType() const { return numberType_; }

    // Below the minimum gives the minimum, then above the maximum the
    // maximum (so with minimum > maximum the value ends at the maximum).
    void clampValue();
    // The value mapped onto 0..n: 0 for n <= 0, an empty range or the
    // minimum, n at the maximum, else n x (value - min) / (max - min)
    // truncated, without overflow for any Int range.
    int toLength(const int& n) const;
    int toPercent() const { return toLength(100); }
    std::string valueText() const;

    void setOnChange(Callback callback) { onChange_ = std::move(callback); }
    Callback getOnChange() const { return onChange_; }
    void fireOnChange();

private:
    std::int32_t maximum_ = 0;
    std::int32_t minimum_ = 0;
    Callback onChange_;
    Number numberType_ = Number::None;
    std::int32_t value_ = 0;
};

} // namespace CVAClient
