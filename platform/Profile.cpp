/*
 * Reads and writes single INI values by streaming the file in chunks instead of loading it whole.
 * ScanLines reads with pread, splits the bytes into SLine records carrying absolute offsets and
 * hands each one to a callback. FindValue stops at the first matching key. A write runs
 * CEditPlanner over the same scan to choose one SEdit: replace the value, insert after the first
 * matching section's last key, or append a new section. ReplaceFile then copies the old head, the
 * edit text and the old tail into a temporary file beside the target and renames it over the
 * target, using the descriptor the plan was scanned from.
 */
#include "platform/Profile.h"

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
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

namespace quillon {

namespace {

// Longer lines are never taken as sections or keys, so a huge file without a
// newline is read in bounded memory.
constexpr std::size_t kMaxLine = 1 << 20;
// Size of each pread, both in the line scan and in range copies; a longer line is assembled across
// several reads.
constexpr std::size_t kChunk = 64 * 1024;
// Bounds the hops ResolveLinks follows, so a looping chain ends with an empty path instead of
// running forever.
constexpr int kMaxLinkHops = 40;
// Leaves room for the prefix and suffix of the temporary name within NAME_MAX.
constexpr std::size_t kMaxTempBase = 128;

// One line as the scan delivers it, with absolute file offsets, so an edit can be placed without
// keeping the file in memory.
struct SLine {
    std::uint64_t nStart = 0;
    std::uint64_t nEnd = 0; // after the '\n', if any
    // False only for a last line that the file ends without a '\n'; InsertAfter then adds one
    // before the new key line.
    bool bTerminated = false;
    // Set once the text passes kMaxLine; ParseLine then treats the line as Other, while its
    // offsets still count.
    bool bOverlong = false;
    std::string strText; // without the line end; empty when overlong
};

enum class ELineKind { Other, Section, Key };

// Views into the SLine it was parsed from.
struct SParsed {
    ELineKind eKind = ELineKind::Other;
    std::string_view name;
    std::string_view value;
    // Where the value starts within strText, after the '=' and any blanks; for example, "a = 5"
    // gives 4.
    std::size_t nValueOffset = 0;
};

// Bytes scanned, and whether the last byte was not '\n', so that a section appended at the end
// starts on a fresh line.
struct SScanEnd {
    std::uint64_t nSize = 0;
    bool bNeedsNewline = false;
};

// Replaces the bytes [nFrom, nTo) of the old file with strText.
struct SEdit {
    std::uint64_t nFrom = 0;
    // Equal to nFrom for an insertion, so no old bytes are dropped.
    std::uint64_t nTo = 0;
    std::string strText;
};

using LineFn = std::function<bool(const SLine&)>;

// Owns one descriptor and closes it when it leaves scope; an early Close reports whether close
// succeeded, which ReplaceFile checks before its rename.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int nFd) : m_nFd(nFd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_nFd; }
    bool Close()
    {
        const int nFd = m_nFd;
        m_nFd = -1;
        // A descriptor that is already closed, or was never opened, counts as success, so the
        // destructor does nothing after an explicit Close.
        return nFd < 0 || close(nFd) == 0;
    }

private:
    int m_nFd;
};

// Only space and tab; other whitespace stays part of names and values.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view str)
{
    while (!str.empty() && IsBlank(str.front())) {
        str.remove_prefix(1);
    }
    while (!str.empty() && IsBlank(str.back())) {
        str.remove_suffix(1);
    }
    return str;
}

// Only ASCII letters fold, so bytes of other encodings must match exactly.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Comments start with ';' or '#' after blanks. A header is the trimmed text between '[' and the
// first ']', and anything after that ']' is ignored. A key needs an '=' with a nonblank name
// before it. For example, "  Port = 80  " yields the name "Port", the value "80" and the offset 9.
SParsed ParseLine(const SLine& line)
{
    const std::string_view text = line.strText;
    const std::string_view trimmed = Trim(text);
    if (line.bOverlong || trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
        return {};
    }
    if (trimmed[0] == '[') {
        const std::size_t nClose = trimmed.find(']');
        if (nClose == std::string_view::npos) {
            return {};
        }
        return {ELineKind::Section, Trim(trimmed.substr(1, nClose - 1)), {}, 0};
    }
    const std::size_t nEqual = text.find('=');
    const std::string_view name = Trim(text.substr(0, nEqual));
    if (nEqual == std::string_view::npos || name.empty()) {
        return {};
    }
    std::size_t nValue = nEqual + 1;
    while (nValue < text.size() && IsBlank(text[nValue])) {
        ++nValue;
    }
    return {ELineKind::Key, name, Trim(text.substr(nValue)), nValue};
}

// Once a line passes kMaxLine its text is dropped and its storage released, so the rest of a huge
// line costs no memory.
void AppendToLine(SLine& line, std::string_view part)
{
    if (line.bOverlong) {
        return;
    }
    if (line.strText.size() + part.size() > kMaxLine) {
        line.bOverlong = true;
        std::string().swap(line.strText);
        return;
    }
    line.strText.append(part);
}

bool EmitLine(SLine& line, std::uint64_t nEnd, bool bTerminated, const LineFn& onLine)
{
    line.nEnd = nEnd;
    line.bTerminated = bTerminated;
    // The '\r' of "\r\n" is removed only after the whole line is assembled, because it may end one
    // chunk while the '\n' begins the next.
    if (!line.strText.empty() && line.strText.back() == '\r') {
        line.strText.pop_back();
    }
    const bool bGoOn = onLine(line);
    // The next line starts right after this one's '\n'; clear keeps strText's capacity for reuse.
    line.nStart = nEnd;
    line.bOverlong = false;
    line.strText.clear();
    return bGoOn;
}

// Splits one chunk into lines; false once onLine has asked to stop.
bool ConsumeChunk(std::string_view chunk, std::uint64_t& nOffset, SLine& line, const LineFn& onLine)
{
    while (!chunk.empty()) {
        const std::size_t nNewline = chunk.find('\n');
        if (nNewline == std::string_view::npos) {
            AppendToLine(line, chunk);
            nOffset += chunk.size();
            return true;
        }
        AppendToLine(line, chunk.substr(0, nNewline));
        nOffset += nNewline + 1;
        if (!EmitLine(line, nOffset, true, onLine)) {
            return false;
        }
        chunk.remove_prefix(nNewline + 1);
    }
    return true;
}

// Calls onLine for each line from the start of the file until it returns false.
std::optional<SScanEnd> ScanLines(int nFd, const LineFn& onLine)
{
    // pread from explicit offsets leaves the descriptor's position unused, so the same descriptor
    // can later serve CopyRange.
    std::string strBuffer(kChunk, '\0');
    SLine line;
    std::uint64_t nOffset = 0;
    // Starts as '\n' so that an empty file needs no line end before an appended section.
    char cLast = '\n';
    for (;;) {
        const ssize_t nRead = pread(nFd, strBuffer.data(), strBuffer.size(), static_cast<off_t>(nOffset));
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead < 0) {
            return std::nullopt;
        }
        if (nRead == 0) {
            break;
        }
        cLast = strBuffer[static_cast<std::size_t>(nRead) - 1];
        if (!ConsumeChunk(std::string_view(strBuffer.data(), static_cast<std::size_t>(nRead)), nOffset, line,
                          onLine)) {
            // Callbacks in this file stop only after a match, and then the size is not used, so
            // the offset reached stands in for it.
            return SScanEnd{nOffset, false};
        }
    }
    // A last line without a '\n' is emitted unterminated; a file ending in '\n' has nothing left
    // here. For example, "[a]\nx=1" gives a size of 7 with bNeedsNewline true.
    if (line.nStart < nOffset) {
        EmitLine(line, nOffset, false, onLine);
    }
    return SScanEnd{nOffset, cLast != '\n'};
}

