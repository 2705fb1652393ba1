// quillon-cli --verbose: the PDF engine's own error texts for each file on standard
// error, each after the file's path, whether the engine runs in the helper or in-process.
#pragma once

#include "engine/run/FileConverter.h"

#include <ostream>
#include <string>
#include <vector>

namespace quillon {

// Writes each text as the line "PATH: TEXT".
void PrintFileLines(std::ostream& err, const std::string& path, const std::vector<std::string>& texts);

// Converts through another converter and prints the engine's texts for each file before
// the run reports on it. Called on the run's worker thread, as the console host's messages are.
class CVerboseConverter : public IFileConverter {
public:
    CVerboseConverter(IFileConverter& converter, std::ostream& err);

    SFileOutcome ConvertFile(const std::string& pdfPath, const std::string& outputPath,
                             const ConversionOptions& options) override;

private:
    IFileConverter& m_converter;
    std::ostream& m_err;
};

} // namespace quillon
