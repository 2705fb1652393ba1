// quillon-fuzz-seeds TARGET FOLDER: writes the target's seed inputs into FOLDER, one file each.
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillon-fuzz-seeds TARGET FOLDER\n");
        return 2;
    }
    const std::vector<std::string> seeds = quillon::fuzz::SeedsFor(argv[1]);
    if (seeds.empty()) {
        std::fprintf(stderr, "quillon-fuzz-seeds: no target %s\n", argv[1]);
        return 2;
    }
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        quillon::fuzz::WriteBytes(std::string(argv[2]) + "/seed-" + std::to_string(i + 1), seeds[i]);
    }
    return 0;
}
