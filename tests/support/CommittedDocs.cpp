/*
 * Reads committed documentation from the source tree and cuts out what the doc tests compare.
 * ReadSourceFile gives the whole text, and CheckedRegion one marked region of it. TableRows and
 * Enclosed split that into rows, cells and quoted items, and PlainText reduces a cell to its
 * words. The functions share no state, and a missing file or marker yields an empty result rather
 * than an error.
 */
#include "support/CommittedDocs.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace quillon::test {

std::string ReadSourceFile(const std::string& strRelativePath)
{
    std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/" + strRelativePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string CheckedRegion(const std::string& strText, const std::string& strName)
{
    const std::string strStart = "<!-- checked: " + strName + " -->";
    // Only the first start marker counts, so a second region of the same name is never reached.
    const std::size_t nStart = strText.find(strStart);
    if (nStart == std::string::npos) {
        return {};
    }
    const std::size_t nBegin = nStart + strStart.size();
    // The end marker is searched only after the start, so an end marker that comes earlier in the
    // text cannot close this region.
    const std::size_t nEnd = strText.find("<!-- end checked -->", nBegin);
    return nEnd == std::string::npos ? std::string() : strText.substr(nBegin, nEnd - nBegin);
}

std::vector<std::vector<std::string>> TableRows(const std::string& strHtml)
{
    std::vector<std::vector<std::string>> arrRows;
    for (const std::string& strRow : Enclosed(strHtml, "<tr>", "</tr>")) {
        std::vector<std::string> arrCells = Enclosed(strRow, "<td>", "</td>");
        // Rows without any <td>, such as a header row of <th> cells, are dropped.
        if (!arrCells.empty()) {
            arrRows.push_back(std::move(arrCells));
        }
    }
    return arrRows;
}

std::vector<std::string> Enclosed(const std::string& strText, const std::string& strOpen,
                                  const std::string& strClose)
{
    std::vector<std::string> arrItems;
    std::size_t nAt = 0;
    // Scanning resumes after each close, so items never overlap. For "`a` and `b`" with ` as both
    // open and close, the items are "a" and "b", never " and ". An open without a close ends the
    // scan.
    while ((nAt = strText.find(strOpen, nAt)) != std::string::npos) {
        const std::size_t nBegin = nAt + strOpen.size();
        const std::size_t nEnd = strText.find(strClose, nBegin);
        if (nEnd == std::string::npos) {
            break;
        }
        arrItems.push_back(strText.substr(nBegin, nEnd - nBegin));
        nAt = nEnd + strClose.size();
    }
    return arrItems;
}

std::string PlainText(const std::string& strHtml)
{
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    std::string strText;
    bool bInTag = false;
    for (const char ch : strHtml) {
        if (ch == '<' || ch == '>') {
            bInTag = ch == '<';
        } else if (bInTag) {
            continue;
        } else if (std::isspace(static_cast<unsigned char>(ch))) {
            if (!strText.empty() && strText.back() != ' ') {
                strText += ' ';
            }
        } else {
            strText += ch;
        }
    }
    if (!strText.empty() && strText.back() == ' ') {
        strText.pop_back();
    }
    // Entities are decoded once the tags are gone, with &amp; last. So "&amp;lt;" ends as "&lt;"
    // rather than "<", and the search resumes past each replacement.
    for (const auto& [szEntity, szChar] : kEntities) {
        for (std::size_t nAt = 0; (nAt = strText.find(szEntity, nAt)) != std::string::npos; ++nAt) {
            strText.replace(nAt, std::string_view(szEntity).size(), szChar);
        }
    }
    return strText;
}

} // namespace quillon::test
