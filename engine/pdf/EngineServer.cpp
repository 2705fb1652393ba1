#include "engine/pdf/EngineServer.h"

#include "engine/pdf/FactsReader.h"
#include "engine/pdf/PdfConverter.h"
#include "engine/protocol/EngineProtocol.h"
#include "engine/protocol/WireFormat.h"
#include "platform/FileSystem.h"

namespace quillon {
namespace {

// The program went away in the middle of a conversion.
struct SProgramGone {};

// Passes the conversion's progress on to the program, which counts a finished page
// as life and shows how far the file is.
class CReplyingProgress : public IConvertProgress {
public:
    explicit CReplyingProgress(int outFd) : m_outFd(outFd) {}
    void OnOutputStarted() override { m_bOutputStarted = true; }
    void OnPagesDone(int nDone, int nPages) override
    {
        if (!SendAll(m_outFd, EncodeReply(SPageDone{nDone, nPages}))) {
            throw SProgramGone();
        }
    }
    bool OutputStarted() const { return m_bOutputStarted; }

private:
    int m_outFd;
    bool m_bOutputStarted = false;
};

EngineReply Answer(const EngineRequest& request, int outFd)
{
    if (const auto* pConvert = std::get_if<SConvertRequest>(&request)) {
        CReplyingProgress progress(outFd);
        try {
            return ConvertPdfFile(pConvert->job, pConvert->options, progress);
        } catch (const SProgramGone&) {
            // Nobody is left to finish or remove an output begun in place: it goes, rather than
            // stay half written. A part file's lock is gone with the program: a clean-up takes it.
            if (progress.OutputStarted() && pConvert->job.WritesInPlace()) {
                DeleteFile(pConvert->job.strWritePath);
            }
            throw;
        }
    }
    const auto& facts = std::get<SFactsRequest>(request);
    return ReadDocumentFacts(facts.strPath, facts.bCountPagesWithoutText);
}

} // namespace

void ServeEngineRequests(int inFd, int outFd)
{
    CFrameReader reader(inFd);
    std::string payload;
    try {
        while (reader.Read(-1, payload) == EReadStatus::Frame) {
            const std::optional<EngineRequest> request = DecodeRequest(payload);
            if (!request || !SendAll(outFd, EncodeReply(Answer(*request, outFd)))) {
                return;
            }
        }
    } catch (const SProgramGone&) {
    }
}

} // namespace quillon
