// What made an output, kept with it in the user extended attribute "user.quillon.source", so that
// Skip Up-to-date Files keeps an output only for the source and the options that made it. The
// attribute holds "1 SIZE MTIME_NS OPTIONS_HASH NAME": the format's version, the source's size in
// bytes and modification time in nanoseconds since the epoch when it was converted, the hash of the
// options that shape the output's bytes (OutputOptionsHash, 16 hex digits), and the source's path
// below the argument it came from. The name is never absolute, so a record survives a move of
// both trees to another mount point. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

struct SOutputRecord {
    std::uint64_t nSourceSize = 0;
    std::int64_t nSourceTimeNs = 0;
    std::uint64_t nOptionsHash = 0;
    std::string strSourceName;
};

// The attribute's text for the record.
std::string FormatOutputRecord(const SOutputRecord& record);

// The name a file given by itself goes by in its record: its file name.
std::string OwnSourceName(const std::string& pdfPath);

// The record a conversion of pdfPath, known as sourceName, under options of that hash makes now;
// none when the file's facts cannot be read.
std::optional<SOutputRecord> RecordOfSource(const std::string& pdfPath, const std::string& sourceName,
                                            std::uint64_t nOptionsHash);

// What an existing output's file system says of it.
struct SOutputFacts {
    enum class EAttribute {
        Unsupported, // the file system keeps no user extended attributes
        Missing,     // no record, or one that cannot be read
        Present,
    };
    std::uint64_t nSize = 0;
    std::int64_t nTimeNs = 0;
    EAttribute eAttribute = EAttribute::Missing;
    std::string strRecord = {}; // the attribute's text when present
};

// Whether an output with these facts was made from the source and the options of expected: it
// is not empty and holds that record. Where the file system keeps no user extended attributes, an
// output that is not empty and not older than the source counts.
bool IsOutputUpToDate(const SOutputFacts& output, const SOutputRecord& expected);

// The same for the output at outputPath (links followed); false when there is no such file.
bool IsOutputUpToDate(const std::string& outputPath, const SOutputRecord& expected);

// Keeps the record with the output. A file system without user extended attributes keeps none,
// and a record that cannot be written is left out: the output is then never up to date.
void WriteOutputRecord(const std::string& outputPath, const SOutputRecord& record);

// Removes the output's record, so that an output rewritten in place never vouches for bytes it
// no longer holds.
void RemoveOutputRecord(const std::string& outputPath);

} // namespace quillon
