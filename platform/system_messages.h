#pragma once
// The Windows error codes this project produces, and the texts the system
// gives for them. The texts stand in for the system's message table: they are
// the Windows wording, without the closing line break.

#include <cstdint>

namespace platform {

namespace winerror {
inline constexpr std::uint32_t success = 0;
inline constexpr std::uint32_t fileNotFound = 2;
inline constexpr std::uint32_t pathNotFound = 3;
inline constexpr std::uint32_t accessDenied = 5;
inline constexpr std::uint32_t invalidHandle = 6;
inline constexpr std::uint32_t invalidParameter = 87;
inline constexpr std::uint32_t dirNotRoot = 144;
inline constexpr std::uint32_t badPathname = 161;
inline constexpr std::uint32_t alreadyExists = 183;
inline constexpr std::uint32_t moreData = 234;
inline constexpr std::uint32_t noMoreItems = 259;
inline constexpr std::uint32_t badKey = 1010;
inline constexpr std::uint32_t keyDeleted = 1018;
inline constexpr std::uint32_t cancelled = 1223;
inline constexpr std::uint32_t invalidHandleState = 1609;
inline constexpr std::uint32_t functionFailed = 1627;
inline constexpr std::uint32_t unsupportedType = 1630;
} // namespace winerror

// The message for a Windows error code, or null when the table has none.
const char* systemMessageText(std::uint32_t code) noexcept;

} // namespace platform
