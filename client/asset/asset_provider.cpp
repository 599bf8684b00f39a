#include "client/asset/asset_provider.h"

#include "platform/process_end.h"

#include <atomic>
#include <cstdio>

namespace CVAClient {

namespace {
std::atomic<AssetProvider*> provider{nullptr};
} // namespace

void AssetProvider::create()
{
    AssetProvider* none = nullptr;
    AssetProvider* made = new AssetProvider();
    if (!provider.compare_exchange_strong(none, made))
        delete made;
}

AssetProvider* AssetProvider::instance() { return provider.load(); }

void runAssetTests()
{
    std::fputs("Asset test environment\n", stdout);
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

} // namespace CVAClient
