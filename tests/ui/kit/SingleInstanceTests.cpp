/*
 * Tests CSingleInstance, which lets only one instance at a server path of a local socket be
 * primary. On the first instance, TryBecomePrimary starts listening and returns true. A later
 * instance with the same path connects instead, hands over its paths and returns false. The first
 * instance then emits activationRequested carrying those paths. The fixture puts every socket in a
 * temporary folder of its own. Other tests check the socket's permissions, leftovers at the path,
 * refused traffic, and how DisplayKey and DefaultName build the default name from the executable,
 * the user id and the display.
 */
#include "ui/kit/SingleInstance.h"

#include "ui/kit/StartRequest.h"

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
#include <thread>

namespace quillon {
namespace {

// Upper bound in milliseconds for each wait; qWaitFor returns as soon as its condition holds, so a
// passing test rarely waits this long.
constexpr int kWaitMs = 5000;

// Leaves a socket file with nobody listening, as an instance that crashed leaves it.
void LeaveDeadSocket(const QString& strPath)
{
    // encodeName gives the bytes the file system uses for the path, which is what bind needs in
    // sun_path.
    const QByteArray path = QFile::encodeName(strPath);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path plus its terminating zero must fit in sun_path; the memcpy copies size() + 1 bytes,
    // taking the zero that QByteArray keeps after its data.
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), path.size() + 1);
    // bind creates the socket file, and closing the descriptor after listen leaves that file with
    // no listener behind it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
}

// QFile closes the file when it goes out of scope, leaving a plain file at the path.
void LeavePlainFile(const QString& strPath)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("left over");
}

class SingleInstance : public testing::Test {
protected:
    // Each name is a file inside m_dir, so sockets from different tests or runs never share a
    // path.
    QString Path(const char* szName = "quillon-test") const { return m_dir.filePath(szName); }

    // A later start with the same name: not primary, and the first hears of it.
    void ExpectLaterStartActivates(CSingleInstance& first)
    {
        // The spy is attached before the later instance exists, so an emission during its start
        // cannot be missed.
        QSignalSpy spy(&first, &CSingleInstance::activationRequested);
        CSingleInstance later(first.ServerPath());
        EXPECT_FALSE(later.TryBecomePrimary());
        EXPECT_FALSE(later.IsListening());
        // The first instance reads the request through the event loop, which qWaitFor keeps
        // running while it waits.
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, kWaitMs));
        // The first value(0) is the first emission and the second is its first argument; a start
        // without paths must carry an empty list.
        EXPECT_EQ(spy.value(0).value(0).toStringList(), QStringList()) << "no paths, only the front";
    }

    // Sends message as a stranger and waits until the first instance has let go of it.
    static void SendRaw(const CSingleInstance& first, const QByteArray& message)
    {
        QLocalSocket stranger;
        stranger.connectToServer(first.ServerPath());
        ASSERT_TRUE(stranger.waitForConnected(kWaitMs));
        stranger.write(message);
        // Waiting for UnconnectedState means the message was handed over and the connection closed
        // before the caller sends the next one or checks the spy.
        stranger.disconnectFromServer();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; }, kWaitMs));
    }

    // QTemporaryDir removes the folder and any socket left in it when the fixture ends.
    QTemporaryDir m_dir;
};

TEST_F(SingleInstance, FirstStartIsPrimaryAndLaterStartsActivateIt)
{
    CSingleInstance first(Path());
    ASSERT_TRUE(first.TryBecomePrimary());
    EXPECT_TRUE(first.IsListening());

    ExpectLaterStartActivates(first);
    // A second later start must activate again, so serving one request leaves the first instance
    // listening.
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
    // 077 masks the group and other permission bits; all of them must be clear.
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
        // Each row gets its own path, named after its case text, so the two leftovers do not meet.
        const QString strPath = Path(row.szCase);
        row.leave(strPath);
        // This confirms the leftover really exists, so the start below is tested against it rather
        // than against an empty path.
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
    // Destroying the first instance must free the path, or the next start below would find it
    // taken.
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
    // processEvents gives any connection between the two instances a chance to be handled; with
    // different paths no activation may arrive.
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
    // The stray text is written out before the later start, so the server handles it first.
    ASSERT_TRUE(stranger.waitForBytesWritten(kWaitMs));
    stranger.disconnectFromServer();

    CSingleInstance later(first.ServerPath());
    EXPECT_FALSE(later.TryBecomePrimary());
    // The test waits for at least one emission, then runs the event loop again and requires
    // exactly one, which shows the stray text produced none.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SingleInstance, LaterStartsHandTheirPathsOver)
{
    CSingleInstance first(Path());
    ASSERT_TRUE(first.TryBecomePrimary());
    QSignalSpy spy(&first, &CSingleInstance::activationRequested);
    // The paths include a space, one with no extension and a non-ASCII letter, which must all
    // arrive unchanged.
    const QStringList arrPaths = {QStringLiteral("/home/ann/a b.pdf"), QStringLiteral("/home/ann/tree"),
                                  QStringLiteral("/home/ann/\u00fcber.pdf")};
    CSingleInstance later(first.ServerPath());
    EXPECT_FALSE(later.TryBecomePrimary(arrPaths));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, kWaitMs));
    EXPECT_EQ(spy.value(0).value(0).toStringList(), arrPaths);

    // A list of a megabyte, from a process that waits until it is written: here a thread.
    QStringList arrMany;
    // Each path has 45 characters, because arg pads i to six digits with zeros (7 gives 000007),
    // so 20000 zero-terminated paths come to about 920000 bytes.
    for (int i = 0; i < 20000; ++i) {
        arrMany.push_back(
            QStringLiteral("/home/ann/documents/scanned/letter-%1.pdf").arg(i, 6, 10, QChar(u'0')));
    }
    bool bPrimary = true;
    // The sender runs on its own thread because TryBecomePrimary waits until its message is
    // written, which needs the main thread's event loop to read it.
    std::thread sender([&] { bPrimary = CSingleInstance(first.ServerPath()).TryBecomePrimary(arrMany); });
    const bool bArrived = QTest::qWaitFor([&] { return spy.count() == 2; }, kWaitMs);
    // The thread is joined before the ASSERT, so a failing assert cannot leave the thread running
    // with references to this frame's variables.
    sender.join();
    ASSERT_TRUE(bArrived);
    EXPECT_FALSE(bPrimary);
    EXPECT_EQ(spy.value(1).value(0).toStringList(), arrMany);
}

