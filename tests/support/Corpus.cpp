/*
 * Locates the PDF corpus and reads its tab-separated manifest into rows of file name and
 * passwords. CorpusDir decides whether the corpus exists at all. LoadManifest and ManifestEntry
 * read the manifest afresh on every call, and GiveManifestPassword hands one row's password to a
 * conversion.
 */
#include "support/Corpus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillon::test {
namespace {

// The manifest writes "-" for an empty or unknown password.
std::string Password(const std::string& field)
{
    return field == "-" ? std::string() : field;
}

} // namespace

std::string CorpusDir()
{
    const char* fromEnv = std::getenv("QUILLON_CORPUS_DIR");
    const std::string dir = fromEnv != nullptr ? fromEnv : QUILLON_CORPUS_DIR;
    // The manifest's presence, not the folder's, decides whether the corpus counts as there.
    if (!std::filesystem::exists(dir + "/MANIFEST.tsv")) {
        return {};
    }
    return dir.back() == '/' ? dir : dir + "/";
}

std::vector<SCorpusFile> LoadManifest()
{
    std::vector<SCorpusFile> rows;
    const std::string dir = CorpusDir();
    if (dir.empty()) {
        return rows;
    }
    std::ifstream in(dir + "MANIFEST.tsv");
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        for (std::string field; std::getline(columns, field, '\t');) {
            fields.push_back(field);
        }
        // Columns 0, 7 and 8 hold the file, the user password and the owner password. A shorter
        // row is skipped, and getline yields no field for an empty last column, so such a row has
        // only 8 fields.
        if (fields.size() >= 9) {
            rows.push_back({fields[0], Password(fields[7]), Password(fields[8])});
        }
    }
    return rows;
}

SCorpusFile ManifestEntry(const std::string& file)
{
    for (const SCorpusFile& row : LoadManifest()) {
        if (row.strFile == file) {
            return row;
        }
    }
    return {file, {}, {}};
}

void GiveManifestPassword(const SCorpusFile& entry, ConversionOptions& options)
{
    if (!entry.strOwnerPassword.empty()) {
        options.m_strOwnerPassword = entry.strOwnerPassword;
    } else {
        options.m_strUserPassword = entry.strUserPassword;
    }
}

} // namespace quillon::test
