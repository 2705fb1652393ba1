// One running instance of the program per executable file name and user.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace quillon {

class CSingleInstance : public QObject {
    Q_OBJECT

public:
    // strName names the instance: empty gives DefaultName(); a name that is not an
    // absolute path is placed in the user's private runtime folder; an absolute path
    // is used as it is (tests pass one inside a temporary folder).
    explicit CSingleInstance(const QString& strName = QString(), QObject* pParent = nullptr);
    ~CSingleInstance() override;

    // The executable's file name and the user id, e.g. "quillon-1000".
    static QString DefaultName();

    // The full path of the local socket that identifies the instance.
    QString ServerPath() const { return m_strServerPath; }

    // GUI thread, once, before the main window. True when this process is the first
    // instance: it then listens for later starts, taking over a socket left by a
    // crashed instance; it is also true when no server can be set up, so a broken
    // runtime folder never stops the program. False when another instance answered:
    // it has been asked to activate itself and the caller should end at once.
    bool TryBecomePrimary();

    // True while this object listens as the first instance.
    bool IsListening() const;

signals:
    // Emitted on the GUI thread of the first instance each time a later start asks it
    // to show itself.
    void activationRequested();

private:
    bool SendActivation() const;
    bool Listen();
    void OnNewConnection();

    QString m_strServerPath;
    QLocalServer* m_pServer = nullptr;
};

} // namespace quillon
