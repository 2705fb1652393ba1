// Test builds only: a helper that makes a forbidden system call before each conversion, chosen
// by QUILLON_TEST_FORBIDDEN_CALL ("execve": one the filter kills for; "unlisted": one it refuses).
#pragma once

#include <functional>

namespace quillon {

// What to run before each conversion; empty in the real helper and when the variable is unset.
std::function<void()> FaultInjection();

} // namespace quillon
