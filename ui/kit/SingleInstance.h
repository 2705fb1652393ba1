// One running instance of the program per executable file name, user and display.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace quillon {

// What names the display in an instance's name: the Wayland display (WAYLAND_DISPLAY, else
// "wayland-0") on a Wayland platform, the X display without its screen number (":0.0" and
// "unix:0" are ":0") on xcb, and the platform itself on any other ("offscreen"). A name with
// characters a file name should not hold, or a long one, is replaced by its hash.
QString DisplayKey(const QString& strPlatform, const QString& strWaylandDisplay,
                   const QString& strX11Display);

class CSingleInstance : public QObject {
    Q_OBJECT

public:
    // strName names the instance: empty gives DefaultName(); a name that is not an
    // absolute path is placed in the user's private runtime folder; an absolute path
    // is used as it is (tests pass one inside a temporary folder).
    explicit CSingleInstance(const QString& strName = QString(), QObject* pParent = nullptr);
    ~CSingleInstance() override;

    // The executable's file name, the user id and the DisplayKey of the running application's
    // platform and display, e.g. "quillon-1000-x11-:0".
    static QString DefaultName();

    // The full path of the local socket that identifies the instance.
    QString ServerPath() const { return m_strServerPath; }

    // GUI thread, once, before the main window. True when this process is the first
    // instance: it then listens for later starts, taking over a socket left by a
    // crashed instance; it is also true when no server can be set up, so a broken
    // runtime folder never stops the program. False when another instance answered:
    // it has been handed arrPaths (absolute) and asked to activate itself, and the caller
    // should end at once.
    bool TryBecomePrimary(const QStringList& arrPaths = QStringList());

    // True while this object listens as the first instance.
    bool IsListening() const;

signals:
    // Emitted on the GUI thread of the first instance each time a later start asks it
    // to show itself, with the absolute paths that start was given (often none).
    void activationRequested(const QStringList& arrPaths);

private:
    bool SendActivation(const QStringList& arrPaths) const;
    bool Listen();
    void OnNewConnection();
    void ReadRequest(QLocalSocket& socket);

    QString m_strServerPath;
    QLocalServer* m_pServer = nullptr;
};

} // namespace quillon
