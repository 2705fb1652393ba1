/*
 * Shows the shared warning for a path or link the desktop could not open, through the message-box
 * service.
 */
#include "ui/kit/ShellService.h"

#include "ui/kit/MessageBoxService.h"

namespace quillon {

void ReportNotOpened(IMessageBoxService& messages, const QString& strAddress)
{
    messages.Show(QStringLiteral("Could not open:\n") + strAddress, EMessageButtons::Ok,
                  EMessageIcon::Warning);
}

} // namespace quillon
