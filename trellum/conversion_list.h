#pragma once
// Value-list conversions between a vector of wide texts and a vector of
// values, shared by the INI and registry objects. Each returns a new vector
// with one element per input element, in order:
//
//   convert<std::vector<std::wstring>>(std::vector<std::string>)  widened
//   convert<std::vector<std::string>>(std::vector<std::wstring>)  narrowed
//   convert<std::vector<bool>>(std::vector<std::wstring>)         convert<bool>
//   convert<std::vector<int>>(std::vector<std::wstring>)          convert<int>
//   convert<std::vector<float>>(std::vector<std::wstring>)        convert<float>
//   convert<std::vector<double>>(std::vector<std::wstring>)       convert<double>
//   convert<std::vector<char>>(std::vector<std::wstring>)         low byte of the first unit, 0 if empty
//   convert<std::vector<wchar_t>>(std::vector<std::wstring>)      first unit, 0 if empty
//   convert<std::vector<std::wstring>>(std::vector<bool|int|float|double|char|wchar_t>)
//       each value's text: "true"/"false", decimal, trimmed "%f", or a
//       one-unit text (a char sign-extended; the value 0 gives "").
//
// Failures: the int, float and double element conversions throw what
// convert<int>/<float>/<double> throw (std::out_of_range, and for float and
// double also std::invalid_argument); the first bad element ends the
// conversion. Every other conversion never fails.

#include "trellum/conversion.h"

#include <string>
#include <vector>

namespace Trellum {

template <typename T> T convert(const std::vector<std::string>& v);
template <typename T> T convert(const std::vector<std::wstring>& v);
template <typename T> T convert(const std::vector<bool>& v);
template <typename T> T convert(const std::vector<int>& v);
template <typename T> T convert(const std::vector<float>& v);
template <typename T> T convert(const std::vector<double>& v);
template <typename T> T convert(const std::vector<char>& v);
template <typename T> T convert(const std::vector<wchar_t>& v);

template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<std::string>& v);
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<std::wstring>& v);
template <> std::vector<bool> convert<std::vector<bool>>(const std::vector<std::wstring>& v);
template <> std::vector<int> convert<std::vector<int>>(const std::vector<std::wstring>& v);
template <> std::vector<float> convert<std::vector<float>>(const std::vector<std::wstring>& v);
template <> std::vector<double> convert<std::vector<double>>(const std::vector<std::wstring>& v);
template <> std::vector<char> convert<std::vector<char>>(const std::vector<std::wstring>& v);
template <> std::vector<wchar_t> convert<std::vector<wchar_t>>(const std::vector<std::wstring>& v);
template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<bool>& v);
template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<int>& v);
template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<float>& v);
template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<double>& v);
template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<char>& v);
template <> std::vector<std::wstring> convert<std::vector<std::wstring>>(const std::vector<wchar_t>& v);

} // namespace Trellum
