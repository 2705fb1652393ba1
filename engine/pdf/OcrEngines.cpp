#include "engine/pdf/OcrEngines.h"

#include "engine/run/OcrLanguages.h"

#include <tesseract/baseapi.h>

#include <map>
#include <mutex>
#include <vector>

namespace quillon {
namespace {

using EnginePtr = std::unique_ptr<tesseract::TessBaseAPI>;

// The loaded engines not in use, by language. A helper converts one file at a time, so it
// holds one per language; threads converting at once each take their own.
class CEnginePool {
public:
    EnginePtr Take(const std::string& language)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<EnginePtr>& idle = m_idle[language];
        if (idle.empty()) {
            return nullptr;
        }
        EnginePtr pEngine = std::move(idle.back());
        idle.pop_back();
        return pEngine;
    }

    void Give(const std::string& language, EnginePtr pEngine)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_idle[language].push_back(std::move(pEngine));
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::vector<EnginePtr>> m_idle;
};

CEnginePool& Pool()
{
    static CEnginePool pool;
    return pool;
}

EnginePtr LoadEngine(const std::string& language)
{
    const std::string folder = TessdataFolder();
    // The language becomes a file name inside the folder only after this check.
    if (const std::string problem = OcrLanguageProblem(language, folder); !problem.empty()) {
        throw COcrLanguageError(problem);
    }
    auto pEngine = std::make_unique<tesseract::TessBaseAPI>();
    // Tesseract's notes go to standard error or standard output, which is the helper's channel.
    pEngine->SetVariable("debug_file", "/dev/null");
    if (pEngine->Init(folder.c_str(), language.c_str()) != 0) {
        throw COcrLanguageError("the OCR language '" + language + "' could not be loaded from " + folder);
    }
    return pEngine;
}

} // namespace

COcrSession::COcrSession(std::string strLanguage) : m_strLanguage(std::move(strLanguage)) {}

COcrSession::~COcrSession()
{
    if (m_pEngine) {
        Pool().Give(m_strLanguage, std::move(m_pEngine));
    }
}

std::string COcrSession::Read(const SGreyImage& image)
{
    if (!m_pEngine) {
        m_pEngine = Pool().Take(m_strLanguage);
    }
    if (!m_pEngine) {
        m_pEngine = LoadEngine(m_strLanguage);
    }
    m_pEngine->SetImage(image.pData, image.nWidth, image.nHeight, 1, image.nRowBytes);
    m_pEngine->SetSourceResolution(image.nDpi);
    const std::unique_ptr<char[]> pText(m_pEngine->GetUTF8Text());
    m_pEngine->Clear();
    return pText ? std::string(pText.get()) : std::string();
}

} // namespace quillon
