/*
 * Turns the program's command line into start arguments. Automation switches turn the splash off,
 * any other dash option is recorded as a usage error, and everything else is checked as a path:
 * found ones are made absolute, missing ones are kept for reporting. Separately, --help and
 * --version are looked for before "--", and the matching text is written. "--" also marks where
 * the arguments handed to Qt end.
 */
#include "ui/shell/StartArguments.h"

#include "generated/Version.h"
#include "platform/FileSystem.h"
#include "ui/kit/NativePath.h"

#include <QFileInfo>

#include <cstring>

namespace quillon {

namespace {

const QString kEndOfOptions = QStringLiteral("--");

constexpr char kHelp[] = "Usage: quillon [OPTION]... [FILE]...\n"
                         "Convert PDF files into plain text or simple HTML in one run.\n"
                         "\n"
                         "Each FILE, a PDF file or a folder searched for them, is added to the list\n"
                         "and ticked. When Quillon already runs for this user on this display, the\n"
                         "FILEs go to its window, which comes to the front.\n"
                         "\n"
                         "  -Embedding, -Automation  start without the splash screen and the tip\n"
                         "      --help               display this help and exit\n"
                         "      --version            output version information and exit\n"
                         "\n"
                         "Qt's options, such as -platform NAME, -display DISPLAY and -style STYLE,\n"
                         "are understood too. After \"--\", every argument is a FILE.\n";

// The switches an automation start passes, after "-" or "/", in any letter case.
bool IsAutomationSwitch(const QString& strArgument)
{
    // Both prefixes are taken, so "/Embedding" and "-automation" match; a path such as "/home" is
    // a switch only if the rest is exactly one of the two words.
    if (!strArgument.startsWith(u'-') && !strArgument.startsWith(u'/')) {
        return false;
    }
    const QString strSwitch = strArgument.mid(1);
    return strSwitch.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0 ||
           strSwitch.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0;
}

void AddPath(const QString& strArgument, SStartArguments& args)
{
    const std::string path = MakeAbsolutePath(ToNativePath(strArgument));
    // An argument that cannot be made absolute, or names nothing on disk, is kept as typed, so the
    // report shows the user's own text.
    if (path.empty() || !QFileInfo::exists(FromNativePath(path))) {
        args.arrMissing.push_back(strArgument);
        return;
    }
    args.arrPaths.push_back(FromNativePath(path));
}

} // namespace

SStartArguments ReadStartArguments(const QStringList& arrArguments)
{
    SStartArguments args;
    bool bOptionsEnded = false;
    for (const QString& strArgument : arrArguments) {
        if (bOptionsEnded) {
            AddPath(strArgument, args);
        } else if (strArgument == kEndOfOptions) {
            bOptionsEnded = true;
        } else if (IsAutomationSwitch(strArgument)) {
            args.bShowSplash = false;
        } else if (strArgument.startsWith(u'-') && strArgument.size() > 1) {
            // Only the first unknown option is kept: "-x -y" reports "unknown option -x".
            if (args.strError.isEmpty()) {
                args.strError = QStringLiteral("unknown option ") + strArgument;
            }
        } else {
            AddPath(strArgument, args);
        }
    }
    return args;
}

std::optional<EInfoOption> FindInfoOption(const QStringList& arrArguments)
{
    for (const QString& strArgument : arrArguments) {
        if (strArgument == kEndOfOptions) {
            break;
        }
        if (strArgument == QStringLiteral("--help")) {
            return EInfoOption::Help;
        }
        if (strArgument == QStringLiteral("--version")) {
            return EInfoOption::Version;
        }
    }
    return std::nullopt;
}

void WriteInfo(EInfoOption eOption, std::ostream& out)
{
    if (eOption == EInfoOption::Help) {
        out << kHelp;
    } else {
        out << "quillon " << kProductVersion << "\n";
    }
}

int ReportUsageError(const QString& strError, std::ostream& err)
{
    err << "quillon: " << strError.toStdString() << "\nTry 'quillon --help' for more information.\n";
    return 2;
}

void ReportMissingPaths(const QStringList& arrMissing, std::ostream& err)
{
    for (const QString& strPath : arrMissing) {
        err << "quillon: " << ToNativePath(strPath) << ": No such file or directory\n";
    }
}

QStringList ArgumentsAfterProgram(int argc, char** argv)
{
    QStringList arrArguments;
    for (int i = 1; i < argc; ++i) {
        arrArguments.push_back(QString::fromLocal8Bit(argv[i]));
    }
    return arrArguments;
}

int QtArgumentCount(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // For "quillon -style X -- a.pdf" this returns 3, so Qt sees only the program name and
        // "-style X".
        if (std::strcmp(argv[i], "--") == 0) {
            return i;
        }
    }
    return argc;
}

} // namespace quillon
