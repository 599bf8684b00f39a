#pragma once
// The client's one road for an error it cannot go on from. Every layer calls
// fatalError; the exit routine installs the handler that shows the error,
// logs it, may offer a restart and ends the client. The lower layers (assets,
// audio, configuration) reach it through this header, so they never include
// from the upper layers.
//
// The message is data, never a format string. The source file names where
// the error arose; it is neither shown nor logged.

#include <functional>
#include <string>

namespace CVAClient {

using FatalErrorHandler =
    std::function<void(const std::string& message, const std::string& sourceFile, bool retryAllowed)>;

// Installs the handler (an empty one restores the default). Called once at
// start-up, and by tests that record the calls.
void setFatalErrorHandler(FatalErrorHandler handler);
// Whether a handler is installed.
bool hasFatalErrorHandlerForTesting();

// Hands the error to the installed handler. Without one, the text is written
// to standard error and the process aborts, so an error is never lost.
void fatalError(const std::string& message, const std::string& sourceFile, bool retryAllowed);

} // namespace CVAClient
