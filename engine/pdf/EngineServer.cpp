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

EngineReply Answer(const EngineRequest& request, int outFd)
{
    if (const auto* pConvert = std::get_if<SConvertRequest>(&request)) {
        // When the program goes, the conversion ends leaving no output half written in place; a
        // part file's lock is gone with the program, so a clean-up takes it.
        CReplyingProgress progress(outFd);
        return ConvertPdfFile(pConvert->job, pConvert->options, progress);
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
