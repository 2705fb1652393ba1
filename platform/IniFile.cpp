#include "platform/IniFile.h"

#include "util/AsciiCase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace quillon {

namespace {

// A settings file is a few hundred bytes; the cap keeps a strange file from costing much memory or time.
constexpr std::size_t kMaxFile = 4 << 20;
// Longer lines are never taken as sections or keys, so no single line dominates the cost of a scan.
constexpr std::size_t kMaxLine = 1 << 20;
constexpr int kMaxLinkHops = 40;
constexpr std::string_view kBlanks = " \t";
// Editors that save UTF-8 may put this mark first; it belongs to no line and stays where it is.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Leaves room for the prefix and suffix of the temporary name within NAME_MAX.
constexpr std::size_t kMaxTempBase = 128;

enum class ELineKind { Other, Section, Key };

// One line of the file; offsets count from the start of the file.
struct SLine {
    ELineKind eKind = ELineKind::Other;
    std::string_view name;
    std::string_view value;
    std::size_t nStart = 0;     // where the line begins, after a byte-order mark
    std::size_t nValueFrom = 0; // the value with its trailing blanks, up to the line end
    std::size_t nValueTo = 0;
    std::size_t nEnd = 0; // after the '\n', if any
};

// Replaces the bytes [nFrom, nTo) of the old file with strText.
struct SEdit {
    std::size_t nFrom = 0;
    std::size_t nTo = 0;
    std::string strText;
};

struct SFile {
    bool bExists = false;
    mode_t nMode = 0;
    std::string strContent;
};

std::string_view Trim(std::string_view str)
{
    const std::size_t nFirst = str.find_first_not_of(kBlanks);
    if (nFirst == std::string_view::npos) {
        return {};
    }
    return str.substr(nFirst, str.find_last_not_of(kBlanks) - nFirst + 1);
}

// Classifies the text of one line (without its line end) that starts at nStart.
SLine Classify(std::string_view text, std::size_t nStart)
{
    SLine line;
    const std::string_view trimmed = Trim(text);
    if (text.size() > kMaxLine || trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
        return line;
    }
    if (trimmed[0] == '[') {
        const std::size_t nClose = trimmed.find(']');
        if (nClose != std::string_view::npos) {
            line.eKind = ELineKind::Section;
            line.name = Trim(trimmed.substr(1, nClose - 1));
        }
        return line;
    }
    const std::size_t nEqual = text.find('=');
    const std::string_view name = Trim(text.substr(0, nEqual));
    if (nEqual == std::string_view::npos || name.empty()) {
        return line;
    }
    const std::size_t nValue = std::min(text.find_first_not_of(kBlanks, nEqual + 1), text.size());
    line.eKind = ELineKind::Key;
    line.name = name;
    line.value = Trim(text.substr(nValue));
    line.nValueFrom = nStart + nValue;
    line.nValueTo = nStart + text.size();
    return line;
}

SLine LineAt(std::string_view content, std::size_t nStart)
{
    const std::size_t nNewline = std::min(content.find('\n', nStart), content.size());
    std::string_view text = content.substr(nStart, nNewline - nStart);
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    SLine line = Classify(text, nStart);
    line.nStart = nStart;
    line.nEnd = std::min(nNewline + 1, content.size());
    return line;
}

// Where the key stands in the file, and where it would go if it is missing.
struct SPlace {
    std::optional<SLine> key; // the first matching key line
    // After the last key line (or the header) of the first matching section, so that blank lines
    // before the next section stay there.
    std::optional<std::size_t> nInsertAt;
};

// Where the first line begins.
std::size_t FirstLineStart(std::string_view content)
{
    return content.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

SPlace Locate(std::string_view content, std::string_view section, std::string_view key)
{
    SPlace place;
    bool bInSection = false;
    bool bInFirstSection = false;
    for (std::size_t nPos = FirstLineStart(content); nPos < content.size() && !place.key;) {
        const SLine line = LineAt(content, nPos);
        nPos = line.nEnd;
        if (line.eKind == ELineKind::Section) {
            bInSection = EqualsNoCase(line.name, section);
            bInFirstSection = bInSection && !place.nInsertAt;
            place.nInsertAt = bInFirstSection ? line.nEnd : place.nInsertAt;
        } else if (line.eKind == ELineKind::Key && bInSection && EqualsNoCase(line.name, key)) {
            place.key = line;
        } else if (line.eKind == ELineKind::Key && bInFirstSection) {
            place.nInsertAt = line.nEnd;
        }
    }
    return place;
}

// False on a read error or when the file outgrows kMaxFile.
bool ReadAll(int nFd, std::string& strContent)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t nRead = TEMP_FAILURE_RETRY(read(nFd, buffer, sizeof buffer));
        if (nRead <= 0) {
            return nRead == 0;
        }
        strContent.append(buffer, static_cast<std::size_t>(nRead));
        if (strContent.size() > kMaxFile) {
            return false;
        }
    }
}

