#include "client/asset/asset_tests.h"

#include "platform/process_end.h"

#include <cstdio>

namespace CVAClient {

void runAssetTests()
{
    std::fputs("Asset test environment\n", stdout);
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

} // namespace CVAClient
