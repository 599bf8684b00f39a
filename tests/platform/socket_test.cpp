/*
 * Checks the translation of errno values to Winsock numbers, the parsing of IPv4 text, and a
 * refused connection, which stays on the loopback address and so needs no network.
 */
#include "platform/socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>

TEST(PlatformSocket, ErrnoBecomesTheWinsockNumber)
{
    struct Row {
        int errnoValue;
        int wsa;
    };
    // EPIPE, ENOENT and 0 come back unchanged, unlike the translated values. EAGAIN and
    // EWOULDBLOCK are one number on Linux and share 10035.
    const Row rows[] = {
        {ECONNRESET, 10054}, {ECONNREFUSED, 10061}, {ETIMEDOUT, 10060}, {EWOULDBLOCK, 10035}, {EAGAIN, 10035},
        {EINTR, 10004},      {ECONNABORTED, 10053}, {ENOTCONN, 10057},  {EHOSTUNREACH, 10065}, {EPIPE, EPIPE},
        {ENOENT, ENOENT},    {0, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(platform::wsaError(row.errnoValue), row.wsa) << row.errnoValue;
}

TEST(PlatformSocket, AddressesAreParsedNeverResolved)
{
    std::uint32_t address = 0;
    EXPECT_TRUE(platform::socketParseIPv4("127.0.0.1", address));
    // The address is held in network byte order, so its bytes in memory are 7F 00 00 01.
    EXPECT_EQ(address, htonl(0x7F000001));
    for (const char* text : {"localhost", "example.org", "", "1.2.3", "256.1.1.1", "LoCal"})
        EXPECT_FALSE(platform::socketParseIPv4(text, address)) << text;
}

TEST(PlatformSocket, RefusedConnectGivesTheWinsockNumber)
{
    int error = 0;
    const int listener = platform::socketOpenTcp(error);
    ASSERT_GE(listener, 0);
    // A port nobody listens on: bind one, note it and close it again.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof local;
    // The zeroed port lets the kernel choose a free one, which getsockname then writes into local.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &size), 0);
    platform::socketClose(listener);
    const int fd = platform::socketOpenTcp(error);
    ASSERT_GE(fd, 0);
    // The address is passed in network order but the port in host order, hence ntohs.
    EXPECT_FALSE(platform::socketConnect(fd, htonl(INADDR_LOOPBACK), ntohs(local.sin_port), error));
    EXPECT_EQ(error, platform::wsaConnectionRefused);
    platform::socketClose(fd);
}