TEST_F(SingleInstance, MalformedOrOversizedRequestsAreIgnoredAndTheInstanceListensOn)
{
    CSingleInstance first(Path());
    ASSERT_TRUE(first.TryBecomePrimary());
    QSignalSpy spy(&first, &CSingleInstance::activationRequested);
    QByteArray oversized = EncodeStartRequest({QStringLiteral("/a.pdf")});
    // Appending kMaxStartRequestBytes bytes to a valid request puts it over the limit, whatever
    // the header adds.
    oversized.append(kMaxStartRequestBytes, '/');
    const QByteArray arrMessages[] = {
        QByteArray("activate\npaths 1 99\n/a.pdf\0", 27), // shorter than it says
        QByteArray("activate\npaths 7 7\n/a.pdf\0", 26),  // a version this copy does not know
        QByteArray("activate\npaths 1 6\na.pdf\0", 25),   // relative
        oversized,
    };
    for (const QByteArray& message : arrMessages) {
        // Each message is sent and its connection closed before the next, so every message is
        // judged separately.
        SendRaw(first, message);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);

    CSingleInstance later(first.ServerPath());
    // A valid request after all the refused ones still arrives, so refusing them did not stop the
    // server.
    EXPECT_FALSE(later.TryBecomePrimary({QStringLiteral("/b.pdf")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, kWaitMs));
    EXPECT_EQ(spy.value(0).value(0).toStringList(), QStringList{QStringLiteral("/b.pdf")});
}

TEST(SingleInstanceName, TheDisplayIsPartOfTheName)
{
    struct SRow {
        const char* szPlatform;
        const char* szWayland;
        const char* szX11;
        const char* szKey;
    };
    // Expected keys for xcb are "x11-" plus the X display with the screen number and the unix host
    // dropped. The wayland platforms take the wayland display, which falls back to wayland-0 when
    // empty. Any other platform gives its own name alone.
    const SRow arrRows[] = {
        {"xcb", "", ":0", "x11-:0"},
        {"xcb", "wayland-0", ":0.0", "x11-:0"}, // the screen is no display of its own
        {"xcb", "", "unix:0.1", "x11-:0"},
        {"xcb", "", ":1", "x11-:1"},
        {"xcb", "", "localhost:10.0", "x11-localhost:10"},
        {"wayland", "wayland-0", ":0", "wayland-wayland-0"},
        {"wayland", "", ":0", "wayland-wayland-0"},
        {"wayland-egl", "wayland-1", "", "wayland-wayland-1"},
        {"offscreen", "wayland-0", ":0", "offscreen"},
        {"minimal", "", "", "minimal"},
    };
    for (const SRow& row : arrRows) {
        EXPECT_EQ(DisplayKey(row.szPlatform, row.szWayland, row.szX11), row.szKey)
            << row.szPlatform << " " << row.szWayland << " " << row.szX11;
    }
    // A name that a file name cannot hold, or a long one, is hashed: short and distinct.
    const QString strPathKey = DisplayKey("wayland", "/run/user/1000/wayland-0", "");
    const QString strLongKey = DisplayKey("xcb", "", QString(200, u'h') + ":0");
    for (const QString& strKey : {strPathKey, strLongKey}) {
        EXPECT_FALSE(strKey.contains(u'/')) << strKey.toStdString();
        EXPECT_LE(strKey.size(), 40) << strKey.toStdString();
    }
    EXPECT_NE(strPathKey, DisplayKey("wayland", "/run/user/1000/wayland-1", ""));
    EXPECT_NE(strLongKey, DisplayKey("xcb", "", QString(200, u'h') + ":1"));
}

TEST(SingleInstanceName, DefaultNameIsTheExecutableTheUserAndTheDisplayInTheRuntimeFolder)
{
    const QString strExe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Tests run on the offscreen platform, whatever display the session has.
    EXPECT_EQ(CSingleInstance::DefaultName(), QString("%1-%2-offscreen").arg(strExe).arg(::getuid()));

    const QString strRuntime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // A default-constructed instance takes DefaultName, and a bare name such as "other" is placed
    // in the runtime folder.
    EXPECT_EQ(CSingleInstance().ServerPath(), QDir(strRuntime).filePath(CSingleInstance::DefaultName()));
    EXPECT_EQ(CSingleInstance("other").ServerPath(), QDir(strRuntime).filePath("other"));
}

TEST(SingleInstanceName, TestsListenInTheirOwnRuntimeFolder)
{
    // Qt takes the test home's runtime folder as it is, so no test socket lands in the user's.
    const QString strRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Both the runtime folder and the home folder must lie under the temporary path, and Qt must
    // report XDG_RUNTIME_DIR unchanged.
    EXPECT_TRUE(strRuntime.startsWith(QDir::tempPath() + u'/')) << strRuntime.toStdString();
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString(),
              strRuntime.toStdString());
    EXPECT_TRUE(QDir::homePath().startsWith(QDir::tempPath() + u'/')) << QDir::homePath().toStdString();
}

} // namespace
} // namespace quillon
