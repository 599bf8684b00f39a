#pragma once
// The incoming game segments.

// Passes every queued incoming segment, in arrival order, to its handler and
// empties the queue.
void drain_segments();
