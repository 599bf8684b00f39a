#pragma once
// The messages the client queued for the game server, read back as short
// texts, for tests that check what a key, a click or a drawing step sent.
// Header-only: only test binaries that link the client's game library
// include it.

#include "client/net/clientmsgs.h"
#include "client/net/network.h"
#include "support/wire_bytes.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One queued message as a text: "input <text>", "target <id>,<kind>",
// "type <id>", "detail <id>", "sync <value>"; any other as its bytes in hex.
inline std::string outgoingText(const Package& package)
{
    const std::string bytes(package.bytes.begin(), package.bytes.begin() + package.length);
    const auto byte = [&bytes](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])); };
    const auto be16 = [&](std::size_t at) { return static_cast<std::int32_t>(byte(at) << 8 | byte(at + 1)); };
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3));
    };
    if (bytes.size() >= 2) {
        switch (byte(0)) {
        case kOutInput:
            return "input " + bytes.substr(2);
        case kOutTarget:
            if (bytes.size() == 7)
                return "target " + std::to_string(be32(2)) + "," + std::to_string(byte(6));
            break;
        case kOutRequestType:
            if (bytes.size() == 4)
                return "type " + std::to_string(be16(2));
            break;
        case kOutRequestDetail:
            if (bytes.size() == 4)
                return "detail " + std::to_string(be16(2));
            break;
        case kOutSync:
            if (bytes.size() == 4)
                return "sync " + std::to_string(be16(2));
            break;
        default:
            break;
        }
    }
    return wire::hex(bytes);
}

// What was queued since the last call, in order, as texts.
inline std::vector<std::string> takeOutgoingTexts()
{
    std::vector<std::string> texts;
    for (const Package& package : take_outgoing_packages_for_testing())
        texts.push_back(outgoingText(package));
    return texts;
}

// What a test's subject sent to the server and called besides, in one
// order: every access first appends the messages queued since the last one,
// so a call recorded with push_back lands after the messages sent before it.
class SentLog {
public:
    void push_back(std::string text)
    {
        drain();
        lines_.push_back(std::move(text));
    }
    const std::vector<std::string>& lines() const
    {
        drain();
        return lines_;
    }
    bool empty() const { return lines().empty(); }
    std::size_t size() const { return lines().size(); }
    const std::string& operator[](std::size_t index) const { return lines()[index]; }
    const std::string& back() const { return lines().back(); }
    void clear()
    {
        drain();
        lines_.clear();
    }
    friend bool operator==(const SentLog& log, const std::vector<std::string>& expected)
    {
        return log.lines() == expected;
    }
    friend void PrintTo(const SentLog& log, std::ostream* out)
    {
        *out << "{";
        for (std::size_t i = 0; i < log.lines().size(); ++i)
            *out << (i == 0 ? " \"" : ", \"") << log.lines()[i] << "\"";
        *out << " }";
    }

private:
    void drain() const
    {
        for (std::string& text : takeOutgoingTexts())
            lines_.push_back(std::move(text));
    }
    mutable std::vector<std::string> lines_;
};

} // namespace testsupport
