#include "engine/pdf/EngineDiagnostics.h"

#include <Error.h>

#include <array>

namespace quillon {
namespace {

thread_local CDiagnosticsCapture* t_pCapture = nullptr;

// Poppler's own names of the categories, in its order, as its tools print them.
constexpr std::array<const char*, 8> kCategoryNames = {
    "Syntax Warning", "Syntax Error",     "Config Error",          "Command Line Error",
    "I/O Error",      "Permission Error", "Unimplemented Feature", "Internal Error",
};

void OnEngineError(ErrorCategory category, Goffset pos, const char* szMessage)
{
    if (t_pCapture == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(category);
    std::string text = index < kCategoryNames.size() ? kCategoryNames[index] : "Error";
    if (pos >= 0) {
        text += " (" + std::to_string(pos) + ")";
    }
    t_pCapture->Add(text + ": " + szMessage);
}

} // namespace

void RouteEngineDiagnostics(bool bOn)
{
    setErrorCallback(bOn ? &OnEngineError : nullptr);
}

CDiagnosticsCapture::CDiagnosticsCapture() : m_pOuter(t_pCapture)
{
    t_pCapture = this;
}

CDiagnosticsCapture::~CDiagnosticsCapture()
{
    t_pCapture = m_pOuter;
}

void CDiagnosticsCapture::Add(std::string text)
{
    if (m_arrTexts.size() >= kMaxTexts) {
        ++m_nLeftOut;
        return;
    }
    // Poppler writes the bytes of a text outside printable ASCII as <xx>, so a cut never splits a character.
    if (text.size() > kMaxTextLength) {
        text.resize(kMaxTextLength);
    }
    m_arrTexts.push_back(std::move(text));
}

std::vector<std::string> CDiagnosticsCapture::Texts() const
{
    std::vector<std::string> arrTexts = m_arrTexts;
    if (m_nLeftOut > 0) {
        arrTexts.push_back(std::to_string(m_nLeftOut) + " more messages of the PDF engine left out");
    }
    return arrTexts;
}

} // namespace quillon
