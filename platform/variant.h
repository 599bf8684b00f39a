#pragma once
// A small tagged value with the type numbers of the Windows VARIANT
// (VARTYPE). It carries what the WMI provider reports and what the library's
// value holder takes over. Every payload field is always initialised, so a
// reader of the wrong field gets 0 or an empty text, never garbage.
//
// Which field a type uses:
//  - signedValue: VT_I1, VT_I2, VT_I4, VT_I8, VT_INT, VT_CY (unscaled, in
//    ten-thousandths), VT_HRESULT, VT_INT_PTR, VT_BOOL (-1 is true);
//    32-bit numbers are stored already extended to 64 bits;
//  - unsignedValue: VT_UI1, VT_UI2, VT_UI4, VT_UI8, VT_UINT, VT_UINT_PTR,
//    VT_ERROR (the 32-bit code), and the address-like payload of VT_PTR, a
//    bare VT_ARRAY and a bare VT_BYREF;
//  - realValue: VT_R4 (widened), VT_R8, VT_DECIMAL;
//  - text: VT_BSTR, VT_LPSTR, VT_LPWSTR, VT_DATE (a WMI datetime text);
//  - texts: VT_ARRAY | VT_BSTR;
//  - nested: VT_VARIANT.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_RECORD = 36,
    VT_INT_PTR = 37,
    VT_UINT_PTR = 38,
    VT_FILETIME = 64,
    VT_BLOB = 65,
    VT_STREAM = 66,
    VT_STORAGE = 67,
    VT_STREAMED_OBJECT = 68,
    VT_STORED_OBJECT = 69,
    VT_BLOB_OBJECT = 70,
    VT_CF = 71,
    VT_CLSID = 72,
    VT_VERSIONED_STREAM = 73,
    VT_BSTR_BLOB = 0xFFF,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_RESERVED = 0x8000,
    VT_ILLEGAL = 0xFFFF,
};

struct Variant {
    std::uint16_t type = VT_EMPTY;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    double realValue = 0.0;
    std::wstring text;
    std::vector<std::wstring> texts;
    std::unique_ptr<Variant> nested;

    Variant() = default;
    // Copies are deep: each copy owns its own nested value.
    Variant(const Variant& other);
    Variant& operator=(const Variant& other);
    Variant(Variant&&) noexcept = default;
    Variant& operator=(Variant&&) noexcept = default;
    ~Variant() = default;

    static Variant null();
    static Variant ofText(std::wstring value);
    // A VT_I4 holding the true value, 64-bit when needed, as WMI reports
    // its numeric properties.
    static Variant ofInt(std::int64_t value);
};

} // namespace platform
