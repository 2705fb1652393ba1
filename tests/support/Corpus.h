// The shared corpus of real-world PDF files and its manifest.
#pragma once

#include "engine/run/ConversionOptions.h"

#include <string>
#include <vector>

namespace quillon::test {

struct SCorpusFile {
    std::string strFile;          // relative to the corpus folder, e.g. "text/a.pdf"
    std::string strUserPassword;  // empty when none is needed or known
    std::string strOwnerPassword; // empty when none is needed or known
};

// The corpus folder ending in '/' (QUILLON_CORPUS_DIR in the environment, else the
// one beside the checkout); empty when it is not there.
std::string CorpusDir();

// The manifest's rows; empty when the corpus is not there.
std::vector<SCorpusFile> LoadManifest();

// The manifest row of a file; a row with empty passwords when it is not listed.
SCorpusFile ManifestEntry(const std::string& file);

// Gives options the one password pdftotext gets for the file in the corpus checks: the
// owner password when the manifest knows one, else the user password.
void GiveManifestPassword(const SCorpusFile& entry, ConversionOptions& options);

} // namespace quillon::test

// Skips the current test when the corpus is missing.
#define QUILLON_REQUIRE_CORPUS()                                                                             \
    if (quillon::test::CorpusDir().empty()) {                                                                \
        GTEST_SKIP() << "the PDF corpus is not available";                                                   \
    }
