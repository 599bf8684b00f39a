#pragma once
// What the fuzz targets share: the input as text, and one temporary folder
// per process for the targets that need files (removed at exit).

#include "support/temp_folder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

inline std::string text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Units of 16 bits from pairs of bytes (little-endian); an odd last byte is
// dropped.
inline std::wstring wideText(const std::uint8_t* data, std::size_t size)
{
    std::wstring out;
    out.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        out.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    return out;
}

// The process's scratch folder, made on first use: in the memory file system
// when the machine has one, so that the files a target writes per input (and
// the syncs of the atomic writes) never wait for a disk.
inline const testsupport::TempFolder& scratch()
{
    static const testsupport::TempFolder folder("corvessa_fuzz", ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    return folder;
}

} // namespace fuzzsupport
