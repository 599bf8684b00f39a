#pragma once
// The size bounds of the files the client reads from its program and data
// folders, and the one log line that says a file was not read.
//
// Any of these files may have been put in place by a user, an update or a
// mod: a link to /dev/zero, a FIFO or a gigabyte-sized file in place of one
// once ran the client out of memory or hung its start for ever. Each kind is
// read only when it is a regular file within its bound (platform::readDataFile,
// opened without waiting); anything else is refused with one line naming the
// file and why, and what the file was for goes on as for a missing file.

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace CVAClient::DataFiles {

constexpr std::size_t mebibyte = 1024 * 1024;

// Settings, character, action-bar and bookmark files, Services.ini,
// Assets.ini and an asset's own INI file: kilobytes each, so 4 MiB is far
// beyond any real one (client.ini has had this bound for long).
constexpr std::size_t iniBytes = 4 * mebibyte;
// The chat filters: at most a few hundred filters of a few kilobytes each
// (a filter's pattern is itself bounded to 4,096 bytes).
constexpr std::size_t chatFilterBytes = 1 * mebibyte;
// The description and level tables and the lore texts: the largest shipped
// table is well below a megabyte; every byte becomes a wide unit and more.
constexpr std::size_t tableBytes = 16 * mebibyte;
// A shader's source text: a few kilobytes of GLSL.
constexpr std::size_t shaderBytes = 1 * mebibyte;
// A help page, the change log and other text pages shown in a window.
constexpr std::size_t pageBytes = 4 * mebibyte;

// Writes "Skipped the file '<path>': it <reason>!" on the channel at the
// level, for a status that is neither Read nor Missing; true when it wrote.
bool logRefusal(const std::string& path, platform::DataFileStatus status, std::size_t maxBytes,
                std::int32_t channel, std::int32_t level);

// The same, for a file that several steps of a run read (Services.ini, the
// version file, the change log): the line is written for the first refusal
// of the path in this run only.
bool logRefusalOnce(const std::string& path, platform::DataFileStatus status, std::size_t maxBytes,
                    std::int32_t channel, std::int32_t level);

// platform::readDataFile, then logRefusal: true when out holds the whole
// file, false (out empty) when it is missing or was refused.
bool read(const std::string& path, std::string& out, std::size_t maxBytes, std::int32_t channel,
          std::int32_t level);
// The same with logRefusalOnce.
bool readOnce(const std::string& path, std::string& out, std::size_t maxBytes, std::int32_t channel,
              std::int32_t level);

} // namespace CVAClient::DataFiles
