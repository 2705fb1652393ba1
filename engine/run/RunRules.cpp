#include "engine/run/RunRules.h"

#include "platform/FilePathInfo.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <thread>
#include <unordered_map>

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
    // The first file of each name, sorted by name: it keeps the name, so these stay the files' own
    // names while the later files of a name are numbered. Every own name is taken first, so a numbered
    // name never lands on a later file's.
    std::vector<std::size_t> firsts(outputs.size());
    std::iota(firsts.begin(), firsts.end(), std::size_t{0});
    std::sort(firsts.begin(), firsts.end(), [&outputs](std::size_t a, std::size_t b) {
        const int nOrder = outputs[a].compare(outputs[b]);
        return nOrder != 0 ? nOrder < 0 : a < b;
    });
    firsts.erase(std::unique(firsts.begin(), firsts.end(),
                             [&outputs](std::size_t a, std::size_t b) { return outputs[a] == outputs[b]; }),
                 firsts.end());
    const auto findOwn = [&outputs, &firsts](const std::string& name) {
        const auto found = std::lower_bound(
            firsts.begin(), firsts.end(), name,
            [&outputs](std::size_t index, const std::string& sought) { return outputs[index] < sought; });
        return found != firsts.end() && outputs[*found] == name ? found : firsts.end();
    };
    // "NAME (n).EXT" comes from NAME.EXT alone, and a number it tried stays taken: each name counts
    // on from its last number, and only the own names can be in the way.
    std::unordered_map<std::size_t, int> nextNumbers; // by the place of the name in firsts
    for (std::size_t index = 0; index < outputs.size(); ++index) {
        std::string& output = outputs[index];
        const auto own = findOwn(output);
        if (*own == index) {
            continue;
        }
        int& nNext = nextNumbers.try_emplace(static_cast<std::size_t>(own - firsts.begin()), 2).first->second;
        const std::size_t dot = output.rfind('.');
        std::string numbered;
        do {
            numbered = output.substr(0, dot) + " (" + std::to_string(nNext++) + ")" + output.substr(dot);
        } while (findOwn(numbered) != firsts.end());
        output = std::move(numbered);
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
