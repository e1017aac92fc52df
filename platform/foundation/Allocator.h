#pragma once

namespace platform {

// The allocator gives each thread that finds the others' arenas busy an arena
// of its own, up to eight for each core, and every arena keeps the memory
// freed in it for its own thread. The app's few threads (the main thread, the
// network thread, the picture threads, the stand-in server's workers) allocate
// in turn, so that memory spread over many arenas grows the private memory of a
// long run by pieces none of them hands back. One arena serves them all: a
// large block one thread frees (a decoder's coefficients, tens of
// megabytes) is then there for the next thread's, where with an arena each the
// two picture threads would each keep one, resident while neither uses it.
// Called first thing in a process, before its threads start.
void limitAllocatorArenas();

} // namespace platform
