// The desktop program's command line: `quillon [OPTION]... [FILE]...`. Qt takes its own options
// (-platform, -display, -style, ...) out of it first; "--" ends the options, and Qt sees nothing
// after it. GUI thread, or before the application exists.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

namespace quillon {

struct SStartArguments {
    bool bShowSplash = true; // false after the switch -Embedding or -Automation (or /...)
    QStringList arrPaths;    // the files and folders named, absolute, in their order
    QStringList arrMissing;  // the paths named that do not exist, as given
    QString strError;        // the first usage error; empty when none
};

// Reads arrArguments (without the program name) as the program's own: the two switches in any
// letter case, "--", and paths, relative ones from the working folder. Any other word that
// starts with '-' is a usage error; "-" alone is a file name.
SStartArguments ReadStartArguments(const QStringList& arrArguments);

enum class EInfoOption { Help, Version };

// "--help" or "--version" before any "--": the first of them. Looked for before Qt reads the
// command line, so that they answer without a display.
std::optional<EInfoOption> FindInfoOption(const QStringList& arrArguments);

// Writes the help or the version to out.
void WriteInfo(EInfoOption eOption, std::ostream& out);

// "quillon: ERROR" and where to read more, as GNU programs do; returns the exit status, 2.
int ReportUsageError(const QString& strError, std::ostream& err);

// Writes "quillon: PATH: No such file or directory" for each path.
void ReportMissingPaths(const QStringList& arrMissing, std::ostream& err);

// argv's entries after the program's name.
QStringList ArgumentsAfterProgram(int argc, char** argv);

// How many of argv's entries Qt may read: those before the first "--".
int QtArgumentCount(int argc, char** argv);

} // namespace quillon
