// Checks on a corpus of PDF files that a document converted in page ranges, the parts
// joined in order, gives the same bytes as the document converted at once, under each
// option set. Every conversion runs in a child process with a time and address-space
// limit, so that one bad file cannot take the check down.
//
// Usage: quillon-split-check CORPUS [--skip FILE]...
//   CORPUS  a folder with MANIFEST.tsv; each listed PDF gets the owner password the
//           manifest knows, else its user password
//   FILE    a manifest path to leave out (the files that hang Poppler)
// Exit status: 0 when no document differs, 1 when one does, 2 on a usage or setup problem.
#include "engine/pdf/EngineGlobals.h"
#include "engine/pdf/PdfConverter.h"
#include "engine/run/FileReport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillon {
namespace {

// After this many seconds the child gets SIGALRM, whose default action ends it; ConvertLimited
// reports that as a time-out.
constexpr unsigned kTimeoutSeconds = 60;
// 4 GiB: 4 shifted left by 30 bits.
constexpr rlim_t kAddressSpaceBytes = rlim_t{4} << 30;
// Each document is converted in 2, 3 and 8 parts; Print's heading names the same counts.
constexpr int kPartCounts[] = {2, 3, 8};

// The name appears in the table and the failure lists, the description in the legend; change is
// applied to default options.
struct SOptionSet {
    const char* name;
    const char* description;
    std::function<void(ConversionOptions&)> change;
};

void NoPageBreaks(ConversionOptions& o)
{
    o.m_nPageBreaks = 1;
}
void Raw(ConversionOptions& o)
{
    o.m_nLayout = 1, o.m_nRawMode = 0;
}
void Neither(ConversionOptions& o)
{
    o.m_nLayout = 1;
}

// Every set starts from default options, the first leaving them unchanged; each "-no-breaks" set
// applies NoPageBreaks after Raw or Neither. The number of entries sizes CReport's tallies and is
// what SetNames compares against.
const SOptionSet kOptionSets[] = {
    {"layout", "physical layout, DOS line ends, page breaks", [](ConversionOptions&) {}},
    {"layout-no-breaks", "physical layout, no page breaks", NoPageBreaks},
    {"raw", "raw order, page breaks", Raw},
    {"raw-no-breaks", "raw order, no page breaks", [](ConversionOptions& o) { Raw(o), NoPageBreaks(o); }},
    {"neither", "neither layout nor raw order, page breaks", Neither},
    {"neither-no-breaks", "neither layout nor raw order, no page breaks",
     [](ConversionOptions& o) { Neither(o), NoPageBreaks(o); }},
    {"unix", "physical layout, Unix line ends", [](ConversionOptions& o) { o.m_nEndOfLine = 1; }},
    {"mac", "physical layout, Mac line ends", [](ConversionOptions& o) { o.m_nEndOfLine = 2; }},
    {"html", "HTML with meta lines, physical layout", [](ConversionOptions& o) { o.m_nOutputMode = 1; }},
};

struct SDocument {
    std::string strFile; // relative to the corpus
    std::string strOwnerPassword;
    std::string strUserPassword;
};

// The manifest's documents but those in skip. Each gets one password: the owner password
// when the manifest knows one, else the user password ("-" stands for none).
std::vector<SDocument> ReadManifest(const std::string& corpus, const std::vector<std::string>& skip)
{
    std::vector<SDocument> documents;
    std::ifstream in(corpus + "MANIFEST.tsv");
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        // Fields are split on tabs, and a lone "-" becomes an empty field.
        for (std::string field; std::getline(columns, field, '\t');) {
            fields.push_back(field == "-" ? std::string() : field);
        }
        // Rows with fewer than 9 fields are dropped silently; field 0 is the path, 7 the user
        // password and 8 the owner password.
        if (fields.size() < 9 || std::find(skip.begin(), skip.end(), fields[0]) != skip.end()) {
            continue;
        }
        const bool bOwner = !fields[8].empty();
        // Owner "-" with user "abc" gives user "abc"; with both set only the owner password is
        // kept.
        documents.push_back({fields[0], bOwner ? fields[8] : "", bOwner ? "" : fields[7]});
    }
    return documents;
}

// The report's name of the result a child ended with as its exit status.
std::string ResultText(int nExitStatus)
{
    // Exit statuses in the file-result range are named by the report's outcome key; others read
    // "exit status N".
    return IsFileResult(nExitStatus) ? OutcomeKey(ReportOutcomeOf(static_cast<EFileResult>(nExitStatus)))
                                     : "exit status " + std::to_string(nExitStatus);
}

// Whether a conversion in a child process converted; why not when it did not.
struct SConversion {
    bool bConverted = false;
    std::string strWhy;
};