// A missing file loads as empty; none when it is not a readable regular file of at most kMaxFile.
std::optional<SFile> LoadFile(const std::filesystem::path& path)
{
    // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
    const int nFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (nFd < 0) {
        return errno == ENOENT ? std::optional<SFile>(SFile{}) : std::nullopt;
    }
    SFile file{true, 0, {}};
    struct stat st {};
    const bool bOk = fstat(nFd, &st) == 0 && S_ISREG(st.st_mode) &&
                     st.st_size <= static_cast<off_t>(kMaxFile) && ReadAll(nFd, file.strContent);
    close(nFd);
    if (!bOk) {
        return std::nullopt;
    }
    file.nMode = st.st_mode & 07777;
    return file;
}

std::string Folded(std::string_view name)
{
    std::string strFolded(name);
    std::ranges::transform(strFolded, strFolded.begin(), AsciiToLower);
    return strFolded;
}

int ParseInt(std::string_view text)
{
    text = Trim(text);
    const bool bNegative = text.starts_with('-');
    text.remove_prefix(bNegative ? 1 : 0);
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    std::int64_t nValue = 0;
    for (const char c : text.substr(0, text.find_first_not_of("0123456789"))) {
        // Stops growing past the int range so that any number of digits is safe.
        nValue = std::min(nValue * 10 + (c - '0'), kLimit);
    }
    return static_cast<int>(std::clamp<std::int64_t>(bNegative ? -nValue : nValue, INT_MIN, INT_MAX));
}

// New lines go in at nAt, after a line end added when the line before lacks one.
SEdit InsertAt(std::string_view content, std::size_t nAt, const std::string& strLines)
{
    const bool bNeedsNewline = nAt > FirstLineStart(content) && content[nAt - 1] != '\n';
    return {nAt, nAt, (bNeedsNewline ? "\n" : "") + strLines};
}

// Over the first matching key's value; else into the first matching section; else in a new section at the
// end. None when the key's line would grow too long to be read as a key again.
std::optional<SEdit> PlanEdit(std::string_view content, std::string_view section, std::string_view key,
                              std::string_view value)
{
    const SPlace place = Locate(content, section, key);
    if (place.key) {
        if (place.key->nValueFrom - place.key->nStart + value.size() > kMaxLine) {
            return std::nullopt;
        }
        return SEdit{place.key->nValueFrom, place.key->nValueTo, std::string(value)};
    }
    const std::string strKeyLine = std::string(key) + "=" + std::string(value) + "\n";
    if (place.nInsertAt) {
        return InsertAt(content, *place.nInsertAt, strKeyLine);
    }
    return InsertAt(content, content.size(), "[" + std::string(section) + "]\n" + strKeyLine);
}

// Names and values that would read back differently, or break the file's lines, are refused.
bool CanStore(std::string_view section, std::string_view key, std::string_view value)
{
    auto isOneLine = [](std::string_view str) { return str.find_first_of("\r\n") == std::string_view::npos; };
    const bool bLinesStay = isOneLine(section) && isOneLine(key) && isOneLine(value);
    const bool bNamesParse = !section.empty() && !key.empty() &&
                             section.find(']') == std::string_view::npos &&
                             key.find('=') == std::string_view::npos && key.find_first_of("[;#") != 0;
    return bLinesStay && bNamesParse && section.size() + 2 <= kMaxLine &&
           key.size() + 1 + value.size() <= kMaxLine;
}

// The file a chain of symbolic links ends at (it may not exist yet); empty for a loop.
std::filesystem::path ResolveLinks(const std::string& path)
{
    std::filesystem::path target = path;
    for (int i = 0; i < kMaxLinkHops; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
            return target;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (ec) {
            return {};
        }
        // A relative link counts from its own folder; an absolute one replaces the whole path.
        target = target.parent_path() / link;
    }
    return {};
}

