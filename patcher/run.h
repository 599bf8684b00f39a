#pragma once
// The run: what the patcher does once its start-up has passed.

namespace patcher {

// Applies pending patches, chooses the channel, compares the local and the
// remote version, upgrades or downgrades, and at the end of every run without
// error applies pending patches, removes the older update program's
// leftovers and starts the client. Returns (after the shutdown) only when the
// client is missing or the run failed and no restart was wanted; the other
// endings end the process inside.
void runUpdate();

} // namespace patcher