SConversion ConvertLimited(const SConvertJob& job, const ConversionOptions& options)
{
    // Flushes all stdio buffers so nothing pending is held in both processes after the fork.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        return {false, std::string("fork failed: ") + std::strerror(errno)};
    }
    // In the child only: the limits bind just this conversion, and its result comes back as the
    // exit status. _exit skips exit handlers and stdio flushing inherited from the parent.
    if (pid == 0) {
        const rlimit limit{kAddressSpaceBytes, kAddressSpaceBytes};
        setrlimit(RLIMIT_AS, &limit);
        alarm(kTimeoutSeconds);
        IConvertProgress progress;
        _exit(static_cast<int>(ConvertPdfFile(job, options, progress).eResult));
    }
    int status = 0;
    // Retries the wait when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal other than the alarm is reported by its name.
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return {false, signal == SIGALRM ? "timed out after " + std::to_string(kTimeoutSeconds) + " s"
                                         : std::string("ended by signal ") + strsignal(signal)};
    }
    const int nExit = WEXITSTATUS(status);
    // Converted only when the status equals Converted; any other status carries its name as the
    // reason.
    return {nExit == static_cast<int>(EFileResult::Converted), ResultText(nExit)};
}

// Gives an empty string when the file cannot be opened.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class EVerdict { Identical, Differing, NotConverted };

struct SCheck {
    EVerdict eVerdict = EVerdict::Identical;
    std::string strDetail; // where the joined parts first differ, or why a conversion failed
};

std::string DescribeDifference(int nParts, const std::string& whole, const std::string& joined)
{
    // mismatch stops at the shorter end, so when one output is a prefix of the other the reported
    // byte is the shorter length: whole 100 bytes, joined 98 matching gives "first difference at
    // byte 98; whole 100 bytes, joined 98".
    const auto [w, j] = std::mismatch(whole.begin(), whole.end(), joined.begin(), joined.end());
    return "in " + std::to_string(nParts) + " parts: first difference at byte " +
           std::to_string(w - whole.begin()) + "; whole " + std::to_string(whole.size()) + " bytes, joined " +
           std::to_string(joined.size());
}

// Converts pdfPath whole, then in each count of parts, in files of the folder work.
SCheck CheckDocument(const std::string& pdfPath, const ConversionOptions& options, const std::string& work)
{
    // The same file names serve every document and set; each conversion overwrites the last one's.
    const std::string wholePath = work + "whole";
    const SConversion whole = ConvertLimited(SConvertJob::InPlace(pdfPath, wholePath), options);
    if (!whole.bConverted) {
        return {EVerdict::NotConverted, whole.strWhy};
    }
    const std::string wholeBytes = ReadAll(wholePath);
    // Parts are converted in order into one file and appended right away, before the next part
    // overwrites it.
    for (const int nParts : kPartCounts) {
        std::string joined;
        for (int nPart = 0; nPart < nParts; ++nPart) {
            const std::string partPath = work + "part";
            const SConversion part =
                ConvertLimited({pdfPath, work + "joined", partPath, nPart, nParts}, options);
            // The first failing part ends the check under this set; larger part counts are not
            // tried.
            if (!part.bConverted) {
                return {EVerdict::NotConverted, "part " + std::to_string(nPart + 1) + " of " +
                                                    std::to_string(nParts) + ": " + part.strWhy};
            }
            joined += ReadAll(partPath);
        }
        // Stops at the first differing count, so a difference in 2 parts hides any in 3 or 8.
        if (joined != wholeBytes) {
            return {EVerdict::Differing, DescribeDifference(nParts, wholeBytes, joined)};
        }
    }
    // The default check is Identical with no detail.
    return {};
}

struct STally {
    int nIdentical = 0;
    std::vector<std::string> arrDiffering; // "file: where"
    int nNotConverted = 0;
};

// A document that did not convert, and under which option sets.
struct SFailure {
    std::string strFile;
    std::string strWhy;
    std::vector<std::string> arrSets;
};

class CReport {
public:
    void Add(std::size_t nSet, const std::string& file, const SCheck& check);
    void Print(const std::string& corpus, std::size_t nDocuments,
               const std::vector<std::string>& skipped) const;
    bool AnyDiffering() const;

private:
    STally m_tallies[std::size(kOptionSets)];
    std::vector<SFailure> m_arrFailures;
};

// Identical and Differing only count; a failure is also grouped by file and reason, so a file
// timing out the same way under layout and raw gives one entry listing both sets.
void CReport::Add(std::size_t nSet, const std::string& file, const SCheck& check)
{
    STally& tally = m_tallies[nSet];
    switch (check.eVerdict) {
    case EVerdict::Identical:
        ++tally.nIdentical;
        return;
    case EVerdict::Differing:
        tally.arrDiffering.push_back(file + ": " + check.strDetail);
        return;
    case EVerdict::NotConverted:
        ++tally.nNotConverted;
        break;
    }
    const auto same = [&](const SFailure& f) { return f.strFile == file && f.strWhy == check.strDetail; };
    auto it = std::find_if(m_arrFailures.begin(), m_arrFailures.end(), same);
    if (it == m_arrFailures.end()) {
        // Inserted at the end, so failures keep the order they were first seen.
        it = m_arrFailures.insert(it, {file, check.strDetail, {}});
    }
    it->arrSets.push_back(kOptionSets[nSet].name);
}

