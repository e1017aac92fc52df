/*
 * Caps glibc malloc at one arena for all threads.
 */
#include "platform/foundation/Allocator.h"

#include <malloc.h>

namespace platform {

void limitAllocatorArenas()
{
    mallopt(M_ARENA_MAX, 1);
}

} // namespace platform
