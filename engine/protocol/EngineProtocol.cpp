/*
 * Turns requests and replies into length-prefixed frames and back. Each message starts with a
 * one-byte type, then its fields in a fixed order through CWireWriter. The decoders read the
 * fields in the same order and check their ranges. They keep a message only when its reader ends
 * cleanly after the last field.
 */
#include "engine/protocol/EngineProtocol.h"

#include "engine/protocol/WireFormat.h"
#include "engine/run/OptionTable.h"

namespace quillon {
namespace {

// Requests take 1 to 3 and replies 11 to 14, so a frame of one kind never decodes as the other. 0
// is no type, so an empty payload, whose U8 reads 0, falls to each decoder's default.
enum EMessageType : std::uint8_t {
    kConvertRequest = 1,
    kFactsRequest = 2,
    kSandboxRequest = 3,
    kPageDone = 11,
    kFileOutcome = 12,
    kDocumentFacts = 13,
    kSandboxReply = 14,
};

void WriteOptions(CWireWriter& writer, const ConversionOptions& options)
{
    // Both sides walk the same OptionRows table, so the options travel with no names or count.
    // Each row is either an int field, sent as I32, or a string field, sent as Bytes.
    for (const SOptionRow& row : OptionRows()) {
        if (row.pnField != nullptr) {
            writer.I32(options.*row.pnField);
        } else {
            writer.Bytes(options.*row.pstrField);
        }
    }
}

ConversionOptions ReadOptions(CWireReader& reader)
{
    ConversionOptions options;
    for (const SOptionRow& row : OptionRows()) {
        if (row.pnField != nullptr) {
            options.*row.pnField = reader.I32();
        } else {
            options.*row.pstrField = reader.Bytes();
        }
    }
    return options;
}

void WriteFacts(CWireWriter& writer, const SDocumentFacts& facts)
{
    // The four doubles are written even without a box, taken from a default SPageBox, so the
    // layout stays fixed. The flag before them says whether they count.
    const SPageBox box = facts.firstPageMediaBox.value_or(SPageBox());
    writer.U8(facts.bOk).U8(facts.bNeedsPassword);
    writer.I32(facts.version.nMajor).I32(facts.version.nMinor).I32(facts.nPages);
    writer.U8(facts.firstPageMediaBox.has_value());
    writer.F64(box.x1).F64(box.y1).F64(box.x2).F64(box.y2);
    writer.U8(facts.bOkToPrint).U8(facts.bOkToChange).U8(facts.bOkToCopy).U8(facts.bOkToAddNotes);
    // The count of pages without text is written the same way: its flag, then both numbers always.
    const SPagesWithoutText counted = facts.pagesWithoutText.value_or(SPagesWithoutText());
    writer.U8(facts.pagesWithoutText.has_value()).I32(counted.nWithoutText).I32(counted.nPages);
    writer.Strings(facts.arrDiagnostics);
}

SDocumentFacts ReadFacts(CWireReader& reader)
{
    SDocumentFacts facts;
    facts.bOk = reader.U8() != 0;
    facts.bNeedsPassword = reader.U8() != 0;
    facts.version.nMajor = reader.I32();
    facts.version.nMinor = reader.I32();
    facts.nPages = reader.I32();
    // The box is read in full before its flag is applied, matching WriteFacts, which always writes
    // it.
    const bool bHasBox = reader.U8() != 0;
    SPageBox box;
    box.x1 = reader.F64();
    box.y1 = reader.F64();
    box.x2 = reader.F64();
    box.y2 = reader.F64();
    if (bHasBox) {
        facts.firstPageMediaBox = box;
    }
    facts.bOkToPrint = reader.U8() != 0;
    facts.bOkToChange = reader.U8() != 0;
    facts.bOkToCopy = reader.U8() != 0;
    facts.bOkToAddNotes = reader.U8() != 0;
    const bool bCounted = reader.U8() != 0;
    SPagesWithoutText counted;
    counted.nWithoutText = reader.I32();
    counted.nPages = reader.I32();
    if (bCounted) {
        facts.pagesWithoutText = counted;
    }
    facts.arrDiagnostics = reader.Strings();
    return facts;
}

// Wraps a decoded value only when the reader reports a clean end, so a frame with a short read or
// trailing bytes is refused.
template <typename T>
std::optional<T> IfClean(const CWireReader& reader, T value)
{
    return reader.AtCleanEnd() ? std::optional<T>(std::move(value)) : std::nullopt;
}

} // namespace

std::string EncodeRequest(const EngineRequest& request)
{
    CWireWriter writer;
    if (const auto* pConvert = std::get_if<SConvertRequest>(&request)) {
        const SConvertJob& job = pConvert->job;
        writer.U8(kConvertRequest).Bytes(job.strPdfPath).Bytes(job.strOutputPath).Bytes(job.strWritePath);
        writer.I32(job.nPart).I32(job.nParts).U8(pConvert->bWritable);
        WriteOptions(writer, pConvert->options);
    } else if (const auto* pFacts = std::get_if<SFactsRequest>(&request)) {
        writer.U8(kFactsRequest).Bytes(pFacts->strPath).U8(pFacts->bCountPagesWithoutText);
    } else {
        const auto& sandbox = std::get<SSandboxRequest>(request);
        writer.U8(kSandboxRequest).I32(static_cast<std::int32_t>(sandbox.eProbe)).Bytes(sandbox.strPath);
    }
    return writer.Frame();
}

std::optional<EngineRequest> DecodeRequest(std::string_view payload)
{
    CWireReader reader(payload);
    switch (reader.U8()) {
    case kConvertRequest: {
        SConvertRequest request;
        SConvertJob& job = request.job;
        job.strPdfPath = reader.Bytes();
        job.strOutputPath = reader.Bytes();
        job.strWritePath = reader.Bytes();
        job.nPart = reader.I32();
        job.nParts = reader.I32();
        const std::uint8_t writable = reader.U8();
        request.bWritable = writable == 1;
        request.options = ReadOptions(reader);
        // This is checked after all fields are read. nPart must lie in 0..nParts-1, so with nParts
        // 3 only 0, 1 and 2 pass. The writable byte must be exactly 0 or 1.
        if (job.nParts < 1 || job.nPart < 0 || job.nPart >= job.nParts || writable > 1) {
            return std::nullopt;
        }
        return IfClean<EngineRequest>(reader, request);
    }
    case kFactsRequest: {
        SFactsRequest request;
        request.strPath = reader.Bytes();
        const std::uint8_t count = reader.U8();
        // Only 0 or 1 is taken as the flag; a value of 2 or more refuses the request.
        if (count > 1) {
            return std::nullopt;
        }
        request.bCountPagesWithoutText = count == 1;
        return IfClean<EngineRequest>(reader, request);
    }
    case kSandboxRequest: {
        const std::int32_t probe = reader.I32();
        // The probe is read before the path, as EncodeRequest writes them. The cast value is
        // dropped below when the probe lies outside 0..kLastSandboxProbe.
        SSandboxRequest request{static_cast<ESandboxProbe>(probe), reader.Bytes()};
        if (probe < 0 || probe > kLastSandboxProbe) {
            return std::nullopt;
        }
        return IfClean<EngineRequest>(reader, request);
    }
    default:
        return std::nullopt;
    }
}

std::size_t DescriptorsOf(const EngineRequest& request)
{
    if (const auto* pConvert = std::get_if<SConvertRequest>(&request)) {
        // The PDF always travels, and the write path follows it when the request is writable, in
        // the order SJobDescriptors::ToSend gives them.
        return pConvert->bWritable ? 2 : 1;
    }
    // A facts request carries its PDF; a sandbox request carries none.
    return std::holds_alternative<SFactsRequest>(request) ? 1 : 0;
}

std::string EncodeReply(const EngineReply& reply)
{
    CWireWriter writer;
    if (const auto* pPage = std::get_if<SPageDone>(&reply)) {
        writer.U8(kPageDone).I32(pPage->nPage).I32(pPage->nPages);
    } else if (const auto* pOutcome = std::get_if<SFileOutcome>(&reply)) {
        // Wire order is result, page count, limit, pages without text, dropped characters, system
        // error, then diagnostics; DecodeReply reads them in that order.
        writer.U8(kFileOutcome).I32(static_cast<std::int32_t>(pOutcome->eResult)).I32(pOutcome->nPageCount);
        writer.I32(pOutcome->nLimit).I32(pOutcome->nPagesWithoutText).I32(pOutcome->nDroppedCharacters);
        writer.I32(pOutcome->nSystemError).Strings(pOutcome->arrDiagnostics);
    } else if (const auto* pFacts = std::get_if<SDocumentFacts>(&reply)) {
        writer.U8(kDocumentFacts);
        WriteFacts(writer, *pFacts);
    } else {
        const auto& sandbox = std::get<SSandboxReply>(reply);
        writer.U8(kSandboxReply).Bytes(sandbox.strLevel).I32(sandbox.nLandlockAbi).U8(sandbox.bAllowed);
    }
    return writer.Frame();
}

std::optional<EngineReply> DecodeReply(std::string_view payload)
{
    CWireReader reader(payload);
    switch (reader.U8()) {
    case kPageDone: {
        const int nPage = reader.I32();
        const int nPages = reader.I32();
        // A page counts from 1 up to nPages, so nPages 5 admits 1 through 5, and nPages 0 or less
        // admits none.
        if (nPage < 1 || nPage > nPages) {
            return std::nullopt;
        }
        return IfClean<EngineReply>(reader, SPageDone{nPage, nPages});
    }
    case kFileOutcome: {
        const std::int32_t result = reader.I32();
        const int nPages = reader.I32();
        const int nLimit = reader.I32();
        const int nPagesWithoutText = reader.I32();
        const int nDroppedCharacters = reader.I32();
        const int nSystemError = reader.I32();
        std::vector<std::string> arrDiagnostics = reader.Strings();
        // Every count must be non-negative and the result one that IsFileResult accepts. The
        // strings are read before this check so that the clean-end test sees the whole frame.
        if (!IsFileResult(result) || nPages < 0 || nLimit < 0 || nPagesWithoutText < 0 ||
            nDroppedCharacters < 0 || nSystemError < 0) {
            return std::nullopt;
        }
        // The braces follow SFileOutcome's member order, in which the diagnostics come fourth, not
        // the wire order.
        return IfClean<EngineReply>(reader, SFileOutcome{static_cast<EFileResult>(result), nPages, nLimit,
                                                         std::move(arrDiagnostics), nPagesWithoutText,
                                                         nDroppedCharacters, nSystemError});
    }
    case kDocumentFacts: {
        const SDocumentFacts facts = ReadFacts(reader);
        // Only a count that was sent is checked; it must lie between 0 and its own page total.
        if (facts.pagesWithoutText &&
            (facts.pagesWithoutText->nWithoutText < 0 ||
             facts.pagesWithoutText->nWithoutText > facts.pagesWithoutText->nPages)) {
            return std::nullopt;
        }
        return IfClean<EngineReply>(reader, facts);
    }
    case kSandboxReply: {
        SSandboxReply sandbox;
        sandbox.strLevel = reader.Bytes();
        sandbox.nLandlockAbi = reader.I32();
        const std::uint8_t allowed = reader.U8();
        // The Landlock ABI must be non-negative and the allowed byte 0 or 1.
        if (sandbox.nLandlockAbi < 0 || allowed > 1) {
            return std::nullopt;
        }
        sandbox.bAllowed = allowed == 1;
        return IfClean<EngineReply>(reader, sandbox);
    }
    default:
        return std::nullopt;
    }
}

} // namespace quillon
