// The messages between the program and quillon-engine. The program sends one
// request at a time; for a conversion the helper answers with progress messages
// and then one result, for the facts of a document with one facts message.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "engine/run/DocumentFacts.h"
#include "engine/run/FileConverter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace quillon {

struct SConvertRequest {
    SConvertJob job;
    ConversionOptions options; // passwords included: they travel only over this channel
    // The write path travels open after the PDF; without it the output may not be replaced.
    bool bWritable = false;
};

struct SFactsRequest {
    std::string strPath;
    bool bCountPagesWithoutText = false; // extracts the whole text, which takes longer
};

// The helper tries one thing its confinement should forbid; None only asks for the level.
enum class ESandboxProbe : int {
    None = 0,
    ReadHomeFile,
    WriteTmpFile,
    ListRoot,
    ConnectLoopback,
    BindPort,
    RunShell,
    SignalParent,
    TraceParent,
};
inline constexpr int kLastSandboxProbe = static_cast<int>(ESandboxProbe::TraceParent);

struct SSandboxRequest {
    ESandboxProbe eProbe = ESandboxProbe::None;
    std::string strPath; // the file in the home folder that ReadHomeFile tries
};

using EngineRequest = std::variant<SConvertRequest, SFactsRequest, SSandboxRequest>;

// nPage of the nPages pages the job converts are done.
struct SPageDone {
    int nPage = 0;
    int nPages = 0;
};

// The helper's confinement, and whether the probe asked for succeeded.
struct SSandboxReply {
    std::string strLevel;
    int nLandlockAbi = 0;
    bool bAllowed = false;
};

// The level of a process that serves no probes, such as a test's in-process server.
inline constexpr const char* kSandboxNotAvailable = "not available";

using EngineReply = std::variant<SPageDone, SFileOutcome, SDocumentFacts, SSandboxReply>;

std::string EncodeRequest(const EngineRequest& request);
std::optional<EngineRequest> DecodeRequest(std::string_view payload);
// How many descriptors travel with the request: a document's PDF, and a conversion's write path
// when writable.
std::size_t DescriptorsOf(const EngineRequest& request);

std::string EncodeReply(const EngineReply& reply);
std::optional<EngineReply> DecodeReply(std::string_view payload);

} // namespace quillon

namespace quillon {

// The helper's exit status when it ran out of its address space.
inline constexpr int kEngineExitOutOfMemory = 86;

} // namespace quillon
