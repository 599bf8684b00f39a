#pragma once
// The game code's small text layer and the standard actions. The player's
// actions and the action-bar slots they fill live with the configuration
// (client/config/action_slots.h); the field layer and the standard actions
// below are built in client/world/parsefile.cpp.

#include "client/config/action_slots.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// --- Field layer and standard actions (client/world/parsefile.cpp) -----------------------
// The game code's small text layer: a line buffer, fifty field buffers that a
// line is split into at tabs, and the n-th field of any text. Main thread.

// The fatal-error source name of this module.
inline constexpr const char* kParsefileSource = "Client\\trunk\\parsefile";
inline constexpr std::size_t fieldBufferCount = 50;
// The longest field a buffer holds; longer fields are cut.
inline constexpr std::size_t fieldBufferLength = 499;
// The longest line the line buffer holds.
inline constexpr std::size_t lineBufferLength = 599;

// The line being processed (without its line end) and its fields.
inline std::string line_buffer;
inline std::array<std::string, fieldBufferCount> field_buffers{};

// Prepares the fifty field buffers (start-up), empty.
void alloc_field_buffers();
// The n-th field (from 1) of the text split at the separator, quotes
// dropped (a closing quote leaves a blank) and cut at 499 bytes; none when
// the text ends before field n begins, "" for an empty field.
std::optional<std::string> get_field(const std::string& text, std::int32_t n, char separator);
// Splits line_buffer at tabs into the field buffers (all cleared first),
// warning about every byte outside 32..122, which is kept.
void read_fields();
// Upper-cases a to z of field buffer n, within its first 199 characters.
void upper_field(std::size_t n);
// Opens a data file for reading and writing, positioned at its start; a
// missing file is created empty with a warning. Null, with an error logged,
// when neither works, or when it is not a regular file or is larger than
// DataFiles::tableBytes. The caller closes it with close_data_file.
std::FILE* open_data_file(const std::string& path);
// Closes a data file; a failed close prints "*** Error *** Closing file"
// with the system's reason on the error stream.
void close_data_file(std::FILE* file);
// Adds or updates the sixteen standard actions, then gives the logged-on
// character's slot names their hotkeys.
void init_standard_actions();
