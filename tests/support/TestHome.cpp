/*
 * Points HOME and each XDG base variable at a subfolder of its own inside a fresh temporary
 * folder, throwing on the first step that fails.
 */
#include "support/TestHome.h"

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

namespace quillon::test {

CTestHome::CTestHome()
{
    const struct {
        const char* szVariable;
        const char* szFolder;
    } arrFolders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_STATE_HOME", "state"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& folder : arrFolders) {
        const std::string path = m_dir.File(folder.szFolder);
        // chmod follows mkdir because the umask may strip bits from mkdir's mode; the folder must
        // end exactly owner-only.
        if (mkdir(path.c_str(), S_IRWXU) != 0 || chmod(path.c_str(), S_IRWXU) != 0 ||
            setenv(folder.szVariable, path.c_str(), 1) != 0) {
            throw std::runtime_error("cannot set up the test home " + path);
        }
    }
}

} // namespace quillon::test
