// Tesseract's engines: loading a language takes far longer than reading a page, so the
// process keeps one engine per language once loaded, for the next pages and files.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace tesseract {
class TessBaseAPI;
}

namespace quillon {

// An 8-bit grey picture, 0 black, rows top down.
struct SGreyImage {
    const unsigned char* pData = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    int nRowBytes = 0;
    int nDpi = 0;
};

// Thrown when a language cannot be loaded; what() tells the user why.
class COcrLanguageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads pictures in one language (Tesseract codes joined by '+'). It takes the process's
// engine for the language at its first picture and gives it back when it ends; an instance
// belongs to one thread at a time.
class COcrSession {
public:
    explicit COcrSession(std::string strLanguage);
    ~COcrSession();
    COcrSession(const COcrSession&) = delete;
    COcrSession& operator=(const COcrSession&) = delete;

    // The text of the picture in UTF-8 with '\n' line ends. Throws COcrLanguageError when the
    // language is not installed or does not load.
    std::string Read(const SGreyImage& image);

private:
    std::string m_strLanguage;
    std::unique_ptr<tesseract::TessBaseAPI> m_pEngine;
};

} // namespace quillon