// Opens a regular file for reading; -1 otherwise, with bMissing telling whether it does not exist.
int OpenRegular(const std::string& path, struct stat& st, bool& bMissing)
{
    // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
    const int nFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // Read right after open, so a caller can tell an absent file, which may be created, from one
    // that exists but cannot be used.
    bMissing = nFd < 0 && errno == ENOENT;
    if (nFd < 0) {
        return -1;
    }
    if (fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(nFd);
        return -1;
    }
    return nFd;
}

// Yields the first matching key in file order across every section of that name; keys above the
// first header belong to no section and are never found.
std::optional<std::string> FindValue(std::string_view section, std::string_view key, const std::string& path)
{
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || key.empty()) {
        return std::nullopt;
    }
    struct stat st {};
    bool bMissing = false;
    CFileDescriptor file(OpenRegular(path, st, bMissing));
    if (file.Get() < 0) {
        return std::nullopt;
    }
    std::optional<std::string> value;
    bool bInSection = false;
    ScanLines(file.Get(), [&](const SLine& line) {
        const SParsed parsed = ParseLine(line);
        if (parsed.eKind == ELineKind::Section) {
            bInSection = EqualsNoCase(parsed.name, section);
        } else if (parsed.eKind == ELineKind::Key && bInSection && EqualsNoCase(parsed.name, key)) {
            value = std::string(parsed.value);
            return false;
        }
        return true;
    });
    return value;
}

