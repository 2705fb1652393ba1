/*
 * Reads the --shard text, writes it back as "I/N", and cuts a run list down to one slice.
 * TakeShard plans the outputs over the whole list before it cuts, so the three lists stay in step
 * and each file keeps the output path a run of the whole list would give it.
 */
#include "cli/RunShard.h"

#include "engine/run/RunRules.h"
#include "util/DecimalNumber.h"

namespace quillon {
namespace {

// Keeps the items at positions p with p % N == I, in their order.
void KeepSlice(std::vector<std::string>& items, const SShard& shard)
{
    std::size_t nKept = 0;
    // For shard 1/3 over five items, p takes 1 and then 4, so items[1] and items[4] move to
    // positions 0 and 1 and the list shrinks to two.
    for (std::size_t p = static_cast<std::size_t>(shard.nIndex); p < items.size();
         p += static_cast<std::size_t>(shard.nCount)) {
        if (p != nKept) { // a string moved onto itself may come out empty
            items[nKept] = std::move(items[p]);
        }
        ++nKept;
    }
    items.resize(nKept);
}

} // namespace

std::optional<SShard> ParseShard(std::string_view text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> index = ParseDecimal(text.substr(0, slash));
    const std::optional<int> count = ParseDecimal(text.substr(slash + 1));
    // A count of 0 or less fails too, since 0 <= index < count leaves no index for it.
    if (!index || !count || *index < 0 || *index >= *count || *count > kMaxShards) {
        return std::nullopt;
    }
    return SShard{*index, *count};
}

std::string ShardText(const SShard& shard)
{
    return std::to_string(shard.nIndex) + "/" + std::to_string(shard.nCount);
}

SRunList TakeShard(SRunList whole, const SShard& shard, const ConversionOptions& options)
{
    whole.arrOutputPaths = MakeRunOutputPaths(whole.arrFiles, options);
    KeepSlice(whole.arrFiles, shard);
    KeepSlice(whole.arrSourceNames, shard);
    KeepSlice(whole.arrOutputPaths, shard);
    return whole;
}

} // namespace quillon
