// The committed README.md and manual as the tests that hold them to the tables read them. A region
// such a test checks lies between "<!-- checked: NAME -->" and "<!-- end checked -->", so its
// readers know that a test compares it; the words around the facts stay the writer's.
#pragma once

#include <string>
#include <vector>

namespace quillon::test {

// A file of the source tree, such as "res/manual.html"; empty when it cannot be read.
std::string ReadSourceFile(const std::string& strRelativePath);

// The text between "<!-- checked: NAME -->" and the next "<!-- end checked -->"; empty when
// there is none.
std::string CheckedRegion(const std::string& strText, const std::string& strName);

// The cells (<td>, as written) of each HTML table row that has any.
std::vector<std::vector<std::string>> TableRows(const std::string& strHtml);

// Each text between open and close, in order: the <code> items of a cell, the `quoted` of Markdown.
std::vector<std::string> Enclosed(const std::string& strText, const std::string& strOpen,
                                  const std::string& strClose);

// HTML as read: tags left out, entities decoded, each run of white space one space, trimmed.
std::string PlainText(const std::string& strHtml);

} // namespace quillon::test
