#pragma once
// How the C library hands out large memory blocks. By default it maps blocks
// of 128 KiB and more apart, but raises that bound to the size of each such
// block freed, so that after a few pictures of a few hundred KiB are freed
// the next ones come from the heaps of the threads that made them; pictures
// decoded on one thread and freed on another then leave those heaps spread
// out after loading. While a bound is fixed, every block of at least that
// size is mapped apart and goes back to the system as it is freed.

#include <cstddef>

namespace platform {

// The bound the C library would reach at most on its own (32 MiB): blocks
// below it come from the heaps again.
constexpr std::size_t largeBlockBoundAtMost = std::size_t{32} << 20;

// Fixes the bound at `bytes` (it no longer rises). False when the C library
// refused it.
bool fixLargeBlockBound(std::size_t bytes);

// Hands the memory freed inside the heaps back to the system (what lies
// between blocks still in use included), after a stage that freed much of
// what it took.
void returnFreedMemory();

} // namespace platform
