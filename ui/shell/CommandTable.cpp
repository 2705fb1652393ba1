/*
 * Maps command numbers to a handler and an optional enable rule; Execute runs a handler only when
 * IsEnabled allows it.
 */
#include "ui/shell/CommandTable.h"

namespace quillon {

void CCommandTable::Add(int nCommand, Handler fnHandler, Rule fnRule)
{
    m_mapCommands[nCommand] = {std::move(fnHandler), std::move(fnRule)};
}

bool CCommandTable::IsEnabled(int nCommand) const
{
    const auto it = m_mapCommands.find(nCommand);
    // An unknown number is disabled, and a command without a rule is enabled.
    return it != m_mapCommands.end() && (!it->second.fnRule || it->second.fnRule());
}

bool CCommandTable::Execute(int nCommand) const
{
    if (!IsEnabled(nCommand)) {
        return false;
    }
    // A copy, because the handler may change the table's owner.
    const Handler fnHandler = m_mapCommands.at(nCommand).fnHandler;
    fnHandler();
    return true;
}

} // namespace quillon
