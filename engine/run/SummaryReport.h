// The text of the document summary: segments with their character formats, built from
// the file's facts and the document's. The summary pane only applies the formats.
#pragma once

#include "engine/run/DocumentFacts.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct SSummarySegment {
    std::string strText;
    bool bBold = false;
    bool bUnderline = false;
    std::uint32_t nColor = 0; // 0xRRGGBB

    bool operator==(const SSummarySegment&) const = default;
};

// What the summary knows of the file before the engine opens it.
struct SSummaryFile {
    std::string strLongPath; // empty when the file does not exist
    std::uint64_t nSize = 0;
    std::optional<std::tm> creationTime;
};

// What the summary knows of the file at path.
SSummaryFile ReadSummaryFile(const std::string& path);

// The path, "Summary:" with size and creation time, and "PDF Description:".
std::vector<SSummarySegment> SummaryHead(const SSummaryFile& file);

// The version, page size and page count, with the pages without text when some were counted,
// then "PDF Security:" and the four permission lines. Only for a document that opened (facts.bOk).
std::vector<SSummarySegment> SummaryBody(const SDocumentFacts& facts);

// The version, major and minor in decimal whatever the locale, followed by its label,
// e.g. "1.4 (Acrobat 5.x) ".
std::string VersionText(SPdfVersion version);

} // namespace quillon
