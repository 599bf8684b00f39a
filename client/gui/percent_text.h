#pragma once
// The share of a value in its maximum as a percent text, as the status
// window's gauges and the game screen's cargo bar show it.

#include <cstdint>
#include <string>

namespace CVAClient {

// value x 100 / maximum, taken in float, with two decimals that are dropped
// when both are zero, then "%": 50 of 200 gives "25%", 1 of 3 "33.33%",
// 1 of 8 "12.50%". A maximum of 0 gives "0%".
std::string percentText(const std::int32_t& value, const std::int32_t& maximum);

} // namespace CVAClient
