// The file-path splitting: a path taken apart into folder, title and extension, its absolute
// form, and the output paths of a run. The input: a control byte (bit 0: HTML output), then one
// path per line.
#include "engine/run/RunRules.h"
#include "fuzz/FuzzSupport.h"
#include "platform/FilePathInfo.h"
#include "platform/FileSystem.h"

#include <unordered_set>

namespace quillon::fuzz {
namespace {

constexpr std::size_t kMaxPaths = 64;

void CheckParts(const std::string& path)
{
    const CFilePathInfo info(path);
    const std::string& full = info.GetFullPath();
    const std::string folder = info.GetFolder();
    const std::string title = info.GetTitle();
    const std::string extension = info.GetExtension();
    QUILLON_FUZZ_CHECK(folder.empty() || folder.back() == '/');
    QUILLON_FUZZ_CHECK(title.find('/') == std::string::npos);
    QUILLON_FUZZ_CHECK(extension.empty() ||
                       (extension[0] == '.' && extension.find_first_of("./", 1) == std::string::npos));
    QUILLON_FUZZ_CHECK(info.GetFileName() == title + extension);
    // The name keeps every byte unless it ends in a dot or is all extension.
    const std::string name = full.substr(folder.size());
    QUILLON_FUZZ_CHECK(full.starts_with(folder) && name.find('/') == std::string::npos);
    if (!title.empty() && !name.ends_with('.')) {
        QUILLON_FUZZ_CHECK(folder + info.GetFileName() == full);
    }
    const bool bQuoted = path.size() >= 2 && path.front() == '"' && path.back() == '"';
    QUILLON_FUZZ_CHECK(full == (bQuoted ? path.substr(1, path.size() - 2) : path));
}

// An absolute path without empty or "." names, and the same again when made absolute once more.
void CheckAbsolute(const std::string& path)
{
    const std::string absolute = MakeAbsolutePath(path);
    if (path.empty()) {
        QUILLON_FUZZ_CHECK(absolute.empty());
        return;
    }
    QUILLON_FUZZ_CHECK(absolute.starts_with('/'));
    QUILLON_FUZZ_CHECK(absolute.find("//") == std::string::npos);
    QUILLON_FUZZ_CHECK(absolute.find("/./") == std::string::npos && !absolute.ends_with("/."));
    QUILLON_FUZZ_CHECK(MakeAbsolutePath(absolute) == absolute);
}

// Each file gets an output of its own, in its own folder, with its title and the output's extension.
void CheckOutputs(const std::vector<std::string>& paths, bool bHtml)
{
    ConversionOptions options;
    options.m_nOutputMode = bHtml ? 1 : 0;
    const std::string extension = bHtml ? ".htm" : ".txt";
    const std::vector<std::string> outputs = MakeRunOutputPaths(paths, options);
    QUILLON_FUZZ_CHECK(outputs.size() == paths.size());
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const CFilePathInfo info(paths[i]);
        const std::string own = info.GetFolder() + info.GetTitle();
        QUILLON_FUZZ_CHECK(seen.insert(outputs[i]).second);
        QUILLON_FUZZ_CHECK(outputs[i].starts_with(own) && outputs[i].ends_with(extension));
        QUILLON_FUZZ_CHECK(outputs[i].size() == own.size() + extension.size() ||
                           outputs[i].substr(own.size()).starts_with(" ("));
        QUILLON_FUZZ_CHECK(CFilePathInfo(outputs[i]).GetFolder() == info.GetFolder());
    }
}

} // namespace
} // namespace quillon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillon::fuzz;
    CInputReader input(data, size);
    const bool bHtml = (input.Byte() & 1) != 0;
    std::vector<std::string> paths;
    while (!input.Rest().empty() && paths.size() < kMaxPaths) {
        paths.emplace_back(input.Line());
        CheckParts(paths.back());
        CheckAbsolute(paths.back());
    }
    CheckOutputs(paths, bHtml);
    return 0;
}
