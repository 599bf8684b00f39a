/*
 * Converts whole texts one unit per byte and back with the header's two helpers, so lengths stay
 * equal and zero bytes inside a text survive.
 */
#include "platform/wide.h"

#include <algorithm>

namespace platform {

std::wstring widen(std::string_view text)
{
    std::wstring out(text.size(), L'\0');
    std::transform(text.begin(), text.end(), out.begin(), widenByte);
    return out;
}

std::string narrow(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t u : text)
        out.push_back(narrowUnit(u));
    return out;
}

} // namespace platform
