/*
 * Converts for tests on a worker thread while the test thread controls it through one mutex and
 * one condition variable. ConvertFile marks itself held when the gate is closed and waits for
 * OpenGate or Abort. WaitUntilHeld tells the test a file is waiting. Outcomes are chosen per PDF
 * path; without one a small output file is written and the path recorded.
 */
#include "ui/support/GatedConverter.h"

#include <fstream>
#include <utility>

namespace quillon::test {

void CGatedConverter::CloseGate()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_bGateOpen = false;
}

void CGatedConverter::OpenGate()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bGateOpen = true;
    }
    m_changed.notify_all();
}

void CGatedConverter::Abort()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Only a held file is ended; with none held, m_bAborted becomes false, so the next file is
        // not failed. Every call is counted.
        m_bAborted = m_bHeld;
        ++m_nAborts;
    }
    m_changed.notify_all();
}

int CGatedConverter::Aborts() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_nAborts;
}

void CGatedConverter::SetOutcome(const std::string& pdfPath, const SFileOutcome& outcome)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_mapOutcomes[pdfPath] = outcome;
}

void CGatedConverter::WaitUntilHeld()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bHeld; });
}

std::vector<std::string> CGatedConverter::ConvertedFiles() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrConverted;
}

SFileOutcome CGatedConverter::ConvertFile(const SConvertJob& job, const ConversionOptions&,
                                          const PageProgress&)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Held only when the gate is closed. The notify wakes WaitUntilHeld, and the wait ends on
    // OpenGate or Abort.
    m_bHeld = !m_bGateOpen;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_bGateOpen || m_bAborted; });
    m_bHeld = false;
    // The flag is cleared as it is read, so only the held file fails.
    if (std::exchange(m_bAborted, false)) {
        return {EFileResult::EngineFailed};
    }
    const auto it = m_mapOutcomes.find(job.strPdfPath);
    // A chosen Converted outcome still writes the file and is returned with its own values;
    // otherwise {Converted, 1}.
    if (it != m_mapOutcomes.end() && it->second.eResult != EFileResult::Converted) {
        return it->second;
    }
    std::ofstream(job.strWritePath) << "text of " << job.strPdfPath;
    m_arrConverted.push_back(job.strPdfPath);
    return it != m_mapOutcomes.end() ? it->second : SFileOutcome{EFileResult::Converted, 1};
}

} // namespace quillon::test
