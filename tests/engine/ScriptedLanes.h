// A scripted converter for runs in several lanes, and the fixture that runs a list through them.
#pragma once

#include "engine/run/ConvertRun.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quillon::test {

// What every lane converts by: each file's outcome and page count, files held until released,
// and a record of the files started and finished. A converted file's output holds "new <pdf>",
// a part of a split one "<part>/<parts> ".
class CScript {
public:
    void SetOutcome(const std::string& pdfPath, EFileResult eResult) { m_outcomes[pdfPath] = eResult; }
    void SetPages(const std::string& pdfPath, int nPages) { m_pages[pdfPath] = nPages; }
    // A part that fails with the outcome.
    void SetPartOutcome(int nPart, EFileResult eResult) { m_partOutcomes[nPart] = eResult; }
    // A file that writes "half" of its output before it is held, and fails, as a helper that
    // crashes does.
    void SetWritesBeforeFailing(const std::string& pdfPath) { m_writesBeforeFailing.insert(pdfPath); }

    int CountPages(const std::string& pdfPath) const
    {
        const auto found = m_pages.find(pdfPath);
        return found != m_pages.end() ? found->second : 0;
    }

    void Hold(const std::string& pdfPath)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held.insert(pdfPath);
    }

    void Release(const std::string& pdfPath)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held.erase(pdfPath);
        m_changed.notify_all();
    }

    // Waits until every one of the files has finished.
    void WaitUntilFinished(const std::vector<std::string>& files)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] {
            return std::all_of(files.begin(), files.end(),
                               [&](const std::string& f) { return m_finished.count(f); });
        });
    }

    void WaitUntilStarted(const std::string& pdfPath)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock,
                       [&] { return std::count(m_arrStarted.begin(), m_arrStarted.end(), pdfPath) > 0; });
    }

    std::vector<std::string> Started()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrStarted;
    }

    std::vector<SConvertJob> Jobs()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrJobs;
    }

    SFileOutcome Convert(const SConvertJob& job, const bool& bAborted)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrStarted.push_back(job.strPdfPath);
        m_arrJobs.push_back(job);
        if (m_writesBeforeFailing.count(job.strPdfPath)) {
            WriteWholeFile(job.strWritePath, "half");
        }
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_held.count(job.strPdfPath) || bAborted; });
        const EFileResult eResult = bAborted ? EFileResult::EngineFailed : Outcome(job);
        if (eResult == EFileResult::Converted) {
            WriteWholeFile(job.strWritePath, job.nParts == 1 ? "new " + job.strPdfPath
                                                             : std::to_string(job.nPart) + "/" +
                                                                   std::to_string(job.nParts) + " ");
        }
        m_finished.insert(job.strPdfPath);
        m_changed.notify_all();
        return {eResult, 3};
    }

    void Abort(bool& bAborted)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        bAborted = true;
        m_changed.notify_all();
    }

private:
    EFileResult Outcome(const SConvertJob& job) const
    {
        const auto part = m_partOutcomes.find(job.nPart);
        if (job.nParts > 1 && part != m_partOutcomes.end()) {
            return part->second;
        }
        const auto found = m_outcomes.find(job.strPdfPath);
        return found != m_outcomes.end() ? found->second : EFileResult::Converted;
    }

    // Set before the run.
    std::map<std::string, EFileResult> m_outcomes;
    std::map<std::string, int> m_pages;
    std::map<int, EFileResult> m_partOutcomes;
    std::set<std::string> m_writesBeforeFailing;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::string> m_held;
    std::set<std::string> m_finished;
    std::vector<std::string> m_arrStarted;
    std::vector<SConvertJob> m_arrJobs;
};

class CScriptLane : public IFileConverter {
public:
    explicit CScriptLane(CScript& script) : m_script(script) {}
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions&, const PageProgress&) override
    {
        m_bAborted = false;
        return m_script.Convert(job, m_bAborted);
    }
    void Abort() override { m_script.Abort(m_bAborted); }
    int CountPages(const std::string& pdfPath) override { return m_script.CountPages(pdfPath); }

private:
    CScript& m_script;
    bool m_bAborted = false; // guarded by the script's lock
};

class ConvertRunLanesTest : public testing::Test {
protected:
    ConvertRunLanesTest() { m_options.m_nParallelConversions = 2; }

    // n run files f1.pdf ... in the temporary folder; the PDF files themselves need not exist.
    std::vector<std::string> Files(int n)
    {
        std::vector<std::string> files;
        for (int i = 1; i <= n; ++i) {
            files.push_back(m_dir.File("f" + std::to_string(i) + ".pdf"));
        }
        return files;
    }

    std::string Output(int n) { return m_dir.File("f" + std::to_string(n) + ".txt"); }

    SRunSummary Run(const std::vector<std::string>& files)
    {
        CConvertRun run(m_host, m_lanes);
        m_pRun = &run;
        const SRunSummary summary = run.OnStartConvert(files, m_options);
        m_pRun = nullptr;
        return summary;
    }

    CTempDir m_dir;
    CRecordingHost m_host;
    CScript m_script;
    CConverterLanes m_lanes{[this] { return std::make_unique<CScriptLane>(m_script); }, 8};
    ConversionOptions m_options;
    CConvertRun* m_pRun = nullptr;
};

} // namespace quillon::test
