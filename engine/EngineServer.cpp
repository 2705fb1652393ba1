#include "engine/EngineServer.h"

#include "engine/EngineProtocol.h"
#include "engine/WireFormat.h"

namespace quillon {
namespace {

// Passes the conversion's progress on to the program, which counts a finished page as life.
class CReplyingProgress : public IConvertProgress {
public:
    explicit CReplyingProgress(int outFd) : m_outFd(outFd) {}
    void OnOutputStarted() override { SendAll(m_outFd, EncodeReply(SOutputStarted{})); }
    void OnPageDone(int page) override { SendAll(m_outFd, EncodeReply(SPageDone{page})); }

private:
    int m_outFd;
};

EngineReply Answer(const EngineRequest& request, int outFd)
{
    if (const auto* pConvert = std::get_if<SConvertRequest>(&request)) {
        CReplyingProgress progress(outFd);
        return ConvertPdfFile(pConvert->strPdfPath, pConvert->strOutputPath, pConvert->options, progress);
    }
    return ReadDocumentFacts(std::get<SFactsRequest>(request).strPath);
}

} // namespace

void ServeEngineRequests(int inFd, int outFd)
{
    std::string payload;
    while (ReadFrame(inFd, -1, payload) == EReadStatus::Frame) {
        const std::optional<EngineRequest> request = DecodeRequest(payload);
        if (!request || !SendAll(outFd, EncodeReply(Answer(*request, outFd)))) {
            return;
        }
    }
}

} // namespace quillon
