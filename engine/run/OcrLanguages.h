// The Tesseract languages installed on this machine, read from the names of their files, so
// that the window and quillon-cli list and check them without loading the OCR library.
#pragma once

#include <string>
#include <vector>

namespace quillon {

// The folder of Tesseract's *.traineddata files: TESSDATA_PREFIX when it names a folder, as
// Tesseract itself reads it, otherwise the folder Tesseract was built with.
std::string TessdataFolder();

// The languages installed in folder, sorted: the names of its *.traineddata files, without
// "osd", which finds a page's orientation but reads no text.
std::vector<std::string> InstalledOcrLanguages(const std::string& folder = TessdataFolder());

// Empty when every part of codes ("eng" or "eng+deu") is a language installed in folder;
// otherwise what is wrong, as a message for the user.
std::string OcrLanguageProblem(const std::string& codes, const std::string& folder = TessdataFolder());

// The Debian package holding a language: tesseract-ocr-chi-sim for chi_sim.
std::string OcrLanguagePackage(const std::string& code);

} // namespace quillon
