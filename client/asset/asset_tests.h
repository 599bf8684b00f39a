#pragma once
// The asset test environment, chosen by client.testEnvironment = "asset".

namespace CVAClient {

// Runs the asset tests and ends the process (start-up form: reports itself
// and ends).
void runAssetTests();

} // namespace CVAClient
