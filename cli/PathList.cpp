#include "cli/PathList.h"

#include "cli/InputRecords.h"

#include <cstring>

namespace quillon {

std::string ReadPathList(const std::string& listPath, bool bNull, std::vector<std::string>& paths)
{
    CInputRecords records(listPath, bNull ? '\0' : '\n');
    for (std::string path; records.Next(path);) {
        // A list written on Windows ends its lines in CR LF; a name that ends in CR needs --null.
        if (!bNull && !path.empty() && path.back() == '\r') {
            path.pop_back();
        }
        if (!path.empty()) {
            paths.push_back(std::move(path));
        }
    }
    return records.Error() == 0 ? "" : listPath + ": " + std::strerror(records.Error());
}

} // namespace quillon
