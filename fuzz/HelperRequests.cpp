// The helper's side of the requests: frames read and decoded as quillon-engine reads them, and,
// when every request names files inside the scratch folder only, the helper's serving loop
// itself answering them on a small document there.
#include "engine/pdf/EngineGlobals.h"
#include "engine/pdf/EngineServer.h"
#include "engine/protocol/EngineProtocol.h"
#include "fuzz/FuzzSupport.h"
#include "support/PdfWriter.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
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

// Serves the requests in a folder that holds a one-page document and the requests' part files.
void Serve(std::string_view bytes, const std::vector<std::string>& partFiles)
{
    static const CEngineGlobals engine;
    static const std::string strFolder = ScratchDir() + "work/";
    static const std::string strDocument = test::BuildPdf(test::SimpleDoc(2));
    std::error_code ec;
    std::filesystem::remove_all(strFolder, ec);
    std::filesystem::create_directory(strFolder);
    WriteBytes(strFolder + kDocument, strDocument);
    for (const std::string& part : partFiles) {
        // A name no file can take (".", "") gets none, and the helper meets a missing part file.
        const int fd = open((strFolder + part).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            close(fd);
        }
    }
    WriteBytes(ScratchDir() + "requests", bytes);
    const int inFd = open((ScratchDir() + "requests").c_str(), O_RDONLY | O_CLOEXEC);
    const int outFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    QUILLON_FUZZ_CHECK(inFd >= 0 && outFd >= 0);
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(strFolder);
    ServeEngineRequests(inFd, outFd);
    std::filesystem::current_path(oldFolder);
    close(inFd);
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
        Serve(bytes, partFiles);
    }
    return 0;
}
