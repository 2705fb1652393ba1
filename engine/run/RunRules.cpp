#include "engine/run/RunRules.h"

#include "platform/FilePathInfo.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <thread>
#include <unordered_map>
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

namespace {

// The output folder the options name, ending in '/', when it is set and exists; empty otherwise.
std::string ChosenOutputFolder(const ConversionOptions& options)
{
    std::string folder = options.m_strOutputDir;
    if (folder.empty() || !PathExists(folder)) {
        return {};
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// The output file of pdfPath in outputFolder, or beside the PDF file when that is empty.
std::string OutputPathIn(const std::string& outputFolder, const std::string& pdfPath,
                         const ConversionOptions& options)
{
    const CFilePathInfo info(pdfPath);
    return (outputFolder.empty() ? info.GetFolder() : outputFolder) + info.GetTitle() +
           (WritesHtml(options) ? ".htm" : ".txt");
}

} // namespace

std::string MakeOutputPath(const std::string& pdfPath, const ConversionOptions& options)
{
    return OutputPathIn(ChosenOutputFolder(options), pdfPath, options);
}

std::vector<std::string> MakeRunOutputPaths(const std::vector<std::string>& runFiles,
                                            const ConversionOptions& options)
{
    const std::string outputFolder = ChosenOutputFolder(options);
    std::vector<std::string> outputs;
    outputs.reserve(runFiles.size());
    for (const std::string& pdfPath : runFiles) {
        outputs.push_back(OutputPathIn(outputFolder, pdfPath, options));
    }
    // Every file's own name is taken first, so a numbered name never lands on a later file's. The
    // views stay valid: the first file of a name keeps it, and a numbered name never changes again.
    std::unordered_set<std::string_view> taken(outputs.begin(), outputs.end());
    // A taken name stays taken, so the numbers a name has tried need no second try.
    std::unordered_map<std::string_view, int> nextNumbers;
    for (std::string& output : outputs) {
        const std::string_view own = *taken.find(output);
        if (own.data() == output.data()) {
            continue;
        }
        const std::size_t dot = output.rfind('.');
        int& nNext = nextNumbers.try_emplace(own, 2).first->second;
        std::string numbered;
        do {
            numbered = output.substr(0, dot) + " (" + std::to_string(nNext++) + ")" + output.substr(dot);
        } while (taken.contains(numbered));
        output = std::move(numbered);
        taken.insert(output);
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
