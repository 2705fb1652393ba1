/*
 * Builds, stores and checks the record that ties an output to the source and options that made it,
 * kept in an extended attribute of the output. RecordOfSource stats the PDF to fill an
 * SOutputRecord, and FormatOutputRecord turns that record into the attribute's text. The path
 * overload of IsOutputUpToDate stats the output and fills an SOutputFacts through ReadAttribute,
 * then the facts overload compares the stored text with the expected record's text byte for byte.
 * WriteOutputRecord and RemoveOutputRecord set or drop the attribute and discard the call's
 * result.
 */
#include "engine/run/OutputRecord.h"

#include "util/Fnv1a.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace quillon {
namespace {

constexpr const char* kAttributeName = "user.quillon.source";
constexpr const char* kFormatVersion = "1";
constexpr std::size_t kRecordGuess = 256;

template <typename T>
void AppendNumber(std::string& text, T nValue)
{
    // 24 bytes hold any 64-bit value with its sign (at most 20 digits), so to_chars cannot run out
    // of room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, nValue);
    text.append(digits, result.ptr);
}

std::int64_t TimeNs(const struct stat& info)
{
    // Example: 3 s and 5 ns give 3'000'000'005.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

bool IsUnsupported(int nError)
{
    // Both codes are tested because they may be distinct values on some systems.
    return nError == ENOTSUP || nError == EOPNOTSUPP;
}

// The output's record as its file system keeps it. A record fits the buffer but for a very long
// source name, so most outputs take one call.
void ReadAttribute(const std::string& outputPath, SOutputFacts& facts)
{
    facts.strRecord.resize(kRecordGuess);
    ssize_t nRead =
        getxattr(outputPath.c_str(), kAttributeName, facts.strRecord.data(), facts.strRecord.size());
    // ERANGE means the 256 bytes were too few: the size is asked for with a null buffer and the
    // read repeated; a record that grows again between these calls makes the last read fail, and
    // it then counts as Missing.
    if (nRead < 0 && errno == ERANGE) {
        const ssize_t nSize = getxattr(outputPath.c_str(), kAttributeName, nullptr, 0);
        facts.strRecord.resize(static_cast<std::size_t>(std::max<ssize_t>(nSize, 0)));
        nRead = nSize < 0 ? nSize
                          : getxattr(outputPath.c_str(), kAttributeName, facts.strRecord.data(),
                                     facts.strRecord.size());
    }
    if (nRead >= 0) {
        // Cut the buffer back to the bytes actually read.
        facts.strRecord.resize(static_cast<std::size_t>(nRead));
        facts.eAttribute = SOutputFacts::EAttribute::Present;
        return;
    }
    facts.strRecord.clear();
    // errno comes from the last failed getxattr; anything but "not supported", such as no such
    // attribute, counts as Missing.
    facts.eAttribute =
        IsUnsupported(errno) ? SOutputFacts::EAttribute::Unsupported : SOutputFacts::EAttribute::Missing;
}

} // namespace

std::string FormatOutputRecord(const SOutputRecord& record)
{
    // Example: size 1234, time 5 and name "a/b.pdf" give "1 1234 5 HHHHHHHHHHHHHHHH a/b.pdf"; the
    // name goes last, so spaces in it do no harm, since the text is only ever compared whole.
    std::string text = kFormatVersion;
    text += ' ';
    AppendNumber(text, record.nSourceSize);
    text += ' ';
    AppendNumber(text, record.nSourceTimeNs);
    text += ' ';
    text += HexDigits64(record.nOptionsHash);
    text += ' ';
    return text + record.strSourceName;
}

std::string OwnSourceName(const std::string& pdfPath)
{
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so "x.pdf" stays "x.pdf"; "dir/x.pdf"
    // gives "x.pdf".
    return pdfPath.substr(pdfPath.rfind('/') + 1);
}

std::optional<SOutputRecord> RecordOfSource(const std::string& pdfPath, const std::string& sourceName,
                                            std::uint64_t nOptionsHash)
{
    struct stat info {};
    if (stat(pdfPath.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return SOutputRecord{static_cast<std::uint64_t>(info.st_size), TimeNs(info), nOptionsHash, sourceName};
}

bool IsOutputUpToDate(const SOutputFacts& output, const SOutputRecord& expected)
{
    // An empty output is never up to date, whatever its record says.
    if (output.nSize == 0) {
        return false;
    }
    switch (output.eAttribute) {
    case SOutputFacts::EAttribute::Unsupported:
        return output.nTimeNs >= expected.nSourceTimeNs;
    case SOutputFacts::EAttribute::Missing:
        return false;
    case SOutputFacts::EAttribute::Present:
        // Any difference in version, size, time, hash or name makes the output stale.
        return output.strRecord == FormatOutputRecord(expected);
    }
    return false;
}

bool IsOutputUpToDate(const std::string& outputPath, const SOutputRecord& expected)
{
    struct stat info {};
    // A directory or other non-regular file at the output's path is never up to date.
    if (stat(outputPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    SOutputFacts facts{.nSize = static_cast<std::uint64_t>(info.st_size), .nTimeNs = TimeNs(info)};
    ReadAttribute(outputPath, facts);
    return IsOutputUpToDate(facts, expected);
}

void WriteOutputRecord(const std::string& outputPath, const SOutputRecord& record)
{
    const std::string text = FormatOutputRecord(record);
    setxattr(outputPath.c_str(), kAttributeName, text.data(), text.size(), 0);
}

void RemoveOutputRecord(const std::string& outputPath)
{
    removexattr(outputPath.c_str(), kAttributeName);
}

} // namespace quillon
