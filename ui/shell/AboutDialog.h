// CAboutDialog: the About box. A borderless panel in the theme colour (the light blue under a
// light palette) with the product picture on a light-blue strip, the product line, the rights
// notice and the links to the maker's web site and support mail, laid out for the font.
// A left or right press on its surface (not on a link), Enter or Escape closes it; Tab
// moves the focus to the links, where Enter or Space opens one. GUI thread only.
#pragma once

#include "ui/kit/MessageBoxService.h"
#include "ui/kit/ShellService.h"
#include "ui/shell/HelpLinks.h"

#include <QDialog>

class QFrame;
class QGridLayout;
class QVBoxLayout;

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
    void AddPictureAndLine(QVBoxLayout& layout);
    void AddTexts(QGridLayout& layout);
    void AddLinks(QGridLayout& layout, const SHelpLinks& links, IShellService& shell,
                  IMessageBoxService& messages);

    QFrame* m_pLine = nullptr; // the strip of the picture ends at it
};

} // namespace quillon
