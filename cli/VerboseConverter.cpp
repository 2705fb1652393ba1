/*
 * Wraps another converter so that the engine's texts for each file are printed on err, each after
 * the file's path, right after the conversion and before the outcome returns to the run.
 */
#include "cli/VerboseConverter.h"

namespace quillon {

void PrintFileLines(std::ostream& err, const std::string& path, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        err << path << ": " << text << "\n";
    }
    // The flush is done per call, so the lines reach err before the run reports on the file.
    err.flush();
}

CVerboseConverter::CVerboseConverter(IFileConverter& converter, std::ostream& err)
    : m_converter(converter), m_err(err)
{
}

SFileOutcome CVerboseConverter::ConvertFile(const std::string& pdfPath, const std::string& outputPath,
                                            const ConversionOptions& options)
{
    SFileOutcome outcome = m_converter.ConvertFile(pdfPath, outputPath, options);
    PrintFileLines(m_err, pdfPath, outcome.arrDiagnostics);
    return outcome;
}

} // namespace quillon
