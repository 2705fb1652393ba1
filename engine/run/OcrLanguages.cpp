/*
 * Answers which Tesseract languages exist from file names alone. TessdataFolder picks the data
 * folder, InstalledOcrLanguages lists the codes of its *.traineddata files, and OcrLanguageProblem
 * checks each '+'-joined code against a folder. File-system errors come back through error codes
 * and count as a missing folder or file.
 */
#include "engine/run/OcrLanguages.h"

#include "util/TextParts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillon {
namespace {

constexpr std::string_view kDataSuffix = ".traineddata";

// A code names a file in the folder and nothing else: letters, digits, '_' and '-' only, so
// that "../eng" or "/tmp/x" never reaches a file outside it.
bool IsWellFormedCode(const std::string& code)
{
    // An empty code fails, and the ranges are spelled out as ASCII, so the test does not depend on
    // the locale as isalnum would.
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

} // namespace

std::string TessdataFolder()
{
    std::error_code ec;
    // An unset or empty TESSDATA_PREFIX, or one that names no folder, falls back to the build-time
    // QUILLON_TESSDATA_DIR.
    if (const char* prefix = std::getenv("TESSDATA_PREFIX");
        prefix != nullptr && *prefix != '\0' && std::filesystem::is_directory(prefix, ec)) {
        return prefix;
    }
    return QUILLON_TESSDATA_DIR;
}

std::vector<std::string> InstalledOcrLanguages(const std::string& folder)
{
    std::vector<std::string> languages;
    std::error_code ec;
    // The loop stops at the first error, so an unreadable folder yields an empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The size test leaves out a file named just ".traineddata", whose code would be empty.
        if (name.size() <= kDataSuffix.size() || !name.ends_with(kDataSuffix)) {
            continue;
        }
        const std::string code = name.substr(0, name.size() - kDataSuffix.size());
        if (code != "osd" && IsWellFormedCode(code) && !it->is_directory(ec)) {
            languages.push_back(code);
        }
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::string OcrLanguageProblem(const std::string& codes, const std::string& folder)
{
    if (codes.empty()) {
        return "no OCR language is given: name Tesseract codes such as eng, joined by + for several";
    }
    for (const std::string& code : SplitAt(codes, '+')) {
        // The first bad part ends the check, and the message quotes the whole list as typed.
        if (!IsWellFormedCode(code)) {
            return "'" + codes +
                   "' is not an OCR language: Tesseract codes hold letters, digits and _, joined by + for "
                   "several";
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(
                std::filesystem::path(folder) / (code + std::string(kDataSuffix)), ec)) {
            return "the OCR language '" + code + "' is not installed: install the package " +
                   OcrLanguagePackage(code) + " (sudo apt install " + OcrLanguagePackage(code) + ")";
        }
    }
    return {};
}

std::string OcrLanguagePackage(const std::string& code)
{
    // For chi_SIM, "tesseract-ocr-chi_SIM" becomes "tesseract-ocr-chi-SIM" and then
    // "tesseract-ocr-chi-sim". The prefix is already lower case, so only the code changes.
    std::string package = "tesseract-ocr-" + code;
    std::replace(package.begin(), package.end(), '_', '-');
    std::transform(package.begin(), package.end(), package.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return package;
}

} // namespace quillon
