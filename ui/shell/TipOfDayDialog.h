// CTipOfDayDialog: "Tip of the Day", one line of advice from tips.txt at a time, with "Next Tip"
// and the choice to show tips at start-up, laid out for its font and in the palette's colours. A thin view of
// CTipFile, which keeps the place in the file between appearances. GUI thread only.
#pragma once

#include "ui/kit/MessageBoxService.h"
#include "ui/shell/TipFile.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QFrame;
class QLabel;

namespace quillon {

class CTipOfDayDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the next tip at once: every dialog made consumes one tip, shown or not.
    CTipOfDayDialog(const std::string& strAppDir, const std::string& strIniPath, IMessageBoxService& messages,
                    QWidget* pParent = nullptr);

    bool ShowAtStartup() const { return m_tips.ShowAtStartup(); }

private:
    // The framed page with the light bulb, the heading and the tip, in the colours of text fields.
    QFrame* MakeTipFrame();
    void OnNextTip();
    void OnClose();

    CTipFile m_tips;
    QLabel* m_pTip = nullptr;
    QCheckBox* m_pShowAtStartup = nullptr;
};

// Help > Show Tip of the Day: the dialog, whatever the start-up choice.
void ShowTipDialog(const std::string& strAppDir, const std::string& strIniPath, IMessageBoxService& messages,
                   QWidget* pParent);

// The last step of a start-up that allows the splash: one tip is consumed, and the dialog
// shows it only when the user wants tips at start-up.
void ShowStartupTip(const std::string& strAppDir, const std::string& strIniPath, IMessageBoxService& messages,
                    QWidget* pParent);

} // namespace quillon
