#include "engine/EngineServer.h"

#include "engine/EngineProtocol.h"
#include "engine/WireFormat.h"
#include "platform/FileSystem.h"

namespace quillon {
namespace {

// The program went away in the middle of a conversion.
struct SProgramGone {};

// Passes the conversion's progress on to the program, which counts a finished page as life.
class CReplyingProgress : public IConvertProgress {
public:
    explicit CReplyingProgress(int outFd) : m_outFd(outFd) {}
    void OnOutputStarted() override
    {
        Send(SOutputStarted{});
        m_bOutputStarted = true;
    }
    void OnPageDone(int page) override { Send(SPageDone{page}); }
    bool OutputStarted() const { return m_bOutputStarted; }

private:
    void Send(const EngineReply& reply)
    {
        if (!SendAll(m_outFd, EncodeReply(reply))) {
            throw SProgramGone();
        }
    }

    int m_outFd;
    bool m_bOutputStarted = false;
};

EngineReply Answer(const EngineRequest& request, int outFd)
{
    if (const auto* pConvert = std::get_if<SConvertRequest>(&request)) {
        CReplyingProgress progress(outFd);
        try {
            return ConvertPdfFile(pConvert->strPdfPath, pConvert->strOutputPath, pConvert->options, progress);
        } catch (const SProgramGone&) {
            // Nobody is left to finish or remove the output: it goes, rather than stay half written.
            if (progress.OutputStarted()) {
                DeleteFile(pConvert->strOutputPath);
            }
            throw;
        }
    }
    return ReadDocumentFacts(std::get<SFactsRequest>(request).strPath);
}

} // namespace

void ServeEngineRequests(int inFd, int outFd)
{
    std::string payload;
    try {
        while (ReadFrame(inFd, -1, payload) == EReadStatus::Frame) {
            const std::optional<EngineRequest> request = DecodeRequest(payload);
            if (!request || !SendAll(outFd, EncodeReply(Answer(*request, outFd)))) {
                return;
            }
        }
    } catch (const SProgramGone&) {
    }
}

} // namespace quillon