int ParseInt(std::string_view text)
{
    text = Trim(text);
    const bool bNegative = !text.empty() && text.front() == '-';
    if (bNegative) {
        text.remove_prefix(1);
    }
    // One past INT_MAX, so "-2147483648" reaches INT_MIN exactly, while the positive side is
    // clamped to INT_MAX.
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    std::int64_t nValue = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops growing past the int range so that any number of digits is safe.
        nValue = std::min(nValue * 10 + (text[i] - '0'), kLimit);
    }
    // Examples: "  -0042abc" gives -42, "99999999999" gives INT_MAX, and an empty value or "abc"
    // gives 0.
    if (bNegative) {
        nValue = -nValue;
    }
    return static_cast<int>(std::clamp<std::int64_t>(nValue, INT_MIN, INT_MAX));
}

// Decides where the new value goes while the old file's lines pass by.
class CEditPlanner {
public:
    CEditPlanner(std::string_view section, std::string_view key, const std::string& value)
        : m_strSection(section), m_strKey(key), m_strValue(value),
          m_strKeyLine(std::string(key) + "=" + value + "\n")
    {
    }

    // False once the key has been found, since nothing after it matters.
    bool OnLine(const SLine& line);
    SEdit Finish(const SScanEnd& end) const;

private:
    SEdit InsertAfter(const SLine& line) const
    {
        return {line.nEnd, line.nEnd, (line.bTerminated ? "" : "\n") + m_strKeyLine};
    }

    std::string m_strSection;
    std::string m_strKey;
    std::string m_strValue;
    std::string m_strKeyLine;
    // Whether the current line lies in any section with the wanted name.
    bool m_bInSection = false;
    // Only the first such section receives an insertion; later sections with the same name can
    // only supply a replacement.
    bool m_bInFirstSection = false;
    // Keeps later headers with the same name from moving the insertion point.
    bool m_bSeenSection = false;
    std::optional<SEdit> m_optReplace;
    // Moves down after each key line of the first matching section, so blank lines and comments at
    // its end stay before the next section.
    std::optional<SEdit> m_optInsert;
};

// Example: when writing y into section a of "[a]\nx=1\n\n[b]\n", the insertion starts at 4, after
// the header, and moves to 8, after "x=1\n", so the new line lands before the blank line.
bool CEditPlanner::OnLine(const SLine& line)
{
    const SParsed parsed = ParseLine(line);
    if (parsed.eKind == ELineKind::Section) {
        m_bInSection = EqualsNoCase(parsed.name, m_strSection);
        m_bInFirstSection = m_bInSection && !m_bSeenSection;
        if (m_bInFirstSection) {
            m_bSeenSection = true;
            m_optInsert = InsertAfter(line);
        }
        return true;
    }
    if (parsed.eKind != ELineKind::Key || !m_bInSection) {
        return true;
    }
    if (EqualsNoCase(parsed.name, m_strKey)) {
        // The edit spans from the value's first nonblank byte to the end of the line text,
        // trailing blanks included; a stripped '\r' lies outside strText and is kept.
        m_optReplace =
            SEdit{line.nStart + parsed.nValueOffset, line.nStart + line.strText.size(), m_strValue};
        return false;
    }
    if (m_bInFirstSection) {
        m_optInsert = InsertAfter(line);
    }
    return true;
}

