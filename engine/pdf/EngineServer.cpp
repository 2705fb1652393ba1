#include "engine/pdf/EngineServer.h"

#include "engine/pdf/FactsReader.h"
#include "engine/pdf/PdfConverter.h"
#include "engine/protocol/EngineProtocol.h"
#include "engine/protocol/WireFormat.h"

namespace quillon {
namespace {

// The program went away in the middle of a conversion.
struct SProgramGone {};

// Passes the conversion's progress on to the program, which counts a finished page
// as life and shows how far the file is.
class CReplyingProgress : public IConvertProgress {
public:
    explicit CReplyingProgress(int outFd) : m_outFd(outFd) {}
    void OnPagesDone(int nDone, int nPages) override
    {
        if (!SendAll(m_outFd, EncodeReply(SPageDone{nDone, nPages}))) {
            throw SProgramGone();
        }
    }

private:
    int m_outFd;
};

void AddNotes(std::vector<std::string>& arrDiagnostics, const SEngineServerHooks& hooks)
{
    if (hooks.takeNotes) {
        for (std::string& note : hooks.takeNotes()) {
            arrDiagnostics.push_back(std::move(note));
        }
    }
}

// Works on the descriptors that came with the request; its paths are for messages only.
EngineReply Answer(const EngineRequest& request, const std::vector<CUniqueFd>& fds, int outFd,
                   const SEngineServerHooks& hooks)
{
    if (const auto* pConvert = std::get_if<SConvertRequest>(&request)) {
        if (hooks.beforeConversion) {
            hooks.beforeConversion();
        }
        // When the program goes, the conversion ends leaving its output empty, not half written; a
        // part file's lock is gone with the program, so a clean-up takes it.
        CReplyingProgress progress(outFd);
        const SJobDescriptors files{fds[0].Get(), pConvert->bWritable ? fds[1].Get() : -1};
        SFileOutcome outcome = ConvertPdfFile(pConvert->job, files, pConvert->options, progress);
        AddNotes(outcome.arrDiagnostics, hooks);
        return outcome;
    }
    if (const auto* pFacts = std::get_if<SFactsRequest>(&request)) {
        SDocumentFacts facts = ReadDocumentFacts(fds[0].Get(), pFacts->bCountPagesWithoutText);
        AddNotes(facts.arrDiagnostics, hooks);
        return facts;
    }
    if (hooks.serveSandbox) {
        return hooks.serveSandbox(std::get<SSandboxRequest>(request));
    }
    return SSandboxReply{kSandboxNotAvailable};
}

} // namespace

void ServeEngineRequests(int inFd, int outFd, const SEngineServerHooks& hooks)
{
    CFrameReader reader(inFd);
    std::string payload;
    std::vector<CUniqueFd> fds;
    try {
        while (reader.Read(-1, payload, fds) == EReadStatus::Frame) {
            const std::optional<EngineRequest> request = DecodeRequest(payload);
            if (!request || fds.size() != DescriptorsOf(*request)) {
                return;
            }
            const EngineReply reply = Answer(*request, fds, outFd, hooks);
            // Closed before the answer, so that no descriptor outlives its request.
            fds.clear();
            if (!SendAll(outFd, EncodeReply(reply))) {
                return;
            }
        }
    } catch (const SProgramGone&) {
    }
}

} // namespace quillon
