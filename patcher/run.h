#pragma once
// The run: what the patcher does once its start-up has passed.

namespace patcher {

// For now the run ends the patcher at once: shutdownPatcher without the
// question.
void runUpdate();

} // namespace patcher
