#include "engine/run/RunRules.h"

#include "platform/FilePathInfo.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <unordered_set>

namespace quillon {

SPageSpan ComputePageSpan(const ConversionOptions& options, int nPages)
{
    if (ConvertsAllPages(options)) {
        return {1, nPages};
    }
    return {options.m_nStartPage >= 1 ? options.m_nStartPage : 1,
            options.m_nEndPage <= nPages ? options.m_nEndPage : nPages};
}

SPageSpan PartOfSpan(SPageSpan span, int nPart, int nParts)
{
    const long long nPages = span.IsEmpty() ? 0 : span.nLast - span.nFirst + 1;
    const auto start = [&](int part) { return span.nFirst + static_cast<int>(nPages * part / nParts); };
    return {start(nPart), start(nPart + 1) - 1};
}

STextSettings TextSettingsFrom(const ConversionOptions& options)
{
    STextSettings settings;
    settings.bPhysicalLayout = options.m_nLayout == 0;
    settings.bRawOrder = options.m_nRawMode == 0;
    settings.eEndOfLine = options.m_nEndOfLine == 1   ? EEndOfLine::Unix
                          : options.m_nEndOfLine == 2 ? EEndOfLine::Mac
                                                      : EEndOfLine::Dos;
    settings.bPageBreaks = options.m_nPageBreaks == 0;
    settings.eEncoding = options.m_nTextEncoding == 0 ? ETextEncoding::Latin1 : ETextEncoding::Utf8;
    return settings;
}

std::string MakeOutputPath(const std::string& pdfPath, const ConversionOptions& options)
{
    const CFilePathInfo info(pdfPath);
    std::string folder = info.GetFolder();
    if (!options.m_strOutputDir.empty() && PathExists(options.m_strOutputDir)) {
        folder = options.m_strOutputDir;
        if (folder.back() != '/') {
            folder += '/';
        }
    }
    return folder + info.GetTitle() + (WritesHtml(options) ? ".htm" : ".txt");
}

std::vector<std::string> MakeRunOutputPaths(const std::vector<std::string>& runFiles,
                                            const ConversionOptions& options)
{
    std::vector<std::string> outputs;
    outputs.reserve(runFiles.size());
    for (const std::string& pdfPath : runFiles) {
        outputs.push_back(MakeOutputPath(pdfPath, options));
    }
    // Every file's own name is taken first, so a numbered name never lands on a later file's.
    std::unordered_set<std::string> taken(outputs.begin(), outputs.end());
    std::unordered_set<std::string> kept;
    for (std::string& output : outputs) {
        if (kept.insert(output).second) {
            continue;
        }
        const std::size_t dot = output.rfind('.');
        const std::string name = output.substr(0, dot);
        const std::string extension = output.substr(dot);
        for (int n = 2;; ++n) {
            std::string numbered = name + " (" + std::to_string(n) + ")" + extension;
            if (taken.insert(numbered).second) {
                output = std::move(numbered);
                break;
            }
        }
    }
    return outputs;
}

std::string ProgressText(int index, int nCount)
{
    char text[64];
    std::snprintf(text, sizeof text, "File %d of %d, %d%%", index + 1, nCount,
                  static_cast<int>((100LL * (index + 1)) / nCount));
    return text;
}

int ParallelConversions(const ConversionOptions& options)
{
    const int nChosen = options.m_nParallelConversions;
    if (nChosen >= 1 && nChosen <= kMaxParallelConversions) {
        return nChosen;
    }
    // hardware_concurrency() gives 0 when it cannot tell.
    const unsigned nProcessors = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(nProcessors, 1u, static_cast<unsigned>(kMaxParallelConversions)));
}

} // namespace quillon
