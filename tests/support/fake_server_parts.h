#pragma once
// The parts that the fake HTTP and HTTPS servers share: the listening socket,
// the bounded accept, the request head and the polite close. Internal to
// tests/support.

#include "support/fake_http_server.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace testsupport::parts {

// Every wait of the fakes is cut into slices of this many milliseconds, so
// that stop() ends it quickly.
constexpr int pollSliceMs = 50;

// A socket listening on 127.0.0.1 at port, or at an ephemeral port when
// port is 0, which then goes to port. Throws std::runtime_error, its message starting with who, when it cannot.
int listenOnLoopback(std::uint16_t& port, const std::string& who);

// A connection waiting on the listening socket, or -1 when none came within
// one slice.
int acceptWithinSlice(int listenFd);

// Text without leading blanks and without trailing blanks and CR.
std::string trimmed(std::string_view text);

// The request line and headers of a head (the empty line that ends it may be
// there or not) into request. False for a request line without a method,
// target and version.
bool parseHead(std::string_view head, ReceivedRequest& request);

// Ends a conversation politely: no more writes, then a short wait for the
// client to close, so that no reset cuts off what was sent.
void closeGently(int fd, const std::function<bool()>& stopping);

} // namespace testsupport::parts
