// --shard I/N: one of N slices of a run's list, for job arrays that run a task per slice.
#pragma once

#include "engine/run/ConversionOptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The most slices a list is cut into.
constexpr int kMaxShards = 100000;

struct SShard {
    int nIndex = 0; // from 0
    int nCount = 1;
};

// "I/N" with whole decimal numbers, 0 <= I < N <= kMaxShards; none for anything else.
std::optional<SShard> ParseShard(std::string_view text);

// "I/N", as the report names the shard.
std::string ShardText(const SShard& shard);

// A run's files, with each one's path below the argument it came from and, once planned, its output.
struct SRunList {
    std::vector<std::string> arrFiles;
    std::vector<std::string> arrSourceNames;
    std::vector<std::string> arrOutputPaths; // empty: the run plans them from arrFiles
};

// The shard's slice of the whole list: the files at positions p with p % N == I, each keeping the
// output planned over the whole list, so a numbered name is the one a run of the whole list gives.
SRunList TakeShard(SRunList whole, const SShard& shard, const ConversionOptions& options);

} // namespace quillon
