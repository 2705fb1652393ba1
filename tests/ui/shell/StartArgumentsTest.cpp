// The desktop program's command line: its switches, "--", paths made absolute where it starts,
// and the answers it gives as a GNU program before any window exists.
#include "ui/shell/StartArguments.h"

#include "generated/Version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

namespace quillon {
namespace {

// Fixture: a temporary folder holding a subfolder "tree", an empty a.pdf and a file named
// -Embedding, made the working folder so relative arguments resolve inside it.
class StartArgumentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tree")));
        // Opening a file WriteOnly creates it empty; each QFile closes at the end of its loop
        // pass.
        for (const char* szName : {"a.pdf", "-Embedding"}) {
            QFile file(m_dir.filePath(QString::fromLatin1(szName)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Relative paths are read from the working folder of the start.
        m_strOldFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    // The working folder is set back because it is process-wide, and m_dir removes the temporary
    // folder when the fixture is destroyed after this.
    void TearDown() override { QDir::setCurrent(m_strOldFolder); }

    // Turns names into absolute paths inside the temporary folder, the form ReadStartArguments
    // returns.
    QStringList InDir(const QStringList& arrNames) const
    {
        QStringList arrPaths;
        for (const QString& strName : arrNames) {
            arrPaths.push_back(m_dir.filePath(strName));
        }
        return arrPaths;
    }

    QTemporaryDir m_dir;
    QString m_strOldFolder;
};

// -Embedding and -Automation, with / or - and in any case, turn the splash off. Other words become
// paths when they exist and go to arrMissing when they don't. After the first "--" every word is a
// name. An unknown option sets strError to the first one found, while paths are still collected.
TEST_F(StartArgumentsTest, SwitchesPathsAndUsageErrors)
{
    const struct {
        QStringList arrArguments;
        bool bShowSplash;
        QStringList arrPaths; // in the temporary folder
        QStringList arrMissing;
        const char* szError;
    } arrRows[] = {
        {{}, true, {}, {}, ""},
        {{"/Embedding"}, false, {}, {}, ""},
        {{"-aUtOmAtIoN"}, false, {}, {}, ""},
        {{"-embedding", "a.pdf"}, false, {"a.pdf"}, {}, ""},
        {{"a.pdf", "/Automation"}, false, {"a.pdf"}, {}, ""},
        {{"/p", "a.pdf"}, true, {"a.pdf"}, {"/p"}, ""},
        {{"Embedding"}, true, {}, {"Embedding"}, ""}, // a file name, not a switch
        {{"/Embeddings"}, true, {}, {"/Embeddings"}, ""},
        {{"tree/../a.pdf", "./tree", "tree/"}, true, {"a.pdf", "tree", "tree/"}, {}, ""},
        {{"--", "-Embedding", "--", "-x"}, true, {"-Embedding"}, {"--", "-x"}, ""},
        {{"-"}, true, {}, {"-"}, ""},
        {{""}, true, {}, {""}, ""},
        {{"--Embedding"}, true, {}, {}, "unknown option --Embedding"},
        {{"a.pdf", "-x", "--bogus"}, true, {"a.pdf"}, {}, "unknown option -x"},
    };
    for (const auto& row : arrRows) {
        SCOPED_TRACE(row.arrArguments.join(' ').toStdString());
        const SStartArguments args = ReadStartArguments(row.arrArguments);
        EXPECT_EQ(args.bShowSplash, row.bShowSplash);
        // Paths come back cleaned: "tree/../a.pdf" gives the folder's a.pdf and "./tree" gives
        // tree, but "tree/" keeps its slash.
        EXPECT_EQ(args.arrPaths, InDir(row.arrPaths));
        EXPECT_EQ(args.arrMissing, row.arrMissing);
        EXPECT_EQ(args.strError, row.szError);
    }
    // An absolute argument is kept as given even when the working folder changes to the root.
    const QString strAbsolute = m_dir.filePath(QStringLiteral("a.pdf"));
    QDir::setCurrent(QDir::rootPath());
    EXPECT_EQ(ReadStartArguments({strAbsolute}).arrPaths, QStringList{strAbsolute});
}

// The first --help or --version decides, even after Qt options and file names, unless a "--" comes
// before it. Single-dash forms and longer words such as --helpme don't count.
TEST(StartArguments, HelpAndVersionAreFoundBeforeTheEndOfOptions)
{
    const struct {
        QStringList arrArguments;
        std::optional<EInfoOption> optInfo;
    } arrRows[] = {
        {{}, std::nullopt},
        {{"--help"}, EInfoOption::Help},
        {{"-platform", "offscreen", "a.pdf", "--version", "--help"}, EInfoOption::Version},
        {{"--", "--help"}, std::nullopt},
        {{"--helpme", "-help", "-version"}, std::nullopt},
    };
    for (const auto& row : arrRows) {
        EXPECT_EQ(FindInfoOption(row.arrArguments), row.optInfo) << row.arrArguments.join(' ').toStdString();
    }
}

TEST(StartArguments, QtSeesOnlyTheArgumentsBeforeTheEndOfOptions)
{
    char szProgram[] = "quillon", szPlatform[] = "-platform", szName[] = "offscreen", szEnd[] = "--";
    char* arrArgv[] = {szProgram, szPlatform, szName, szEnd, szPlatform, szEnd};
    // Only the entries before the first "--" are counted: program, -platform and offscreen give 3,
    // and the -platform after "--" is not handed to Qt. With argc 3 no "--" is reached, so all 3
    // count; with "--" straight after the program, only 1.
    EXPECT_EQ(QtArgumentCount(static_cast<int>(std::size(arrArgv)), arrArgv), 3);
    EXPECT_EQ(QtArgumentCount(3, arrArgv), 3);
    char* arrFirst[] = {szProgram, szEnd, szPlatform};
    EXPECT_EQ(QtArgumentCount(3, arrFirst), 1);
}

// The real program, with no display at all: Qt's -platform is still taken, and what is not
// understood is a usage error before any window.
TEST(StartArguments, TheProgramAnswersAsAGnuProgram)
{
    // Runs the built program and checks the exit code, standard output and standard error: 0 for
    // help and version, and 2 with a usage line for an unknown option.
    const QString strUsage = QStringLiteral("Try 'quillon --help' for more information.\n");
    const struct {
        QStringList arrArguments;
        int nExit;
        QString strOutStart;
        QString strErr;
    } arrRows[] = {
        {{"--help"}, 0, "Usage: quillon [OPTION]... [FILE]...\n", ""},
        {{"a.pdf", "--version"}, 0, QStringLiteral("quillon %1\n").arg(kProductVersion), ""},
        {{"-platform", "offscreen", "--bogus", "a.pdf"},
         2,
         "",
         "quillon: unknown option --bogus\n" + strUsage},
        {{"-style", "Fusion", "-platform", "offscreen", "-Embedding", "-v"},
         2,
         "",
         "quillon: unknown option -v\n" + strUsage},
    };
    // The display variables are removed so no display can be found. Rows without -platform must
    // still finish, because help and version are answered before any window is made.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* szName : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        env.remove(QString::fromLatin1(szName));
    }
    for (const auto& row : arrRows) {
        SCOPED_TRACE(row.arrArguments.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(env);
        // QUILLON_ENGINE_DIR is a string literal, joined with "quillon" when compiled.
        program.start(QStringLiteral(QUILLON_ENGINE_DIR "quillon"), row.arrArguments);
        // The wait lasts at most 30 seconds, and a timeout fails the row.
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), row.nExit);
        const QString strOut = QString::fromUtf8(program.readAllStandardOutput());
        // An empty expected start means nothing may be printed; otherwise only the start is
        // compared, since the help text goes on after its usage line.
        if (row.strOutStart.isEmpty()) {
            EXPECT_EQ(strOut, QString());
        } else {
            EXPECT_TRUE(strOut.startsWith(row.strOutStart)) << strOut.toStdString();
        }
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), row.strErr);
    }
}

} // namespace
} // namespace quillon
