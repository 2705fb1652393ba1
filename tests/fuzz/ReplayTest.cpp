// Replays a fuzz target's seeds and kept reproducers through its entry function, so that a fault
// the fuzzer found stays fixed in every build, with or without clang. A failed check aborts.
#include "fuzz/FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace quillon::fuzz {
namespace {

struct SInput {
    std::string strName;
    std::string strBytes;
};

std::vector<SInput> Inputs()
{
    std::vector<SInput> inputs;
    for (const std::string& seed : SeedsFor(QUILLON_FUZZ_TARGET)) {
        inputs.push_back({"seed_" + std::to_string(inputs.size() + 1), seed});
    }
    std::vector<std::filesystem::path> kept;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLON_FUZZ_REGRESSIONS, ec)) {
        kept.push_back(entry.path());
    }
    std::sort(kept.begin(), kept.end());
    for (const std::filesystem::path& path : kept) {
        std::string name = path.filename().string();
        std::replace_if(
            name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
        inputs.push_back({name, ReadBytes(path.string())});
    }
    return inputs;
}

// Named in test output by its name alone.
void PrintTo(const SInput& input, std::ostream* pOut)
{
    *pOut << input.strName;
}

class FuzzReplay : public testing::TestWithParam<SInput> {};

TEST_P(FuzzReplay, PassesItsChecks)
{
    const std::string& bytes = GetParam().strBytes;
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, testing::ValuesIn(Inputs()),
                         [](const testing::TestParamInfo<SInput>& input) { return input.param.strName; });

} // namespace
} // namespace quillon::fuzz

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
