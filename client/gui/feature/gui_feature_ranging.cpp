/*
 * Clamps, maps, steps and prints a number whose type is known only at run time. withType turns
 * numberType_ into a compile-time type and hands it to a generic lambda, so each operation is
 * written once; with no type set the lambda is skipped and results stay 0 or empty. Operations
 * that change the value, apart from clear and clampValue, end in setValue, which stores, clamps on
 * request and then fires the change callback. A type must therefore be chosen with set before any
 * of them has an effect.
 */
#include "client/gui/feature/gui_feature_ranging.h"

#include "trellum/conversion.h"

#include <climits>
#include <cmath>
#include <limits>

namespace CVAClient {

namespace {

// The mappings and steps compute in 128 bits and saturate into the type:
// computed in the type itself, n times a wide span overflows (a slider over
// the full int range drew its knob at a negative offset) and a signed step
// past the type's end is undefined.
using Wide = __int128;

// The wide integer saturated into T.
template <typename T>
T saturate(Wide value)
{
    // The limits are tested before the cast, which would otherwise wrap: 70000 into a short gives
    // 32767, and -1 into an unsigned type gives 0.
    if (value < static_cast<Wide>(std::numeric_limits<T>::lowest()))
        return std::numeric_limits<T>::lowest();
    if (value > static_cast<Wide>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// A finite long double saturated into T; NaN gives 0 for integer types.
template <typename T>
T saturateFloating(long double value)
{
    // NaN fails both comparisons below and would reach the final cast, which is undefined for an
    // integer type.
    if (std::isnan(value))
        return std::is_floating_point_v<T> ? static_cast<T>(value) : T{};
    // A floating type keeps an infinity as it is, while a finite value too low for it, such as
    // -1e300 for a float, stops at its lowest number.
    if (value < static_cast<long double>(std::numeric_limits<T>::lowest()))
        return std::is_floating_point_v<T> && std::isinf(value) ? static_cast<T>(value)
                                                                : std::numeric_limits<T>::lowest();
    if (value > static_cast<long double>(std::numeric_limits<T>::max()))
        return std::is_floating_point_v<T> && std::isinf(value) ? static_cast<T>(value)
                                                                : std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

} // namespace

// The empty tag object only carries the type, from which the lambda deduces T. For Number::None
// the function is never called, so callers set their default result beforehand.
template <typename F>
bool GuiFeatureRanging::withType(F&& function) const
{
    switch (numberType_) {
    case Number::Double: function(std::type_identity<double>{}); return true;
    case Number::Float: function(std::type_identity<float>{}); return true;
    case Number::Int: function(std::type_identity<std::int32_t>{}); return true;
    case Number::Long: function(std::type_identity<long>{}); return true;
    case Number::LongDouble: function(std::type_identity<long double>{}); return true;
    case Number::LongLong: function(std::type_identity<long long>{}); return true;
    case Number::Short: function(std::type_identity<short>{}); return true;
    case Number::UnsignedInt: function(std::type_identity<std::uint32_t>{}); return true;
    case Number::UnsignedLong: function(std::type_identity<unsigned long>{}); return true;
    case Number::UnsignedLongLong: function(std::type_identity<unsigned long long>{}); return true;
    case Number::UnsignedShort: function(std::type_identity<unsigned short>{}); return true;
    default: return false;
    }
}

// onChange_ is left alone, so a callback survives set, which calls this first and then enables the
// feature again.
void GuiFeatureRanging::clear()
{
    maximum_ = Record{};
    minimum_ = Record{};
    value_ = Record{};
    numberType_ = Number::None;
    enabled_ = false;
}

long double GuiFeatureRanging::valueAsLongDouble() const
{
    long double result = 0.0L;
    withType([&]<typename T>(std::type_identity<T>) { result = static_cast<long double>(value_.get<T>()); });
    return result;
}

// Writes to the record directly and fires no callback; going through setValue would recurse, since
// setValue calls this method. With 0..10 a value of 15 becomes 10.
void GuiFeatureRanging::clampValue()
{
    auto* self = this;
    withType([self]<typename T>(std::type_identity<T>) {
        T& value = self->value_.get<T>();
        // NaN passes every comparison and would stay: every length mapped
        // from it (knob, fill) is undefined. It becomes the minimum.
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(value))
                value = self->minimum_.get<T>();
        }
        if (value < self->minimum_.get<T>())
            value = self->minimum_.get<T>();
        // Tested last, so the maximum wins over a larger minimum: with minimum 10 and maximum 5, a
        // 7 is first raised to 10 and then lowered to 5.
        if (value > self->maximum_.get<T>())
            value = self->maximum_.get<T>();
    });
}

// With a range of 0..200 and a value of 50, a length of 100 gives 100 * 50 / 200 = 25.
int GuiFeatureRanging::toLength(const int& n) const
{
    int result = 0;
    if (n <= 0)
        return 0;
    withType([&]<typename T>(std::type_identity<T>) {
        const T minimum = minimum_.get<T>();
        const T maximum = maximum_.get<T>();
        const T value = value_.get<T>();
        // Equal limits must leave here, because the span computed below would be a zero divisor.
        if (minimum == maximum || value == minimum)
            return;
        // The exact maximum skips the arithmetic, so floating rounding followed by truncation
        // can't leave a full bar one unit short.
        if (value == maximum) {
            result = n;
            return;
        }
        if constexpr (std::is_floating_point_v<T>) {
            const long double length = static_cast<long double>(n) *
                                       (static_cast<long double>(value) - static_cast<long double>(minimum)) /
                                       (static_cast<long double>(maximum) - static_cast<long double>(minimum));
            result = saturateFloating<int>(std::trunc(length));
        } else {
            // n < 2^31 times a span < 2^65 fits 128 bits; division truncates
            // toward zero.
            const Wide span = static_cast<Wide>(maximum) - static_cast<Wide>(minimum);
            // A value stored without clamping can lie outside the range, and the result then lies
            // outside 0..n: 15 in 0..10 with n = 100 gives 150.
            const Wide offset = static_cast<Wide>(value) - static_cast<Wide>(minimum);
            // The product comes first; offset / span alone would truncate to 0 for any value
            // between the limits.
            result = saturate<int>(static_cast<Wide>(n) * offset / span);
        }
    });
    return result;
}

// Runs toLength backwards: position 25 of 100 in 0..200 gives 50. Both directions truncate for
// integers, so a round trip can lose the position: with 0..10 and length 3, position 1 gives 3,
// which maps back to 0.
void GuiFeatureRanging::setFromPosition(const int& position, const int& length, const bool& clamp)
{
    // Returns before anything is stored, so no callback fires either.
    if (length <= 0)
        return;
    withType([&]<typename T>(std::type_identity<T>) {
        const T minimum = minimum_.get<T>();
        const T maximum = maximum_.get<T>();
        T value{};
        if constexpr (std::is_floating_point_v<T>) {
            const long double span = static_cast<long double>(maximum) - static_cast<long double>(minimum);
            value = saturateFloating<T>(static_cast<long double>(minimum) + span * position / length);
        } else {
            // Subtracting in the wide type keeps the span negative when an unsigned minimum
            // exceeds the maximum, where the type itself would wrap.
            const Wide span = static_cast<Wide>(maximum) - static_cast<Wide>(minimum);
            value = saturate<T>(static_cast<Wide>(minimum) + span * position / length);
        }
        // The position isn't limited to 0..length, so without clamp a pointer beyond either end
        // can store a value outside the range.
        setValue<T>(value, clamp);
    });
}

// Saturates at the type's limits first and applies the range only if clamp is set: an unsigned
// short 3 minus 5 is -2 in the wide type and becomes 0.
template <RangingNumber T>
void GuiFeatureRanging::step(const unsigned& step, bool up, const bool& clamp)
{
    const T value = value_.get<T>();
    T next{};
    if constexpr (std::is_floating_point_v<T>) {
        // A step smaller than the type's precision at this size is lost: a float of 16777216 plus
        // 1 stays 16777216.
        next = up ? value + static_cast<T>(step) : value - static_cast<T>(step);
    } else {
        const Wide wide = up ? static_cast<Wide>(value) + step : static_cast<Wide>(value) - step;
        next = saturate<T>(wide);
    }
    // The callback fires even when the value was already at its limit and did not change.
    setValue<T>(next, clamp);
}

// The parameter is called stepSize because one named step would hide the member template called in
// the lambda.
void GuiFeatureRanging::increment(const unsigned& stepSize, const bool& clamp)
{
    withType([&]<typename T>(std::type_identity<T>) { step<T>(stepSize, true, clamp); });
}

void GuiFeatureRanging::decrement(const unsigned& stepSize, const bool& clamp)
{
    withType([&]<typename T>(std::type_identity<T>) { step<T>(stepSize, false, clamp); });
}

// Clamping still applies, so with a minimum above the maximum the value ends at the maximum.
void GuiFeatureRanging::setToMinimum()
{
    withType([&]<typename T>(std::type_identity<T>) { setValue<T>(minimum_.get<T>(), true); });
}

void GuiFeatureRanging::setToMaximum()
{
    withType([&]<typename T>(std::type_identity<T>) { setValue<T>(maximum_.get<T>(), true); });
}

// The record is read through the current type, the only member that set filled in; without a type
// the text is empty.
std::string GuiFeatureRanging::textOf(const Record& record) const
{
    std::string text;
    withType([&]<typename T>(std::type_identity<T>) { text = Trellum::toString(record.get<T>()); });
    return text;
}

std::string GuiFeatureRanging::valueText() const { return textOf(value_); }
std::string GuiFeatureRanging::minimumText() const { return textOf(minimum_); }
std::string GuiFeatureRanging::maximumText() const { return textOf(maximum_); }

// The copy lets the callback replace onChange_ while it runs. A callback that calls setValue,
// setMinimum or setMaximum on this range comes back here, so it needs its own condition to stop.
void GuiFeatureRanging::fireOnChange()
{
    if (!onChange_)
        return;
    const Callback copy = onChange_;
    copy(this);
}

} // namespace CVAClient
