#include "platform/wide.h"

namespace platform {

std::wstring widen(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(widenByte(c));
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
