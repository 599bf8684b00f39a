#include "client/gui/feature/gui_feature_ranging.h"

namespace CVAClient {

void GuiFeatureRanging::clear()
{
    maximum_ = 0;
    minimum_ = 0;
    value_ = 0;
    numberType_ = Number::None;
    enabled_ = false;
}

void GuiFeatureRanging::clampValue()
{
    if (numberType_ == Number::None)
        return;
    if (value_ < minimum_)
        value_ = minimum_;
    if (value_ > maximum_)
        value_ = maximum_;
}

int GuiFeatureRanging::toLength(const int& n) const
{
    if (numberType_ == Number::None || n <= 0 || minimum_ == maximum_ || value_ == minimum_)
        return 0;
    if (value_ == maximum_)
        return n;
    // In 64 bits: a span such as 0..2 000 000 000 times n overflows 32.
    const std::int64_t span = static_cast<std::int64_t>(maximum_) - minimum_;
    const std::int64_t offset = static_cast<std::int64_t>(value_) - minimum_;
    return static_cast<int>(static_cast<std::int64_t>(n) * offset / span);
}

std::string GuiFeatureRanging::valueText() const
{
    return numberType_ == Number::None ? std::string() : std::to_string(value_);
}

void GuiFeatureRanging::fireOnChange()
{
    if (!onChange_)
        return;
    const Callback copy = onChange_;
    copy(this);
}

} // namespace CVAClient
