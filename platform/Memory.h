// The process's memory as the system sees it.
#pragma once

namespace quillon {

// Gives the pages the allocator holds free back to the system. A run of thousands of files frees
// its lists at its end, partly in the arenas of its threads, which the allocator keeps otherwise.
void ReleaseFreeMemory();

} // namespace quillon
