// The Settings.ini reader and writer: any file content (NUL bytes, invalid UTF-8, lines of a
// megabyte) is read without harm, a written value reads back, and every other line of the file
// stays byte for byte.
//
// The input: a control byte, then the edit "section|key|value" on one line (a part left out is
// taken from the option table), then the file's content. A control byte of 0xFC and up adds a
// line, 0xF8 to 0xFB lengthens the value, to about the longest line the reader takes (rarely: such
// files cost a hundred times a small one).
#include "engine/run/ConversionOptions.h"
#include "engine/run/OptionTable.h"
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

namespace quillon::fuzz {
namespace {

constexpr std::size_t kLongLine = 1 << 20;
// The options' round trip edits the file once per option: it gets small files, and one input in
// sixteen (control byte 0 modulo 16), so that the single edit gets most of the time.
constexpr std::size_t kMaxRoundTrip = 64 << 10;

bool RoundTrip(std::uint8_t control, std::size_t nFileSize)
{
    return (control & 0x0F) == 0 && nFileSize <= kMaxRoundTrip;
}

bool LongLine(std::uint8_t control)
{
    return control >= 0xFC;
}

bool LongValue(std::uint8_t control)
{
    return control >= 0xF8 && control < 0xFC;
}

struct SEdit {
    std::string strSection;
    std::string strKey;
    std::string strValue;
};

SEdit ReadEdit(std::string_view line, std::uint8_t control)
{
    std::vector<const SOptionRow*> stored;
    for (const SOptionRow& row : OptionRows()) {
        if (row.IsStored()) {
            stored.push_back(&row);
        }
    }
    const SOptionRow& row = *stored[control % stored.size()];
    SEdit edit{row.szSection, row.szKey, {}};
    std::string* parts[] = {&edit.strSection, &edit.strKey, &edit.strValue};
    for (std::size_t nPart = 0; nPart < 3 && !line.empty(); ++nPart) {
        const std::size_t nBar = nPart < 2 ? line.find('|') : std::string_view::npos;
        if (nBar != 0) {
            *parts[nPart] = line.substr(0, nBar);
        }
        line.remove_prefix(std::min(nBar == std::string_view::npos ? line.size() : nBar + 1, line.size()));
    }
    if (LongValue(control) && edit.strKey.size() < kLongLine / 2) {
        edit.strValue.append(kLongLine - edit.strKey.size() - 1 - (control & 3), 'v');
    }
    return edit;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t nFirst = text.find_first_not_of(" \t");
    if (nFirst == std::string_view::npos) {
        return {};
    }
    return text.substr(nFirst, text.find_last_not_of(" \t") - nFirst + 1);
}

// The lines of text, each with its '\n'.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nEnd = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.push_back(text.substr(0, nEnd));
        text.remove_prefix(nEnd);
    }
    return lines;
}

// The new file is the old one with at most one line changed (a value replaced, or a missing
// line end added) and at most a section and a key line more; every other line kept byte for byte.
void CheckOtherLinesKept(std::string_view before, std::string_view after)
{
    // A byte-order mark belongs to no line and stays first, even before a section put after it.
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    QUILLON_FUZZ_CHECK(before.starts_with(kUtf8Bom) == after.starts_with(kUtf8Bom));
    if (before.starts_with(kUtf8Bom)) {
        before.remove_prefix(kUtf8Bom.size());
        after.remove_prefix(kUtf8Bom.size());
    }
    const std::vector<std::string_view> oldLines = Lines(before);
    const std::vector<std::string_view> newLines = Lines(after);
    std::size_t nHead = 0;
    while (nHead < oldLines.size() && nHead < newLines.size() && oldLines[nHead] == newLines[nHead]) {
        ++nHead;
    }
    std::size_t nTail = 0;
    while (nTail < oldLines.size() - nHead && nTail < newLines.size() - nHead &&
           oldLines[oldLines.size() - 1 - nTail] == newLines[newLines.size() - 1 - nTail]) {
        ++nTail;
    }
    const std::size_t nOldChanged = oldLines.size() - nHead - nTail;
    const std::size_t nNewChanged = newLines.size() - nHead - nTail;
    QUILLON_FUZZ_CHECK(nOldChanged <= 1 && nNewChanged <= 2 + nOldChanged);
    if (nOldChanged == 1) {
        const std::string_view oldLine = oldLines[nHead];
        const std::string_view newLine = newLines[nHead];
        const std::size_t nEqual = oldLine.find('=');
        const bool bValueReplaced = nEqual != std::string_view::npos &&
                                    newLine.substr(0, nEqual + 1) == oldLine.substr(0, nEqual + 1);
        const bool bLineEnded = std::string(oldLine) + "\n" == newLine;
        QUILLON_FUZZ_CHECK(bValueReplaced || bLineEnded);
    }
}

// Every stored option written out reads back as it was.
void CheckOptionsRoundTrip(const std::string& path)
{
    ConversionOptions loaded;
    LoadSettings(loaded, CIniFile(path));
    const std::string strBefore = ReadBytes(path);
    SaveSettings(loaded, path);
    ConversionOptions reloaded;
    LoadSettings(reloaded, CIniFile(path));
    // A file near the size cap may refuse the writes; what it holds then is still what was read.
    QUILLON_FUZZ_CHECK(reloaded == loaded || ReadBytes(path) == strBefore);
}

} // namespace
} // namespace quillon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillon;
    using namespace quillon::fuzz;
    CInputReader input(data, size);
    const std::uint8_t control = input.Byte();
    const SEdit edit = ReadEdit(input.Line(), control);
    std::string strContent(input.Rest());
    if (LongLine(control) && edit.strKey.size() < kLongLine / 2) {
        strContent +=
            edit.strKey + std::string(kLongLine - edit.strKey.size() - 2 - (control & 3), ' ') + "=x\n";
    }
    static const std::string strPath = ScratchDir() + "Settings.ini";
    WriteBytes(strPath, strContent);

    const bool bWritten = WriteIniValue(edit.strSection, edit.strKey, edit.strValue, strPath);
    const std::string strAfter = ReadBytes(strPath);
    if (!bWritten) {
        QUILLON_FUZZ_CHECK(strAfter == strContent);
    } else {
        CheckOtherLinesKept(strContent, strAfter);
        const std::string strDefault = "\x01 not in the file";
        QUILLON_FUZZ_CHECK(CIniFile(strPath).GetText(edit.strSection, edit.strKey, strDefault) ==
                           TrimBlanks(edit.strValue));
    }
    if (RoundTrip(control, strAfter.size())) {
        CheckOptionsRoundTrip(strPath);
    }
    return 0;
}
