// Shell completions for quillon-cli, made from the --help text: the flags, the choices of a
// flag's value, files and folders for the values that name them, the OCR languages installed
// when the completion runs, and PDF files and folders for the paths.
#pragma once

#include "cli/docs/HelpText.h"

#include <string>

namespace quillon {

// What a flag's value completes to.
enum class EValueCompletion {
    None,         // a number or range: nothing to offer
    Choices,      // the names of "a|b|c"
    Files,        // any file (FILE, LIST, REPORT)
    Folders,      // DIR
    OcrLanguages, // CODE: Tesseract's languages, joined by '+'
};

EValueCompletion ValueCompletion(const std::string& value);

// The bash completion script; tessdataFolder is where the languages lie when TESSDATA_PREFIX
// names no folder.
std::string BashCompletion(const SHelpText& help, const std::string& tessdataFolder);

// The zsh completion function (the file _quillon-cli).
std::string ZshCompletion(const SHelpText& help, const std::string& tessdataFolder);

} // namespace quillon
