#pragma once
// Bytes of the game wire for tests, written as field lists: big-endian
// writers, segments, frames and the stream mask. Plain bytes unless a name
// says masked. Shared by the protocol tests, the fake game server, the fuzz
// seeds and the benchmarks.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace testsupport::wire {

// Bytes from a list of values 0..255.
std::string bytes(std::initializer_list<int> values);
std::string u8(int value);
std::string u16(int value);
std::string u32(std::uint32_t value);

// type | length | data (the length byte is data.size(), cut to 8 bits).
std::string segment(int type, std::string_view data);
// '^' | payload length u32 | '^' | payload.
std::string frame(std::string_view payload);
// A frame header announcing length, with the given markers.
std::string header(std::uint32_t length, char first = '^', char last = '^');
// Every byte XORed with the stream mask (masking twice gives the plain bytes).
std::string masked(std::string_view plain);

// "02 03 61": bytes as space-separated hex pairs.
std::string hex(std::string_view bytes);
// The reverse of hex; spaces are ignored.
std::string fromHex(std::string_view text);

} // namespace testsupport::wire
