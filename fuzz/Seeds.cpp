/*
 * Builds the starting inputs for each fuzz target, chosen by name in SeedsFor, with each seed laid
 * out as that target's reader expects. Helper reply and request seeds are whole encoded frames,
 * some cut short or followed by stray bytes. Settings and path seeds start with a control byte
 * followed by text, and Info seeds are length-prefixed chunks. The builders share no state, so
 * each call returns freshly built strings.
 */
#include "engine/protocol/EngineProtocol.h"
#include "fuzz/FuzzSupport.h"
#include "support/OptionValues.h"

#include <initializer_list>

namespace quillon::fuzz {
namespace {

using namespace std::string_literals;

std::string Replies(char control, std::initializer_list<EngineReply> replies)
{
    std::string bytes(1, control);
    for (const EngineReply& reply : replies) {
        bytes += EncodeReply(reply);
    }
    return bytes;
}

SDocumentFacts OpenFacts()
{
    SDocumentFacts facts;
    facts.bOk = true;
    facts.version = {1, 7};
    facts.nPages = 12;
    facts.firstPageMediaBox = SPageBox{0, 0, 595.276, 841.89};
    facts.bOkToCopy = true;
    facts.arrDiagnostics = {"Syntax Error: Couldn't find trailer dictionary", ""};
    return facts;
}

std::vector<std::string> ReplySeeds()
{
    const SFileOutcome converted{EFileResult::Converted, 2};
    const SFileOutcome emptyRange{EFileResult::EmptyPageRange, 3, 0, {"Syntax Warning (12): x"}};
    // Encoded once so that its first half alone can be appended, giving a frame that ends partway
    // through.
    const std::string outcomeFrame = EncodeReply(emptyRange);
    return {
        Replies('\0', {SPageDone{1, 2}, SPageDone{2, 2}, converted}),
        Replies('\1', {SPageDone{1, 2}, SPageDone{2, 2}, converted, OpenFacts()}),
        Replies('\1', {emptyRange, SFileOutcome{EFileResult::NoProgress, 0, 30}}),
        Replies('\1', {OpenFacts(), converted}),
        Replies('\1', {SPageDone{1, 3}}) + outcomeFrame.substr(0, outcomeFrame.size() / 2),
        Replies('\0', {SPageDone{1, 3}}) + "\xFF\xFF\xFF\xFF"s,
        Replies('\1', {SSandboxReply{"landlock 7, seccomp, no network", 7, false}, converted}),
        Replies('\0', {SSandboxReply{"off", 0, true}}),
    };
}

// Every probe, which the fuzzed process must answer as not available without trying any.
std::string SandboxRequests()
{
    std::string bytes;
    // Each value from 0 through kLastSandboxProbe inclusive is cast to a probe, so the seed holds
    // kLastSandboxProbe + 1 probe requests before the final facts request.
    for (int probe = 0; probe <= kLastSandboxProbe; ++probe) {
        bytes += EncodeRequest(SSandboxRequest{static_cast<ESandboxProbe>(probe), "/root/.ssh/id_rsa"});
    }
    return bytes + EncodeRequest(SFactsRequest{"a.pdf"});
}

std::vector<std::string> RequestSeeds()
{
    const SConvertJob inPlace = SConvertJob::InPlace("a.pdf", "a.txt");
    const SConvertJob part{"a.pdf", "a.htm", ".a.htm.host.0123456789abcdef-1.quillon-part", 1, 3};
    ConversionOptions html;
    html.m_nOutputMode = 1;
    html.m_nPageRange = 1;
    html.m_nStartPage = 2;
    html.m_nEndPage = 2;
    return {
        EncodeRequest(SConvertRequest{inPlace, ConversionOptions(), true}) +
            EncodeRequest(SFactsRequest{"a.pdf"}),
        EncodeRequest(SConvertRequest{part, html, true}),
        EncodeRequest(SConvertRequest{inPlace, test::EveryOptionChanged()}),
        EncodeRequest(SFactsRequest{"/x.pdf"}) + EncodeRequest(SFactsRequest{"absent.pdf"}),
        SandboxRequests(),
    };
}

std::vector<std::string> SettingsSeeds()
{
    // The literals are split so that the next letter is not read into the hex escape ("\x10A"
    // would be a single escape). Controls 0x00, 0x10 and 0x20 are 0 modulo 16, so those seeds also
    // run the options' round trip. None is 0xF8 or above, so none adds a long line or value.
    return {
        "\x00\n; settings\n  [ General ]  \n  OutputFolder  =  /out/put  \nCount=4\n"s,
        "\x10"
        "A|k|new\n[A]\r\nk=old\r\n[B]\r\nk=x\r\n"s,
        "\x02"
        "A|z|3\n[A]\nx=1\n\n\n[B]\ny=2\n"s,
        "\x03"
        "B|y|2\n; top\n[A]\nx=1"s,
        "\x20\n\xEF\xBB\xBFk=global\n[S]\r\n;k=comment\n#k=comment\njunk line\nk = first \r\nk=second\n"s,
        "\x05"
        "general|OUTPUT|b\n[General]\nOutput = a  \n"s,
    };
}

std::vector<std::string> PathSeeds()
{
    return {
        "\x00/docs/a.PDF\n\"/docs/a.PDF\"\na.tar.pdf\n/docs/.pdf\n/docs/file.\n/docs/\na.pdf\n/x/README\n"
        "/v1.2/notes\n/a./b.pdf\ndir\\a.pdf\nC:/x.pdf\n/\n\n\"\"\n\"\n\"/d/a.pdf"s,
        "\x01/docs/a.pdf\n/docs/a.PDF\n/other/a.pdf\n/docs/a (2).pdf\nsub/../a.pdf\n./a.pdf\n/tmp/../etc/x.pdf"s,
    };
}

std::string Chunks(std::initializer_list<std::string> values)
{
    // Each value must be shorter than 256 bytes, because its length is stored in a single byte.
    std::string bytes;
    for (const std::string& value : values) {
        bytes += static_cast<char>(value.size());
        bytes += value;
    }
    return bytes;
}

std::vector<std::string> InfoSeeds()
{
    // Each seed gives eight chunks, one per Info entry in kEntries order, and the s suffix keeps
    // embedded NUL bytes. A title that is only the two-byte mark gets a longest value of (2 - 1) /
    // 2 * 8 = 0, so it must come out empty.
    return {
        Chunks({"Plain title", "\xFE\xFF\0A\0<\0&"s, "a\"b>", "\xE9t\xE9", "", "\xFE\xFF\xFB\x01\xD8"s,
                "D:20240101120000+01'00'", "D:2024\0tail"s}),
        Chunks({"\xFE\xFF"s, "&amp;", "<script>", "\n", "\x80\x9F\xFF", "", "D:", "2024"}),
    };
}

} // namespace

std::vector<std::string> SeedsFor(std::string_view target)
{
    if (target == "helper-replies") {
        return ReplySeeds();
    }
    if (target == "helper-requests") {
        return RequestSeeds();
    }
    if (target == "settings") {
        return SettingsSeeds();
    }
    if (target == "file-path") {
        return PathSeeds();
    }
    if (target == "info-strings") {
        return InfoSeeds();
    }
    // An unknown target gets no seeds, and the seeds program reports it as no such target.
    return {};
}

} // namespace quillon::fuzz
