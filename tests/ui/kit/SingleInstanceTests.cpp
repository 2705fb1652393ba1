#include "ui/kit/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace quillon {
namespace {

constexpr int kWaitMs = 5000;

// Leaves a socket file with nobody listening, as an instance that crashed leaves it.
void LeaveDeadSocket(const QString& strPath)
{
    const QByteArray path = QFile::encodeName(strPath);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
}

void LeavePlainFile(const QString& strPath)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("left over");
}

class SingleInstance : public testing::Test {
protected:
    QString Path(const char* szName = "quillon-test") const { return m_dir.filePath(szName); }

    // A later start with the same name: not primary, and the first hears of it.
    void ExpectLaterStartActivates(CSingleInstance& first)
    {
        QSignalSpy spy(&first, &CSingleInstance::activationRequested);
        CSingleInstance later(first.ServerPath());
        EXPECT_FALSE(later.TryBecomePrimary());
        EXPECT_FALSE(later.IsListening());
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, kWaitMs));
    }

    QTemporaryDir m_dir;
};

TEST_F(SingleInstance, FirstStartIsPrimaryAndLaterStartsActivateIt)
{
    CSingleInstance first(Path());
    ASSERT_TRUE(first.TryBecomePrimary());
    EXPECT_TRUE(first.IsListening());

    ExpectLaterStartActivates(first);
    ExpectLaterStartActivates(first);
    EXPECT_TRUE(first.IsListening());
}

TEST_F(SingleInstance, SocketIsReachableByItsUserOnly)
{
    CSingleInstance first(Path());
    ASSERT_TRUE(first.TryBecomePrimary());

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(first.ServerPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(SingleInstance, LeftoverAtThePathDoesNotBlockANewPrimary)
{
    struct SRow {
        const char* szCase;
        std::function<void(const QString&)> leave;
    };
    const SRow arrRows[] = {
        {"socket of a crashed instance", LeaveDeadSocket},
        {"plain file", LeavePlainFile},
    };
    for (const SRow& row : arrRows) {
        const QString strPath = Path(row.szCase);
        row.leave(strPath);
        ASSERT_TRUE(QFileInfo::exists(strPath)) << row.szCase;

        CSingleInstance first(strPath);
        EXPECT_TRUE(first.TryBecomePrimary()) << row.szCase;
        EXPECT_TRUE(first.IsListening()) << row.szCase;
        ExpectLaterStartActivates(first);
    }
}

TEST_F(SingleInstance, NextStartIsPrimaryOnceTheFirstHasEnded)
{
    auto pFirst = std::make_unique<CSingleInstance>(Path());
    ASSERT_TRUE(pFirst->TryBecomePrimary());
    pFirst.reset();

    CSingleInstance next(Path());
    EXPECT_TRUE(next.TryBecomePrimary());
    ExpectLaterStartActivates(next);
}

TEST_F(SingleInstance, DifferentNamesRunSideBySide)
{
    CSingleInstance first(Path("quillon"));
    CSingleInstance copy(Path("quillon-copy"));
    QSignalSpy spy(&first, &CSingleInstance::activationRequested);

    EXPECT_TRUE(first.TryBecomePrimary());
    EXPECT_TRUE(copy.TryBecomePrimary());
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(SingleInstance, OtherTrafficIsNoActivationRequest)
{
    CSingleInstance first(Path());
    ASSERT_TRUE(first.TryBecomePrimary());
    QSignalSpy spy(&first, &CSingleInstance::activationRequested);

    QLocalSocket stranger;
    stranger.connectToServer(first.ServerPath());
    ASSERT_TRUE(stranger.waitForConnected(kWaitMs));
    stranger.write("show everything\n");
    ASSERT_TRUE(stranger.waitForBytesWritten(kWaitMs));
    stranger.disconnectFromServer();

    CSingleInstance later(first.ServerPath());
    EXPECT_FALSE(later.TryBecomePrimary());
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
}

TEST(SingleInstanceName, DefaultNameIsTheExecutableAndTheUserInTheRuntimeFolder)
{
    const QString strExe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(CSingleInstance::DefaultName(), QString("%1-%2").arg(strExe).arg(::getuid()));

    const QString strRuntime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_EQ(CSingleInstance().ServerPath(), QDir(strRuntime).filePath(CSingleInstance::DefaultName()));
    EXPECT_EQ(CSingleInstance("other").ServerPath(), QDir(strRuntime).filePath("other"));
}

TEST(SingleInstanceName, TestsListenInTheirOwnRuntimeFolder)
{
    // Qt takes the test home's runtime folder as it is, so no test socket lands in the user's.
    const QString strRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    EXPECT_TRUE(strRuntime.startsWith(QDir::tempPath() + u'/')) << strRuntime.toStdString();
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString(),
              strRuntime.toStdString());
    EXPECT_TRUE(QDir::homePath().startsWith(QDir::tempPath() + u'/')) << QDir::homePath().toStdString();
}

} // namespace
} // namespace quillon
