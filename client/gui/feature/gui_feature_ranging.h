#pragma once
// A number with a minimum and a maximum: the fill of a progress bar, the
// position of a slider or a scroll bar. The number is one of eleven
// arithmetic types, fixed by set<T>; each record holds one member per type
// and getValue<T> reads the member of T whatever the current type is.
// set<T> and clear never call the change function; setValue<T>,
// setMinimum<T> and setMaximum<T> always do, after storing (and clamping).
//
// Long and UnsignedLong hold the platform's long and unsigned long (64 bits
// here), so set<long> stays apart from set<int>. The mappings onto a length
// and back and the steps are computed wide enough never to overflow: a
// result outside its type saturates at the limit and a NaN maps to 0.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace CVAClient {

// The eleven types a range can hold.
template <typename T>
concept RangingNumber =
    std::same_as<T, double> || std::same_as<T, float> || std::same_as<T, std::int32_t> || std::same_as<T, long> ||
    std::same_as<T, long double> || std::same_as<T, long long> || std::same_as<T, short> ||
    std::same_as<T, std::uint32_t> || std::same_as<T, unsigned long> || std::same_as<T, unsigned long long> ||
    std::same_as<T, unsigned short>;

class GuiFeatureRanging : public GuiFeature {
public:
    using Callback = std::function<void(GuiFeatureRanging*)>;

    // One member per type, in the order of Number.
    struct Record {
        double doubleValue = 0.0;
        float floatValue = 0.0f;
        std::int32_t intValue = 0;
        long longValue = 0;
        long double longDoubleValue = 0.0L;
        long long longLongValue = 0;
        short shortValue = 0;
        std::uint32_t unsignedIntValue = 0;
        unsigned long unsignedLongValue = 0;
        unsigned long long unsignedLongLongValue = 0;
        unsigned short unsignedShortValue = 0;

        template <RangingNumber T>
        T& get()
        {
            return const_cast<T&>(std::as_const(*this).get<T>());
        }
        template <RangingNumber T>
        const T& get() const
        {
            if constexpr (std::same_as<T, double>)
                return doubleValue;
            else if constexpr (std::same_as<T, float>)
                return floatValue;
            else if constexpr (std::same_as<T, std::int32_t>)
                return intValue;
            else if constexpr (std::same_as<T, long>)
                return longValue;
            else if constexpr (std::same_as<T, long double>)
                return longDoubleValue;
            else if constexpr (std::same_as<T, long long>)
                return longLongValue;
            else if constexpr (std::same_as<T, short>)
                return shortValue;
            else if constexpr (std::same_as<T, std::uint32_t>)
                return unsignedIntValue;
            else if constexpr (std::same_as<T, unsigned long>)
                return unsignedLongValue;
            else if constexpr (std::same_as<T, unsigned long long>)
                return unsignedLongLongValue;
            else
                return unsignedShortValue;
        }
    };

    template <RangingNumber T>
    static constexpr Number numberOf()
    {
        if constexpr (std::same_as<T, double>)
            return Number::Double;
        else if constexpr (std::same_as<T, float>)
            return Number::Float;
        else if constexpr (std::same_as<T, std::int32_t>)
            return Number::Int;
        else if constexpr (std::same_as<T, long>)
            return Number::Long;
        else if constexpr (std::same_as<T, long double>)
            return Number::LongDouble;
        else if constexpr (std::same_as<T, long long>)
            return Number::LongLong;
        else if constexpr (std::same_as<T, short>)
            return Number::Short;
        else if constexpr (std::same_as<T, std::uint32_t>)
            return Number::UnsignedInt;
        else if constexpr (std::same_as<T, unsigned long>)
            return Number::UnsignedLong;
        else if constexpr (std::same_as<T, unsigned long long>)
            return Number::UnsignedLongLong;
        else
            return Number::UnsignedShort;
    }

    explicit GuiFeatureRanging(GuiWidget* owner) : GuiFeature(owner) { clear(); }
    ~GuiFeatureRanging()
    {
        onChange_ = nullptr;
        owner_ = nullptr;
    }

    // All numbers 0, no type, the feature disabled.
    void clear();

    template <RangingNumber T>
    void set(const T& minimum, const T& value, const T& maximum, const bool& clamp)
    {
        clear();
        enabled_ = true;
        numberType_ = numberOf<T>();
        minimum_.get<T>() = minimum;
        value_.get<T>() = value;
        maximum_.get<T>() = maximum;
        if (clamp)
            clampValue();
    }
    template <RangingNumber T>
    void setValue(const T& value, const bool& clamp)
    {
        value_.get<T>() = value;
        if (clamp)
            clampValue();
        fireOnChange();
    }
    template <RangingNumber T>
    void setMinimum(const T& value, const bool& clamp)
    {
        minimum_.get<T>() = value;
        if (clamp)
            clampValue();
        fireOnChange();
    }
    template <RangingNumber T>
    void setMaximum(const T& value, const bool& clamp)
    {
        maximum_.get<T>() = value;
        if (clamp)
            clampValue();
        fireOnChange();
    }
    template <RangingNumber T>
    T getValue() const
    {
        return value_.get<T>();
    }
    template <RangingNumber T>
    T getMinimum() const
    {
        return minimum_.get<T>();
    }
    template <RangingNumber T>
    T getMaximum() const
    {
        return maximum_.get<T>();
    }
    Number getNumberType() const { return numberType_; }
    // The value of the current type widened without loss (0 for None), for
    // watches that compare it from frame to frame.
    long double valueAsLongDouble() const;

    // Below the minimum gives the minimum, then above the maximum the
    // maximum (so with minimum > maximum the value ends at the maximum).
    // A floating NaN gives the minimum, -inf the minimum and +inf the
    // maximum.
    void clampValue();
    // The value mapped onto 0..n: 0 for n <= 0, an empty range or the
    // minimum, n at the maximum, else n x (value - min) / (max - min)
    // truncated toward zero.
    int toLength(const int& n) const;
    int toPercent() const { return toLength(100); }
    // min + (max - min) x position / length in the current type; a length
    // of 0 or less changes nothing.
    void setFromPosition(const int& position, const int& length, const bool& clamp);
    // The value plus or minus the step, saturating at the type's limits
    // (unsigned types stop at 0).
    void increment(const unsigned& step, const bool& clamp);
    void decrement(const unsigned& step, const bool& clamp);
    void setToMinimum();
    void setToMaximum();

    std::string valueText() const;
    std::string minimumText() const;
    std::string maximumText() const;

    void setOnChange(Callback callback) { onChange_ = std::move(callback); }
    Callback getOnChange() const { return onChange_; }
    void fireOnChange();

private:
    // Calls function(std::type_identity<T>{}) for the current type; false
    // for None.
    template <typename F>
    bool withType(F&& function) const;
    std::string textOf(const Record& record) const;
    template <RangingNumber T>
    void step(const unsigned& step, bool up, const bool& clamp);

    Record maximum_;
    Record minimum_;
    Callback onChange_;
    Number numberType_ = Number::None;
    Record value_;
};

} // namespace CVAClient
