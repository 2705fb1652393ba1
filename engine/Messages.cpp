/*
 * Builds the texts shown when a page range passes the document's last page and when an output file
 * cannot be created.
 */
#include "engine/Messages.h"

namespace quillon {

std::string PageRangeMessage(const std::string& pdfPath, int nPages)
{
    return "The '" + pdfPath + "' file only contain " + std::to_string(nPages) +
           " pages, please correct the page range in the setting dialog and try again.";
}

std::string CannotCreateMessage(const std::string& outputPath)
{
    return "Can not create the output file:\n" + outputPath;
}

} // namespace quillon