// A replacement wins over an insertion, and an insertion over a new section. For example, a
// missing section in "k=v" appends "\n[s]\nkey=val\n" at offset 3.
SEdit CEditPlanner::Finish(const SScanEnd& end) const
{
    if (m_optReplace) {
        return *m_optReplace;
    }
    if (m_optInsert) {
        return *m_optInsert;
    }
    const std::string strPrefix = end.bNeedsNewline ? "\n" : "";
    return {end.nSize, end.nSize, strPrefix + "[" + m_strSection + "]\n" + m_strKeyLine};
}

std::optional<SEdit> PlanEdit(int nFd, std::string_view section, std::string_view key,
                              const std::string& value)
{
    CEditPlanner planner(section, key, value);
    if (nFd < 0) {
        // With no old file, the zero size and false flag make the new file just the header and the
        // key line.
        return planner.Finish(SScanEnd{});
    }
    const std::optional<SScanEnd> end =
        ScanLines(nFd, [&planner](const SLine& line) { return planner.OnLine(line); });
    if (!end) {
        return std::nullopt;
    }
    return planner.Finish(*end);
}

// Names and values that would read back differently, or break the file's lines, are refused.
bool CanStore(std::string_view section, std::string_view key, std::string_view value)
{
    // A line end would split the written line, a ']' would cut the header short, an '=' would move
    // the key's split, and a leading '[', ';' or '#' would read back as a header or a comment.
    auto hasLineEnd = [](std::string_view str) {
        return str.find_first_of("\r\n") != std::string_view::npos;
    };
    if (section.empty() || key.empty() || hasLineEnd(section) || hasLineEnd(key) || hasLineEnd(value)) {
        return false;
    }
    if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) {
        return false;
    }
    if (key.front() == '[' || key.front() == ';' || key.front() == '#') {
        return false;
    }
    // Keeps "[section]" and "key=value" within kMaxLine, so ParseLine never treats them as
    // overlong.
    return section.size() + 2 <= kMaxLine && key.size() + 1 + value.size() <= kMaxLine;
}

