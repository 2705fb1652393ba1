// CHyperLink: a text label that works as a web or mail link. In the palette's link colour (kept
// readable on the palette's window colour, which it stands on) and underlined on a transparent ground, its
// target as tooltip, the hand cursor; a left click, or Enter or Space while it has the keyboard focus, opens
// the target through the shell, after which the text keeps the visited colour for the label's life. A target
// the desktop cannot open is named in a message box and leaves the link unvisited. Tab reaches it. It takes
// every mouse press, so a click on it never reaches its parent. GUI thread only.
#pragma once

#include "ui/kit/MessageBoxService.h"
#include "ui/kit/ShellService.h"

#include <QColor>
#include <QLabel>

namespace quillon {

class CHyperLink : public QLabel {
    Q_OBJECT

public:
    CHyperLink(IShellService& shell, IMessageBoxService& messages, QWidget* pParent = nullptr);

    // The target opened on a click and shown as the tooltip; the label then fits its text, so
    // the space beside the text belongs to the parent.
    void SetUrl(const QString& strUrl);
    QString Url() const { return m_strUrl; }
    bool IsVisited() const { return m_bVisited; }
    // The palette's Link colour, or LinkVisited once visited, made readable on its Window colour.
    QColor TextColor() const;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void OpenTarget();
    void ApplyTextColor();

    IShellService& m_shell;
    IMessageBoxService& m_messages;
    QString m_strUrl;
    bool m_bVisited = false;
    bool m_bPressed = false;
};

} // namespace quillon
