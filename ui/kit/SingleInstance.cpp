#include "ui/kit/SingleInstance.h"

#include "ui/kit/StartRequest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

#include <memory>

namespace quillon {
namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 5000;
constexpr int kLockWaitMs = 5000;
// A later start writes its request and goes; a connection still open after this is dropped.
constexpr int kRequestWaitMs = 10000;
// Keeps the socket's path well inside the 108 bytes a Unix socket's name may have.
constexpr qsizetype kMaxReadableKey = 40;

// The X display without its screen number: "host:display[.screen]"; "unix" is the local host.
QString X11DisplayKey(const QString& strDisplay)
{
    static const QRegularExpression kDisplay(QStringLiteral("^(.*):(\\d+)(\\.\\d+)?$"));
    const QRegularExpressionMatch match = kDisplay.match(strDisplay);
    if (!match.hasMatch()) {
        return strDisplay;
    }
    const QString strHost = match.captured(1) == QStringLiteral("unix") ? QString() : match.captured(1);
    return strHost + u':' + match.captured(2);
}

QString FileNameSafe(const QString& strKey)
{
    static const QRegularExpression kSafe(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    if (strKey.size() <= kMaxReadableKey && kSafe.match(strKey).hasMatch()) {
        return strKey;
    }
    const QByteArray hash = QCryptographicHash::hash(strKey.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(16));
}

QString ResolveServerPath(const QString& strName)
{
    const QString strBase = strName.isEmpty() ? CSingleInstance::DefaultName() : strName;
    if (QDir::isAbsolutePath(strBase)) {
        return strBase;
    }
    // The runtime folder (XDG_RUNTIME_DIR, else a private folder Qt creates) belongs to
    // the user alone, so no other user can take or block the name.
    QString strDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (strDir.isEmpty()) {
        strDir = QDir::tempPath();
    }
    return QDir(strDir).filePath(strBase);
}

} // namespace

QString DisplayKey(const QString& strPlatform, const QString& strWaylandDisplay, const QString& strX11Display)
{
    if (strPlatform.startsWith(QStringLiteral("wayland"))) {
        const QString strDisplay =
            strWaylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : strWaylandDisplay;
        return QStringLiteral("wayland-") + FileNameSafe(strDisplay);
    }
    if (strPlatform == QStringLiteral("xcb")) {
        return QStringLiteral("x11-") + FileNameSafe(X11DisplayKey(strX11Display));
    }
    return FileNameSafe(strPlatform);
}

CSingleInstance::CSingleInstance(const QString& strName, QObject* pParent)
    : QObject(pParent), m_strServerPath(ResolveServerPath(strName))
{
}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::DefaultName()
{
    const QString strExe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString strDisplay =
        DisplayKey(QGuiApplication::platformName(), qEnvironmentVariable("WAYLAND_DISPLAY"),
                   qEnvironmentVariable("DISPLAY"));
    return QStringLiteral("%1-%2-%3").arg(strExe).arg(::getuid()).arg(strDisplay);
}

bool CSingleInstance::TryBecomePrimary(const QStringList& arrPaths)
{
    if (IsListening()) {
        return true;
    }
    // The lock makes "ask, else clear a stale socket and listen" one step across
    // processes: listening with access options replaces any file at the path, so two
    // unguarded starts could both become first. A lock left by a dead process is stale.
    QLockFile lock(m_strServerPath + QStringLiteral(".lock"));
    lock.tryLock(kLockWaitMs);
    if (SendActivation(arrPaths)) {
        return false;
    }
    Listen();
    return true;
}

bool CSingleInstance::IsListening() const
{
    return m_pServer != nullptr && m_pServer->isListening();
}

bool CSingleInstance::SendActivation(const QStringList& arrPaths) const
{
    QLocalSocket socket;
    socket.connectToServer(m_strServerPath);
    // A socket left by a crashed instance refuses the connection; only a live one accepts.
    if (!socket.waitForConnected(kConnectWaitMs)) {
        return false;
    }
    const QString strProgram = QCoreApplication::applicationName();
    QByteArray message = EncodeStartRequest(arrPaths);
    if (message.size() > kMaxStartRequestBytes) {
        qWarning().noquote() << strProgram +
                                    QStringLiteral(": too many paths to hand over to the running window");
        message = EncodeStartRequest({});
    }
    socket.write(message);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kWriteWaitMs)) {
    }
    if (socket.bytesToWrite() > 0) {
        qWarning().noquote() << strProgram + QStringLiteral(": the running window did not take the request");
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kConnectWaitMs);
    }
    return true;
}

bool CSingleInstance::Listen()
{
    QLocalServer::removeServer(m_strServerPath);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    return m_pServer->listen(m_strServerPath);
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        ReadRequest(*pSocket);
    }
}

// The request is judged whole once the sender has gone, which it may have done already.
void CSingleInstance::ReadRequest(QLocalSocket& socket)
{
    auto pMessage = std::make_shared<QByteArray>();
    auto pTooLong = std::make_shared<bool>(false);
    auto fnRead = [&socket, pMessage, pTooLong] {
        if (*pTooLong) {
            return;
        }
        pMessage->append(socket.readAll());
        if (pMessage->size() > kMaxStartRequestBytes) {
            *pTooLong = true;
            pMessage->clear();
            socket.abort();
        }
    };
    auto fnEnd = [this, &socket, pMessage, pTooLong, fnRead] {
        fnRead();
        socket.deleteLater();
        if (*pTooLong) {
            return;
        }
        if (const std::optional<QStringList> arrPaths = DecodeStartRequest(*pMessage)) {
            emit activationRequested(*arrPaths);
        }
    };
    if (socket.state() != QLocalSocket::ConnectedState) {
        fnEnd();
        return;
    }
    connect(&socket, &QLocalSocket::readyRead, this, fnRead);
    connect(&socket, &QLocalSocket::disconnected, this, fnEnd);
    QTimer::singleShot(kRequestWaitMs, &socket, &QLocalSocket::abort);
    fnRead();
}

} // namespace quillon
