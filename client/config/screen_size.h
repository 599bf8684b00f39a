#pragma once
// The configured window size that the newer interface lays its windows out
// in. The configuration copies video.resolutionWidth and
// video.resolutionHeight into it when it initialises and loads; the newer
// interface reads it.

#include <cstdint>

namespace CVAClient {

inline std::uint32_t screenWidth = 0;
inline std::uint32_t screenHeight = 0;

} // namespace CVAClient
