#pragma once
// The asset test environment, chosen by client.testEnvironment = "asset".

namespace CVAClient {

// Runs the asset tests and ends the process.
// Stand-in: will load and show every kind of asset for a visual check; until
// then it reports itself and ends.
void runAssetTests();

} // namespace CVAClient
