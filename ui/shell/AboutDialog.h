// CAboutDialog: the About box. A borderless light-blue panel with the product picture, the
// product line, the rights notice and the links to the maker's web site and support mail.
// A left or right press on its surface (not on a link), Enter or Escape closes it; Tab
// moves the focus to the links, where Enter or Space opens one. GUI thread only.
#pragma once

#include "ui/kit/MessageBoxService.h"
#include "ui/kit/ShellService.h"
#include "ui/shell/HelpLinks.h"

#include <QDialog>

namespace quillon {

class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    // A link the desktop cannot open is reported through messages.
    CAboutDialog(const SHelpLinks& links, IShellService& shell, IMessageBoxService& messages,
                 QWidget* pParent = nullptr);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void AddPictureAndLine();
    void AddTexts();
    void AddLinks(const SHelpLinks& links, IShellService& shell, IMessageBoxService& messages);
    // Moves a control to its place in dialog units, inside the border.
    void Place(QWidget* pControl, const QRect& rcDialogUnits) const;
};

} // namespace quillon
