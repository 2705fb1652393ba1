#include "engine/protocol/JobFiles.h"

#include "engine/run/PartFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace quillon {
namespace {

// Whether the output may take the place of whatever stands at its name. A read-only file keeps
// its protection, and the PDF itself is never written: emptying the file it reads from would pull
// the document from under Poppler.
bool MayReplace(const SConvertJob& job)
{
    std::error_code ec;
    if (std::filesystem::equivalent(job.strPdfPath, job.strOutputPath, ec) ||
        std::filesystem::equivalent(job.strPdfPath, job.strWritePath, ec)) {
        return false;
    }
    return !PathExists(job.strOutputPath) || access(job.strOutputPath.c_str(), W_OK) == 0;
}

// An output in place follows a link, as the user's link leads there; the part file is the run's own.
CUniqueFd OpenForWriting(const SConvertJob& job)
{
    if (job.WritesInPlace()) {
        return CUniqueFd(open(job.strWritePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    }
    return CUniqueFd(open(job.strWritePath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
}

} // namespace

std::vector<int> SJobDescriptors::ToSend() const
{
    return nWrite < 0 ? std::vector<int>{nPdf} : std::vector<int>{nPdf, nWrite};
}

CUniqueFd OpenForReading(const std::string& path)
{
    return CUniqueFd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
}

CJobFiles::CJobFiles(const SConvertJob& job)
    : m_job(job), m_before(job.WritesInPlace() ? SFileStamp::OfTarget(job.strWritePath) : SFileStamp())
{
    m_pdf = OpenForReading(job.strPdfPath);
    if (!m_pdf.IsOpen()) {
        m_nOpenError = errno;
        return;
    }
    if (MayReplace(job)) {
        m_write = OpenForWriting(job);
    }
}

void CJobFiles::EmptyUnfinished() const
{
    if (m_job.WritesInPlace()) {
        EmptyUnfinishedOutput(m_job.strWritePath, m_before);
    }
}

SFileOutcome CannotReadOutcome(int nError)
{
    SFileOutcome outcome{EFileResult::CannotRead};
    outcome.nSystemError = nError;
    return outcome;
}

} // namespace quillon