// The file a chain of symbolic links ends at (it may not exist yet); empty for a loop.
std::string ResolveLinks(const std::string& path)
{
    std::string strPath = path;
    for (int i = 0; i < kMaxLinkHops; ++i) {
        struct stat st {};
        // A path that does not exist yet is returned as it is, so a link to a file still to be
        // created resolves to that file's path.
        if (lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return strPath;
        }
        std::error_code ec;
        std::string strTarget = std::filesystem::read_symlink(strPath, ec).string();
        if (ec || strTarget.empty()) {
            return {};
        }
        // A relative target is joined to the link's folder; for example, "/etc/app/s.ini" pointing
        // to "../s.ini" gives "/etc/app/../s.ini".
        if (strTarget.front() != '/') {
            const std::size_t nSlash = strPath.rfind('/');
            strTarget = (nSlash == std::string::npos ? "" : strPath.substr(0, nSlash + 1)) + strTarget;
        }
        strPath = strTarget;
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
            // The field reads like "Umask:\t0022"; strtoul skips the tab and parses base 8.
            // Without the field, 022 is assumed.
            return static_cast<mode_t>(std::strtoul(strLine.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    return 022;
}

bool WriteAll(int nFd, std::string_view data)
{
    while (!data.empty()) {
        // Partial writes continue from where they stopped; a result of zero or an error other than
        // EINTR fails.
        const ssize_t nWritten = write(nFd, data.data(), data.size());
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}

// Copies from nFrom up to nTo (or the end of the file); the number of bytes copied, or none on an error.
std::optional<std::uint64_t> CopyRange(int nIn, std::uint64_t nFrom, std::uint64_t nTo, int nOut)
{
    std::string strBuffer(kChunk, '\0');
    std::uint64_t nPos = nFrom;
    while (nPos < nTo) {
        const std::size_t nWant = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, nTo - nPos));
        const ssize_t nRead = pread(nIn, strBuffer.data(), nWant, static_cast<off_t>(nPos));
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead < 0) {
            return std::nullopt;
        }
        if (nRead == 0) {
            // End of file stops the copy early, so UINT64_MAX as nTo means "to the end".
            break;
        }
        if (!WriteAll(nOut, std::string_view(strBuffer.data(), static_cast<std::size_t>(nRead)))) {
            return std::nullopt;
        }
        nPos += static_cast<std::uint64_t>(nRead);
    }
    return nPos - nFrom;
}

bool WriteEdited(int nIn, const SEdit& edit, int nOut)
{
    if (nIn < 0) {
        return WriteAll(nOut, edit.strText);
    }
    // A shorter head means the file changed since it was read; the edit would land in the wrong place.
    if (CopyRange(nIn, 0, edit.nFrom, nOut) != edit.nFrom || !WriteAll(nOut, edit.strText)) {
        return false;
    }
    return CopyRange(nIn, edit.nTo, UINT64_MAX, nOut).has_value();
}

std::string TempPattern(const std::string& target)
{
    const std::size_t nSlash = target.rfind('/');
    const std::size_t nBase = nSlash == std::string::npos ? 0 : nSlash + 1;
    // Example: "/cfg/Settings.ini" gives "/cfg/.Settings.ini.tmp-XXXXXX", in the same folder, so
    // the later rename stays on one file system.
    return target.substr(0, nBase) + "." + target.substr(nBase, kMaxTempBase) + ".tmp-XXXXXX";
}

// Durability of the rename itself; the new content is already safe, so failure is ignored.
void SyncFolder(const std::string& target)
{
    const std::size_t nSlash = target.rfind('/');
    const std::string strFolder = nSlash == std::string::npos ? "." : target.substr(0, nSlash + 1);
    CFileDescriptor folder(open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) {
        fsync(folder.Get());
    }
}

// Writes, sets the mode, syncs, closes and renames, in that order; if any step fails the temporary
// file is removed and the target is left untouched.
bool ReplaceFile(const std::string& target, int nOld, const SEdit& edit, mode_t mode)
{
    std::string strTemp = TempPattern(target);
    CFileDescriptor temp(mkostemp(strTemp.data(), O_CLOEXEC));
    if (temp.Get() < 0) {
        return false;
    }
    // mkostemp creates the file as 0600, so fchmod sets the intended mode. Checking close before
    // rename catches write errors that close reports late.
    const bool bOk = WriteEdited(nOld, edit, temp.Get()) && fchmod(temp.Get(), mode) == 0 &&
                     fsync(temp.Get()) == 0 && temp.Close() && rename(strTemp.c_str(), target.c_str()) == 0;
    if (!bOk) {
        unlink(strTemp.c_str());
        return false;
    }
    SyncFolder(target);
    return true;
}

} // namespace

int GetPrivateProfileInt(const std::string& section, const std::string& key, int nDefault,
                         const std::string& path)
{
    const std::optional<std::string> value = FindValue(section, key, path);
    // The default applies only when the key is absent; a present value that is not a number gives
    // 0.
    return value ? ParseInt(*value) : nDefault;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& strDefault, const std::string& path)
{
    return FindValue(section, key, path).value_or(strDefault);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path)
{
    const std::string_view trimmedSection = Trim(section);
    const std::string_view trimmedKey = Trim(key);
    // The value is stored untrimmed; readers trim it again.
    if (!CanStore(trimmedSection, trimmedKey, value)) {
        return false;
    }
    const std::string strTarget = ResolveLinks(path);
    struct stat st {};
    bool bMissing = false;
    // An empty resolved path gives -1 with bMissing false, so the write is refused below.
    CFileDescriptor old(strTarget.empty() ? -1 : OpenRegular(strTarget, st, bMissing));
    // Only a file that does not exist may be created; one that exists but cannot be opened, or is
    // not a regular file, is never replaced.
    if (old.Get() < 0 && !bMissing) {
        return false;
    }
    const std::optional<SEdit> edit = PlanEdit(old.Get(), trimmedSection, trimmedKey, value);
    if (!edit) {
        return false;
    }
    // An existing file keeps all of its permission bits; a new file gets 0666 minus the umask, so
    // a umask of 022 gives 0644.
    const mode_t mode = old.Get() >= 0 ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    return ReplaceFile(strTarget, old.Get(), *edit, mode);
}

} // namespace quillon
