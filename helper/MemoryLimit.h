// The helper's address-space limit, and telling its exhaustion apart from other failures.
#pragma once

namespace quillon {

// Limits the process's address space to nMegabytes. A failed allocation, or a
// crash once the address space has come near the limit (a failed allocation
// inside C code aborts), ends the process with kEngineExitOutOfMemory.
void ApplyMemoryLimit(int nMegabytes);

} // namespace quillon
