#include "ui/kit/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace quillon {
namespace {

const QByteArray kActivateLine = QByteArrayLiteral("activate\n");
constexpr int kConnectWaitMs = 1000;
constexpr int kLockWaitMs = 5000;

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

CSingleInstance::CSingleInstance(const QString& strName, QObject* pParent)
    : QObject(pParent), m_strServerPath(ResolveServerPath(strName))
{
}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::DefaultName()
{
    const QString strExe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("%1-%2").arg(strExe).arg(::getuid());
}

bool CSingleInstance::TryBecomePrimary()
{
    if (IsListening()) {
        return true;
    }
    // The lock makes "ask, else clear a stale socket and listen" one step across
    // processes: listening with access options replaces any file at the path, so two
    // unguarded starts could both become first. A lock left by a dead process is stale.
    QLockFile lock(m_strServerPath + QStringLiteral(".lock"));
    lock.tryLock(kLockWaitMs);
    if (SendActivation()) {
        return false;
    }
    Listen();
    return true;
}

bool CSingleInstance::IsListening() const
{
    return m_pServer != nullptr && m_pServer->isListening();
}

bool CSingleInstance::SendActivation() const
{
    QLocalSocket socket;
    socket.connectToServer(m_strServerPath);
    // A socket left by a crashed instance refuses the connection; only a live one accepts.
    if (!socket.waitForConnected(kConnectWaitMs)) {
        return false;
    }
    socket.write(kActivateLine);
    socket.waitForBytesWritten(kConnectWaitMs);
    socket.disconnectFromServer();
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
        // The request may arrive after the sender has already gone, so read it both
        // when it comes in and when the connection ends.
        auto readRequest = [this, pSocket] {
            if (pSocket->canReadLine() && pSocket->readLine(kActivateLine.size() + 1) == kActivateLine) {
                emit activationRequested();
            }
        };
        connect(pSocket, &QLocalSocket::readyRead, this, readRequest);
        connect(pSocket, &QLocalSocket::disconnected, this, [pSocket, readRequest] {
            readRequest();
            pSocket->deleteLater();
        });
        if (pSocket->bytesAvailable() > 0) {
            readRequest();
        }
    }
}

} // namespace quillon
