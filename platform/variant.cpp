/*
 * Supplies the deep copies of the tagged value and short ways to build its null, text and number
 * forms.
 */
#include "platform/variant.h"

namespace platform {

// A unique_ptr cannot be copied, so the nested value is built anew, which repeats this constructor
// down the chain until a null pointer ends it.
Variant::Variant(const Variant& other)
    : type(other.type), signedValue(other.signedValue), unsignedValue(other.unsignedValue),
      realValue(other.realValue), text(other.text), texts(other.texts),
      nested(other.nested ? std::make_unique<Variant>(*other.nested) : nullptr)
{
}

Variant& Variant::operator=(const Variant& other)
{
    if (this != &other) {
        // Copying first leaves the target unchanged if the copy throws, and keeps the source
        // readable when it is the target's own nested value.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant Variant::null()
{
    Variant v;
    v.type = VT_NULL;
    return v;
}

Variant Variant::ofText(std::wstring value)
{
    Variant v;
    v.type = VT_BSTR;
    v.text = std::move(value);
    return v;
}

Variant Variant::ofInt(std::int64_t value)
{
    Variant v;
    v.type = VT_I4;
    v.signedValue = value;
    return v;
}

} // namespace platform