// Read from /proc because umask() itself would change the mask for other threads.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(strLine.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    return 022;
}

bool WriteAll(int nFd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t nWritten = TEMP_FAILURE_RETRY(write(nFd, data.data(), data.size()));
        if (nWritten <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}

// Durability of the rename itself; the new content is already safe, so failure is ignored.
void SyncFolder(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const int nFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFd >= 0) {
        fsync(nFd);
        close(nFd);
    }
}

bool ReplaceFile(const std::filesystem::path& target, std::string_view content, mode_t nMode)
{
    const std::string strBase = target.filename().string().substr(0, kMaxTempBase);
    std::string strTemp = (target.parent_path() / ("." + strBase + ".tmp-XXXXXX")).string();
    const int nFd = mkostemp(strTemp.data(), O_CLOEXEC);
    if (nFd < 0) {
        return false;
    }
    bool bOk = WriteAll(nFd, content) && fchmod(nFd, nMode) == 0 && fsync(nFd) == 0;
    bOk = close(nFd) == 0 && bOk;
    if (!bOk || rename(strTemp.c_str(), target.c_str()) != 0) {
        unlink(strTemp.c_str());
        return false;
    }
    SyncFolder(target);
    return true;
}

} // namespace

CIniFile::CIniFile(const std::string& path)
{
    const std::optional<SFile> file = LoadFile(path);
    const std::string_view content = file ? std::string_view(file->strContent) : std::string_view();
    std::string strSection;
    bool bInSection = false;
    for (std::size_t nPos = FirstLineStart(content); nPos < content.size();) {
        const SLine line = LineAt(content, nPos);
        nPos = line.nEnd;
        if (line.eKind == ELineKind::Section) {
            strSection = Folded(line.name);
            bInSection = true;
        } else if (line.eKind == ELineKind::Key && bInSection) {
            // The first of two equal keys wins, as a write changes the first.
            m_mapValues.try_emplace({strSection, Folded(line.name)}, line.value);
        }
    }
}

const std::string* CIniFile::Find(const std::string& section, const std::string& key) const
{
    const std::string_view trimmedSection = Trim(section);
    const std::string_view trimmedKey = Trim(key);
    // An empty name never matches, not even the key of a section written "[]".
    if (trimmedSection.empty() || trimmedKey.empty()) {
        return nullptr;
    }
    const auto it = m_mapValues.find({Folded(trimmedSection), Folded(trimmedKey)});
    return it != m_mapValues.end() ? &it->second : nullptr;
}

std::string CIniFile::GetText(const std::string& section, const std::string& key,
                              const std::string& strDefault) const
{
    const std::string* pValue = Find(section, key);
    return pValue != nullptr ? *pValue : strDefault;
}

int CIniFile::GetInt(const std::string& section, const std::string& key, int nDefault) const
{
    const std::string* pValue = Find(section, key);
    return pValue != nullptr ? ParseInt(*pValue) : nDefault;
}

bool WriteIniValue(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& path)
{
    return WriteIniValues({{section, key, value}}, path);
}

bool WriteIniValues(const std::vector<SIniValue>& values, const std::string& path)
{
    const std::filesystem::path target = ResolveLinks(path);
    std::optional<SFile> file = target.empty() ? std::nullopt : LoadFile(target);
    if (!file) {
        return false;
    }
    bool bAllStored = true;
    bool bChanged = false;
    for (const SIniValue& entry : values) {
        const std::string_view section = Trim(entry.section);
        const std::string_view key = Trim(entry.key);
        const std::optional<SEdit> edit = CanStore(section, key, entry.value)
                                              ? PlanEdit(file->strContent, section, key, entry.value)
                                              : std::nullopt;
        // A larger file would read back as defaults.
        if (!edit || file->strContent.size() - (edit->nTo - edit->nFrom) + edit->strText.size() > kMaxFile) {
            bAllStored = false;
            continue;
        }
        file->strContent.replace(edit->nFrom, edit->nTo - edit->nFrom, edit->strText);
        bChanged = true;
    }
    if (!bChanged) {
        return bAllStored;
    }
    const mode_t nMode = file->bExists ? file->nMode : (0666 & ~CurrentUmask());
    return ReplaceFile(target, file->strContent, nMode) && bAllStored;
}

} // namespace quillon
