// The helper's side of the requests: frames read and decoded as quillon-engine reads them, and,
// when every request names files inside the scratch folder only, the program's opening of them and
// the helper's serving loop itself answering them on a small document there.
#include "engine/pdf/EngineGlobals.h"
#include "engine/pdf/EngineServer.h"
#include "engine/protocol/EngineProtocol.h"
#include "engine/protocol/JobFiles.h"
#include "engine/protocol/WireFormat.h"
#include "fuzz/FuzzSupport.h"
#include "support/PdfWriter.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillon::fuzz {
namespace {

const char kDocument[] = "a.pdf";

// A decoded request encodes again to a frame of the same size that decodes to the same request.
void CheckRequest(const std::string& payload, const EngineRequest& request)
{
    const std::string frame = EncodeRequest(request);
    QUILLON_FUZZ_CHECK(frame.size() == sizeof(std::uint32_t) + payload.size());
    QUILLON_FUZZ_CHECK(frame.substr(sizeof(std::uint32_t)) == payload);
    const std::optional<EngineRequest> again =
        DecodeRequest(std::string_view(frame).substr(sizeof(std::uint32_t)));
    QUILLON_FUZZ_CHECK(again.has_value() && EncodeRequest(*again) == frame);
    if (const auto* pConvert = std::get_if<SConvertRequest>(&request)) {
        QUILLON_FUZZ_CHECK(pConvert->job.nPart >= 0 && pConvert->job.nPart < pConvert->job.nParts);
    }
}

// A bare name, which the helper takes from the working folder, so nothing outside it is touched.
bool IsBareName(const std::string& path)
{
    return path.find('/') == std::string::npos;
}

// A sandbox probe stays too: served without the helper's hook, it is answered as not available
// and never tried in this process.
bool StaysInFolder(const EngineRequest& request)
{
    if (const auto* pFacts = std::get_if<SFactsRequest>(&request)) {
        return IsBareName(pFacts->strPath);
    }
    if (std::holds_alternative<SSandboxRequest>(request)) {
        return true;
    }
    const SConvertJob& job = std::get<SConvertRequest>(request).job;
    return IsBareName(job.strPdfPath) && IsBareName(job.strOutputPath) && IsBareName(job.strWritePath);
}

// The part file a request writes into, which the program makes before it asks; empty for none.
std::string PartFileOf(const EngineRequest& request)
{
    const auto* pConvert = std::get_if<SConvertRequest>(&request);
    return pConvert != nullptr && !pConvert->job.WritesInPlace() ? pConvert->job.strWritePath : std::string();
}

// Sends each request as the program does, with the files it names opened in the folder; a
// request whose document does not open is answered by the program and never sent. The helper
// would stop at a frame that does not decode, so sending ends there.
void SendAsTheProgram(int fd, const std::vector<std::string>& payloads)
{
    for (const std::string& payload : payloads) {
        std::optional<EngineRequest> request = DecodeRequest(payload);
        if (!request) {
            return;
        }
        if (auto* pConvert = std::get_if<SConvertRequest>(&*request)) {
            const CJobFiles files(pConvert->job);
            pConvert->bWritable = files.Descriptors().nWrite >= 0;
            if (files.OpenError() == 0) {
                SendFrame(fd, EncodeRequest(*request), files.Descriptors().ToSend());
            }
            continue;
        }
        if (std::holds_alternative<SSandboxRequest>(*request)) {
            SendFrame(fd, EncodeRequest(*request), {});
            continue;
        }
        const CUniqueFd pdf = OpenForReading(std::get<SFactsRequest>(*request).strPath);
        const int fds[] = {pdf.Get()};
        if (pdf.IsOpen()) {
            SendFrame(fd, EncodeRequest(*request), fds);
        }
    }
}

// Serves the requests in a folder that holds a one-page document and the requests' part files.
void Serve(const std::vector<std::string>& payloads, const std::vector<std::string>& partFiles)
{
    static const CEngineGlobals engine;
    static const std::string strFolder = ScratchDir() + "work/";
    static const std::string strDocument = test::BuildPdf(test::SimpleDoc(2));
    std::error_code ec;
    std::filesystem::remove_all(strFolder, ec);
    std::filesystem::create_directory(strFolder);
    WriteBytes(strFolder + kDocument, strDocument);
    for (const std::string& part : partFiles) {
        // A name no file can take (".", "") gets none, and the program meets a missing part file.
        const int fd = open((strFolder + part).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            close(fd);
        }
    }
    int fds[2];
    QUILLON_FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0);
    const int outFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    QUILLON_FUZZ_CHECK(outFd >= 0);
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(strFolder);
    std::thread server([&] { ServeEngineRequests(fds[1], outFd); });
    SendAsTheProgram(fds[0], payloads);
    shutdown(fds[0], SHUT_WR);
    server.join();
    std::filesystem::current_path(oldFolder);
    close(fds[0]);
    close(fds[1]);
    close(outFd);
}

} // namespace
} // namespace quillon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillon;
    using namespace quillon::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SFrames frames = ReadFrames(bytes);
    CheckFraming(bytes, frames);
    bool bStaysInFolder = true;
    std::vector<std::string> partFiles;
    for (const std::string& payload : frames.arrPayloads) {
        const std::optional<EngineRequest> request = DecodeRequest(payload);
        if (!request) {
            break; // the helper stops here
        }
        CheckRequest(payload, *request);
        bStaysInFolder = bStaysInFolder && StaysInFolder(*request);
        if (const std::string part = PartFileOf(*request); !part.empty()) {
            partFiles.push_back(part);
        }
    }
    if (bStaysInFolder) {
        Serve(frames.arrPayloads, partFiles);
    }
    return 0;
}
