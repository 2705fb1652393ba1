#include "platform/Memory.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace quillon {
namespace {

// The resident memory of this process, in KiB.
long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long nSize = 0;
    long nResident = 0;
    statm >> nSize >> nResident;
    return nResident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What a run's thread frees stays with the allocator until it is given back.
TEST(MemoryTest, WhatAThreadFreedGoesBackToTheSystem)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its pages its own way";
#endif
    constexpr std::size_t kBlocks = 2048;
    constexpr std::size_t kBlockSize = 16 * 1024; // small enough to come from the thread's arena
    // Blocks freed between blocks kept, as a run frees its lists between the results it keeps:
    // the allocator can give nothing back by itself.
    std::vector<char*> arrKept;
    arrKept.reserve(kBlocks);
    std::thread([&arrKept] {
        std::vector<char*> arrFreed;
        arrFreed.reserve(kBlocks);
        for (std::size_t i = 0; i < kBlocks; ++i) {
            arrFreed.push_back(static_cast<char*>(std::malloc(kBlockSize)));
            std::memset(arrFreed.back(), 1, kBlockSize);
            arrKept.push_back(static_cast<char*>(std::malloc(64)));
        }
        for (char* pBlock : arrFreed) {
            std::free(pBlock);
        }
    }).join();
    const long nBefore = ResidentKb();
    ReleaseFreeMemory();
    const long nAfter = ResidentKb();
    for (char* pBlock : arrKept) {
        std::free(pBlock);
    }
    EXPECT_GT(nBefore - nAfter, 16 * 1024)
        << "resident before " << nBefore << " KiB, after " << nAfter << " KiB";
}

} // namespace
} // namespace quillon
