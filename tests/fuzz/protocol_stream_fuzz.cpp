// The game wire: frame headers, payload chunks cut at any size, the segment
// cutter with its fragments, and the dispatch of whatever was cut through the
// real table.

#include "fuzz/protocol_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    protocolharness::feed(data, size);
    return 0;
}
