/*
 * Turns whole lists of wide texts into lists of values, and back, by running a single-element
 * conversion over the elements in input order. Most conversions hand a small lambda to one mapping
 * template that owns the allocation and the loop, while the two that touch std::vector<bool> loop
 * for themselves. An exception from an element conversion leaves the half-built result to be
 * destroyed, so the caller receives a full list or nothing.
 */
#include "trellum/conversion_list.h"

#include "platform/wide.h"

namespace Trellum {

namespace {

// The caller names Out, while In and Fn are deduced from the arguments.
template <typename Out, typename In, typename Fn>
std::vector<Out> mapEach(const std::vector<In>& in, Fn fn)
{
    std::vector<Out> out;
    out.reserve(in.size());
    for (const auto& element : in)
        out.push_back(fn(element));
    return out;
}

// Value selects the scalar overload of convert, so int 5 gives "5" and float 2.0 gives "2".
template <typename Value>
std::vector<std::wstring> valueTexts(const std::vector<Value>& in)
{
    return mapEach<std::wstring>(in, [](const Value& v) { return convert<std::wstring>(v); });
}

} // namespace

template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<std::string>& v)
{
    return mapEach<std::wstring>(v, [](const std::string& s) { return platform::widen(s); });
}

template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<std::wstring>& v)
{
    return mapEach<std::string>(v, [](const std::wstring& s) { return platform::narrow(s); });
}

template <> std::vector<bool> convert<std::vector<bool>>(const std::vector<std::wstring>& v)
{
    std::vector<bool> out;
    out.reserve(v.size());
    for (const auto& s : v)
        out.push_back(convert<bool>(s));
    return out;
}

template <> std::vector<int> convert<std::vector<int>>(const std::vector<std::wstring>& v)
{
    // {"7", "x"} gives {7, 0}: a text without a number counts as 0 here, where the float and
    // double lists throw.
    return mapEach<int>(v, [](const std::wstring& s) { return convert<int>(s); });
}

template <> std::vector<float> convert<std::vector<float>>(const std::vector<std::wstring>& v)
{
    return mapEach<float>(v, [](const std::wstring& s) { return convert<float>(s); });
}

template <> std::vector<double> convert<std::vector<double>>(const std::vector<std::wstring>& v)
{
    return mapEach<double>(v, [](const std::wstring& s) { return convert<double>(s); });
}

template <> std::vector<char> convert<std::vector<char>>(const std::vector<std::wstring>& v)
{
    // Units after the first are dropped, and the first is cut to its low byte: 0x0141 gives 0x41.
    return mapEach<char>(v, [](const std::wstring& s) { return s.empty() ? '\0' : platform::narrowUnit(s[0]); });
}

template <> std::vector<wchar_t> convert<std::vector<wchar_t>>(const std::vector<std::wstring>& v)
{
    return mapEach<wchar_t>(v, [](const std::wstring& s) { return s.empty() ? L'\0' : s[0]; });
}

template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<bool>& v)
{
    std::vector<std::wstring> out;
    out.reserve(v.size());
    // Taking the element by value yields a plain bool, which selects the bool overload and not one
    // for a packed-bit reference.
    for (bool b : v)
        out.push_back(convert<std::wstring>(b));
    return out;
}

template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<int>& v)
{
    return valueTexts(v);
}

template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<float>& v)
{
    return valueTexts(v);
}

template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<double>& v)
{
    return valueTexts(v);
}

template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<char>& v)
{
    // The value 0 becomes an empty text, which the conversion back to char reads as 0 again.
    return valueTexts(v);
}

template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<wchar_t>& v)
{
    return valueTexts(v);
}

} // namespace Trellum
