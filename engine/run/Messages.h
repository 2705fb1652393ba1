// The texts the run shows in its status line and message boxes.
#pragma once

#include <string>

namespace quillon {

inline constexpr const char kStatusWaiting[] = "Waiting for Converting";
inline constexpr const char kStatusConverting[] = "Converting.....";
inline constexpr const char kStatusFinished[] = "Convert Finished";
inline constexpr const char kStatusStopped[] = "Convert Stopped";

inline constexpr const char kMsgNotValidPdf[] = "Not a valid pdf file!";
inline constexpr const char kMsgCopyNotAllowed[] = "Copying of text from this document is not allowed.";

// "Can not create the output file:\n" followed by the path.
std::string CannotCreateMessage(const std::string& outputPath);

// "<folder>: part files left by other runs are not removed: this file system does not support
// file locks", the folder ending in '/'.
std::string NoFileLocksMessage(const std::string& folder);

// The system's words for an errno value: "No such file or directory", "Permission denied".
std::string SystemErrorText(int nError);

// "412 characters could not be written in Latin-1"
std::string DroppedCharactersMessage(int nDropped);

// "12 pages without text"
std::string PagesWithoutTextMessage(int nPages);

} // namespace quillon
