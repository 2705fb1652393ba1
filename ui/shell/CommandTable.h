// One dispatcher for every command number: its handler and its enabling rule, shared by
// the menus, the accelerators, the buttons and the panel's keys.
#pragma once

#include <functional>
#include <map>

namespace quillon {

class CCommandTable {
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    // A command without a rule is always enabled.
    void Add(int nCommand, Handler fnHandler, Rule fnRule = {});

    bool Contains(int nCommand) const { return m_mapCommands.count(nCommand) != 0; }
    // False for an unknown command.
    bool IsEnabled(int nCommand) const;

    // From a menu or an accelerator: the rule is asked again at this moment and a disabled
    // command is not run. Returns whether it ran.
    bool Execute(int nCommand) const;

private:
    struct SCommand {
        Handler fnHandler;
        Rule fnRule;
    };

    std::map<int, SCommand> m_mapCommands;
};

} // namespace quillon
