// Writes small PDF files for tests at test time: pages of Helvetica text and an Info
// dictionary whose strings keep any bytes. The cross-reference table is exact, so
// readers open the files as they are, without rebuilding it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillon::test {

// An 8-bit DeviceGray picture, rows top down, 0 black.
struct SGreyPicture {
    int width = 0;
    int height = 0;
    std::string pixels; // width * height bytes
};

struct SPdfPage {
    double width = 612;
    double height = 792;
    // Drawn top-down in Helvetica 12 pt at x = 72, the first at y = height - 72, 14 pt apart.
    // The bytes are WinAnsi (Latin-1) characters.
    std::vector<std::string> lines;
    // When not empty, the page's content stream as is, drawn instead of the lines.
    std::string rawContent = {};
    // When not empty, an image XObject stretched over the whole page, drawn instead of the lines.
    SGreyPicture picture = {};
};

struct SPdfSpec {
    // Written as the header "%PDF-<version>".
    std::string version = "1.4";
    // When not empty, written as the catalog's /Version, which may name a later version than the header.
    std::string catalogVersion;
    // May be empty: the page tree then has /Count 0.
    std::vector<SPdfPage> pages;
    // Info entries, key (without '/') to raw string bytes; written as hex strings so every byte survives.
    std::vector<std::pair<std::string, std::string>> info;
    // False: the trailer has no /Info.
    bool bInfoDict = true;
    // Info entries whose value is PDF object text as is, e.g. "true" or "123".
    std::vector<std::pair<std::string, std::string>> rawInfo;
};

// The bytes of the whole file.
std::string BuildPdf(const SPdfSpec& doc);

// Writes BuildPdf(doc) to path and returns path; throws std::runtime_error when it cannot be written.
std::string WritePdf(const std::string& path, const SPdfSpec& doc);

// Letter pages; page i (from 1) holds "Page <i> line one" and "Second line of page <i>".
SPdfSpec SimpleDoc(int nPages);

} // namespace quillon::test
