#include "engine/run/Messages.h"

#include <system_error>

namespace quillon {

std::string PageRangeMessage(const std::string& pdfPath, int nPages)
{
    return "The '" + pdfPath + "' file only contain " + std::to_string(nPages) +
           " pages, please correct the page range in the setting dialog and try again.";
}

std::string NoPagesMessage(const std::string& pdfPath)
{
    return "The '" + pdfPath + "' file has no pages and was skipped.";
}

std::string CannotCreateMessage(const std::string& outputPath)
{
    return "Can not create the output file:\n" + outputPath;
}

std::string NoFileLocksMessage(const std::string& folder)
{
    return folder +
           ": part files left by other runs are not removed: this file system does not support file locks";
}

std::string EngineSkipMessage(const std::string& pdfPath, EFileResult result, int nLimit)
{
    const std::string limit = std::to_string(nLimit);
    const std::string reason = result == EFileResult::NoProgress    ? "no progress for " + limit + " seconds"
                               : result == EFileResult::OutOfMemory ? "more than " + limit + " MB of memory"
                                                                    : "the PDF engine failed";
    return "The '" + pdfPath + "' file could not be converted (" + reason + ") and was skipped.";
}

std::string SystemErrorText(int nError)
{
    // Unlike strerror, safe on any thread.
    return std::generic_category().message(nError);
}

std::string DroppedCharactersMessage(int nDropped)
{
    return std::to_string(nDropped) + (nDropped == 1 ? " character" : " characters") +
           " could not be written in Latin-1";
}

std::string PagesWithoutTextMessage(int nPages)
{
    return std::to_string(nPages) + (nPages == 1 ? " page" : " pages") + " without text";
}

} // namespace quillon
