/*
 * Builds wire bytes in std::string, where a NUL is a byte like the rest, and converts them to and
 * from hex text. The integer writers all end in bytes(); segment() and frame() put their prefix
 * before data that is already complete, so a message is built from the inside out.
 */
#include "support/wire_bytes.h"

#include "client/net/network.h"

#include <cstdio>

namespace testsupport::wire {

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

std::string u8(int value)
{
    return bytes({value & 0xFF});
}

std::string u16(int value)
{
    // A negative value comes out in two's complement: -2 gives FF FE.
    return bytes({(value >> 8) & 0xFF, value & 0xFF});
}

std::string u32(std::uint32_t value)
{
    return bytes({static_cast<int>((value >> 24) & 0xFF), static_cast<int>((value >> 16) & 0xFF),
                  static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)});
}

std::string segment(int type, std::string_view data)
{
    // Data of 300 bytes gets the length byte 44 (300 - 256) but is still appended whole.
    return u8(type) + u8(static_cast<int>(data.size())) + std::string(data);
}

std::string header(std::uint32_t length, char first, char last)
{
    return std::string(1, first) + u32(length) + std::string(1, last);
}

std::string frame(std::string_view payload)
{
    return header(static_cast<std::uint32_t>(payload.size())) + std::string(payload);
}

std::string masked(std::string_view plain)
{
    std::string out(plain);
    for (char& c : out)
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ kStreamMask);
    return out;
}

std::string hex(std::string_view bytes)
{
    std::string out;
    for (char c : bytes) {
        char piece[4];
        // Without the step through uint8_t a negative char would be sign-extended and print as
        // FFFFFFFF.
        std::snprintf(piece, sizeof piece, "%02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
        if (!out.empty())
            out += ' ';
        out += piece;
    }
    return out;
}

std::string fromHex(std::string_view text)
{
    std::string out;
    int high = -1;
    for (char c : text) {
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            continue;
        // high is -1 while no first digit waits: "4a 1" gives 4 * 16 + 10 = 74, and the lone 1 is
        // dropped.
        if (high < 0) {
            high = value;
        } else {
            out.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    return out;
}

} // namespace testsupport::wire
