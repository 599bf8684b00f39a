#pragma once
// The process-wide asset provider (start-up form: creation only).

namespace CVAClient {

class AssetProvider {
public:
    // Creates the provider when none exists.
    static void create();
    // The provider, or null before create.
    static AssetProvider* instance();

private:
    AssetProvider() = default;
};

// The asset test environment: reports itself and ends the process.
void runAssetTests();

} // namespace CVAClient
