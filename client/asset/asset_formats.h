#pragma once
// The format tables of the asset families: one row per format number, with
// the format's name and its file name extensions in their order.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CVAClient {

struct AssetFormatRow {
    const char* name;
    std::vector<std::string> extensions;
};

// The row of the format; null for a number outside the table.
template <std::size_t N>
const AssetFormatRow* findFormat(const std::array<AssetFormatRow, N>& table, std::int32_t format)
{
    return format >= 0 && static_cast<std::size_t>(format) < N ? &table[static_cast<std::size_t>(format)] : nullptr;
}

} // namespace CVAClient
