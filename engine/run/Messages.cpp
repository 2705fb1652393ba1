/*
 * Assembles the run's message texts from a path, folder, errno value or count, choosing the
 * singular word for a count of exactly one.
 */
#include "engine/run/Messages.h"

#include <system_error>

namespace quillon {

std::string CannotCreateMessage(const std::string& outputPath)
{
    return "Can not create the output file:\n" + outputPath;
}

std::string NoFileLocksMessage(const std::string& folder)
{
    // The folder is joined as given, with no separator added, so its trailing '/' must come from
    // the caller.
    return folder +
           ": part files left by other runs are not removed: this file system does not support file locks";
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