// Only differences decide the exit status; documents that did not convert do not.
bool CReport::AnyDiffering() const
{
    return std::any_of(std::begin(m_tallies), std::end(m_tallies),
                       [](const STally& t) { return !t.arrDiffering.empty(); });
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        // Separates names with ", "; an empty list gives an empty string.
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::string SetNames(const std::vector<std::string>& names)
{
    // A reason that came up under as many sets as the table holds is summed up as "every option
    // set".
    return names.size() == std::size(kOptionSets) ? "every option set" : Joined(names);
}

void CReport::Print(const std::string& corpus, std::size_t nDocuments,
                    const std::vector<std::string>& skipped) const
{
    std::printf("\nWhole documents against their parts joined (2, 3 and 8 parts), byte for byte\n");
    std::printf("%zu documents of %s; skipped %zu that hang Poppler: %s\n", nDocuments, corpus.c_str(),
                skipped.size(), Joined(skipped).c_str());
    std::printf("\n%-20s %8s %10s %10s %14s\n", "option set", "checked", "identical", "differing",
                "not converted");
    for (std::size_t i = 0; i < std::size(kOptionSets); ++i) {
        const STally& t = m_tallies[i];
        // Checked counts identical and differing documents only; those not converted are left out.
        const std::size_t nDiffering = t.arrDiffering.size();
        std::printf("%-20s %8zu %10d %10zu %14d\n", kOptionSets[i].name, t.nIdentical + nDiffering,
                    t.nIdentical, nDiffering, t.nNotConverted);
    }
    std::printf("\nOption sets (checked: converted whole and in parts):\n");
    for (const SOptionSet& set : kOptionSets) {
        std::printf("  %-20s %s\n", set.name, set.description);
    }
    for (std::size_t i = 0; i < std::size(kOptionSets); ++i) {
        // A heading only for sets that have differences.
        if (!m_tallies[i].arrDiffering.empty()) {
            std::printf("\ndiffering under %s:\n", kOptionSets[i].name);
        }
        for (const std::string& line : m_tallies[i].arrDiffering) {
            std::printf("  %s\n", line.c_str());
        }
    }
    if (!m_arrFailures.empty()) {
        std::printf("\ndid not convert:\n");
    }
    for (const SFailure& failure : m_arrFailures) {
        std::printf("  %s  [%s]\n      %s\n", failure.strFile.c_str(), SetNames(failure.arrSets).c_str(),
                    failure.strWhy.c_str());
    }
}

struct SArguments {
    std::string strCorpus; // ends in '/'
    std::vector<std::string> arrSkip;
};

bool ParseArguments(int argc, char** argv, SArguments& args)
{
    // The first non-dash argument is the corpus; a second one, any other dash argument or a --skip
    // with no value fails. "corpus" becomes "corpus/".
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--skip" && i + 1 < argc) {
            args.arrSkip.emplace_back(argv[++i]);
        } else if (args.strCorpus.empty() && !arg.starts_with("-")) {
            args.strCorpus = arg.back() == '/' ? arg : arg + '/';
        } else {
            return false;
        }
    }
    return !args.strCorpus.empty();
}

int Run(const SArguments& args)
{
    const std::vector<SDocument> documents = ReadManifest(args.strCorpus, args.arrSkip);
    if (documents.empty()) {
        std::fprintf(stderr, "no documents: is there a MANIFEST.tsv in %s?\n", args.strCorpus.c_str());
        return 2;
    }
    std::string work = (std::filesystem::temp_directory_path() / "quillon-split-XXXXXX").string();
    // mkdtemp writes the folder name over the XXXXXX in the string's own buffer.
    if (mkdtemp(work.data()) == nullptr) {
        std::fprintf(stderr, "cannot create a temporary folder: %s\n", std::strerror(errno));
        return 2;
    }
    work += '/';
    // Built once in the parent before any fork, so every child inherits it.
    const CEngineGlobals engine;
    CReport report;
    for (std::size_t n = 0; n < documents.size(); ++n) {
        const SDocument& document = documents[n];
        std::fprintf(stderr, "[%zu/%zu] %s\n", n + 1, documents.size(), document.strFile.c_str());
        for (std::size_t nSet = 0; nSet < std::size(kOptionSets); ++nSet) {
            // Fresh defaults per set, then the manifest's passwords.
            ConversionOptions options;
            kOptionSets[nSet].change(options);
            options.m_strOwnerPassword = document.strOwnerPassword;
            options.m_strUserPassword = document.strUserPassword;
            report.Add(nSet, document.strFile,
                       CheckDocument(args.strCorpus + document.strFile, options, work));
        }
    }
    // The temporary folder goes before the report is printed.
    std::filesystem::remove_all(work);
    report.Print(args.strCorpus, documents.size(), args.arrSkip);
    return report.AnyDiffering() ? 1 : 0;
}

} // namespace
} // namespace quillon

int main(int argc, char** argv)
{
    quillon::SArguments args;
    if (!quillon::ParseArguments(argc, argv, args)) {
        std::fprintf(stderr, "usage: quillon-split-check CORPUS [--skip FILE]...\n");
        return 2;
    }
    try {
        // An exception from Run gives status 2, like a setup problem.
        return quillon::Run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon-split-check: %s\n", e.what());
        return 2;
    }
}
