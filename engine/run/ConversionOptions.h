// The one record of conversion options, and its Settings.ini form.
#pragma once

#include "platform/IniFile.h"

#include <string>
#include <vector>

namespace quillon {

// Choice options hold the 0-based index of the chosen entry, so every Yes/No
// option holds 0 for "Yes"; a run tests for 0, never for 1. Copying the record
// copies every field: a run works on its own copy. The initial values are the
// defaults of a first start; the option table (OptionTable.h) tells how each
// field is stored and set.
struct ConversionOptions {
    int m_nPageRange = 0;  // 0 all pages, otherwise m_nStartPage..m_nEndPage
    int m_nStartPage = 1;  // below 1 counts as 1
    int m_nEndPage = 1000; // above the page count counts as the page count
    int m_nOpenResult = 0; // 0 opens the result at the end of a run
    int m_nOutputMode = 0; // 0 text file, otherwise simple HTML file
    std::string m_strOutputDir;
    int m_nHtmlMeta = 0;            // 0 writes title and meta lines
    int m_nLayout = 0;              // 0 keeps the physical layout
    int m_nRawMode = 1;             // 0 keeps content-stream order
    int m_nEndOfLine = 0;           // 1 Unix, 2 Mac, anything else DOS
    int m_nPageBreaks = 0;          // 0 ends each page with a form feed
    int m_nParallelConversions = 0; // 0 as many as there are processors, otherwise 1 to 64 files at once
    int m_nReportProblems = 0;      // 0 in a message box, otherwise only in the file list and the report
    int m_nSkipUpToDate = 1;        // 0 keeps outputs made from the PDF file as it is, under the same options
    int m_nTextEncoding = 0;        // 0 Latin-1, otherwise UTF-8
    int m_nReadScannedPages = 1;    // 0 reads pages without text by OCR
    std::string m_strOcrLanguage = "eng"; // Tesseract language codes, joined by '+'
    std::string m_strOwnerPassword;
    std::string m_strUserPassword;

    bool operator==(const ConversionOptions&) const = default;
};

// The Yes/No options, read as rules: each field holds 0 for Yes.

// Whether the run converts every page, not the page range.
inline bool ConvertsAllPages(const ConversionOptions& options)
{
    return options.m_nPageRange == 0;
}

// Whether the output of a finished run opens on the desktop.
inline bool OpensResult(const ConversionOptions& options)
{
    return options.m_nOpenResult == 0;
}

// Whether the outputs are HTML files rather than text files.
inline bool WritesHtml(const ConversionOptions& options)
{
    return options.m_nOutputMode != 0;
}

// Whether an HTML output's head has the document's title and meta lines.
inline bool WritesHtmlMeta(const ConversionOptions& options)
{
    return options.m_nHtmlMeta == 0;
}

// Whether a skipped file's message shows in a message box, not only in the file list and the report.
inline bool ShowsProblemMessages(const ConversionOptions& options)
{
    return options.m_nReportProblems == 0;
}

// Whether an output made from the PDF file as it is, under the same options, is kept, not made again.
inline bool SkipsUpToDate(const ConversionOptions& options)
{
    return options.m_nSkipUpToDate == 0;
}

// Whether pages without text are read by OCR.
inline bool ReadsScannedPages(const ConversionOptions& options)
{
    return options.m_nReadScannedPages == 0;
}

// Reads the stored options from the settings file into options; missing file,
// section or key give the first-start default, and other values are kept as
// stored. The output folder and the passwords are never stored and are left as
// they are.
void LoadSettings(ConversionOptions& options, const CIniFile& settings);

// Writes the stored options back, keeping every other line and section of
// the file, and then arrOther, the values of the program's other sections, in
// the same replacement of the file. Failures are ignored: the next start reads
// whatever the file holds.
void SaveSettings(const ConversionOptions& options, const std::string& settingsPath,
                  const std::vector<SIniValue>& arrOther = {});

} // namespace quillon
