// Poppler's own error texts ("Syntax Error: ..."), dozens for a damaged file: kept with
// the file in work instead of going to standard error, so that the front end decides
// who sees them. Poppler's error callback is process-wide and has no context, so the
// texts go to the capture of the thread that raises them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

// Turns the routing of Poppler's texts to the captures on or off. While it is on, a text
// raised outside any capture is dropped. CEngineGlobals turns it on for its lifetime.
void RouteEngineDiagnostics(bool bOn);

// Collects the texts that Poppler raises on this thread while it lives, in the form
// Poppler prints them, e.g. "Syntax Error (274): No font in show".
class CDiagnosticsCapture {
public:
    // A flood of texts from a hostile file is cut short: only the number of the rest is kept.
    static constexpr std::size_t kMaxTexts = 1000;
    static constexpr std::size_t kMaxTextLength = 500;

    CDiagnosticsCapture();
    ~CDiagnosticsCapture();
    CDiagnosticsCapture(const CDiagnosticsCapture&) = delete;
    CDiagnosticsCapture& operator=(const CDiagnosticsCapture&) = delete;

    void Add(std::string text);
    // The texts so far, and "<n> more messages of the PDF engine left out" when some were.
    std::vector<std::string> Texts() const;

private:
    std::vector<std::string> m_arrTexts;
    std::size_t m_nLeftOut = 0;
    CDiagnosticsCapture* m_pOuter; // the capture this one hides until it ends
};

} // namespace quillon
