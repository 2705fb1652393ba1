// A converter for widget tests: writes a small output file for each PDF file, or gives the
// outcome a test chose for it, and can hold each file until the test opens its gate, as a slow
// document would.
#pragma once

#include "engine/run/FileConverter.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quillon::test {

class CGatedConverter : public IFileConverter {
public:
    // While closed, every file waits in ConvertFile until Open or Abort. Open at first.
    void CloseGate();
    void OpenGate();
    // Ends the file held at the gate at once, as the helper's end does: it is reported
    // failed. Like a new helper, the next file is converted as usual.
    void Abort() override;
    int Aborts() const;

    // From now on the PDF file at pdfPath ends with outcome, writing nothing, unless it is Converted.
    void SetOutcome(const std::string& pdfPath, const SFileOutcome& outcome);

    // Blocks until a file is waiting at the closed gate.
    void WaitUntilHeld();

    std::vector<std::string> ConvertedFiles() const;

    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                             const PageProgress& onPages) override;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bGateOpen = true;
    bool m_bAborted = false;
    bool m_bHeld = false;
    int m_nAborts = 0;
    std::vector<std::string> m_arrConverted;
    std::map<std::string, SFileOutcome> m_mapOutcomes; // by PDF path
};

} // namespace quillon::test
