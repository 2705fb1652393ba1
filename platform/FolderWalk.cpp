/*
 * Walks a folder tree depth-first and reports each PDF file's path through a callback. For each
 * folder, ReadEntries reads the whole listing and closes it. The entries are then split into real
 * subfolders and PDF-named entries that lead to regular files. Both name lists are sorted with
 * NaturalLess, the files are reported, and only then is each subfolder walked in turn. The stop
 * flag is checked between entries and between steps, so a stop ends the walk wherever it is.
 */
#include "platform/FolderWalk.h"

#include "util/AsciiCase.h"
#include "util/NaturalOrder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace quillon {

namespace {

struct SEntry {
    std::string strName;
    unsigned char nType;
};

// Read whole before descending so that only one folder is open at a time, however deep the tree.
std::vector<SEntry> ReadEntries(const std::string& folder, const std::atomic<bool>& bStop)
{
    std::vector<SEntry> arrEntries;
    DIR* pDir = opendir(folder.c_str());
    if (pDir == nullptr) {
        return arrEntries;
    }
    // Once bStop is set the loop ends with a partial list; the caller checks bStop again before
    // using it.
    while (const dirent* pEntry = bStop ? nullptr : readdir(pDir)) {
        const std::string_view name = pEntry->d_name;
        if (name != "." && name != "..") {
            arrEntries.push_back({std::string(name), pEntry->d_type});
        }
    }
    closedir(pDir);
    return arrEntries;
}

bool IsPdfName(std::string_view name)
{
    const std::size_t nDot = name.rfind('.');
    // The suffix includes the dot, so "a.PDF" and a file named just ".pdf" match, while "pdf" with
    // no dot does not.
    return nDot != std::string_view::npos && EqualsNoCase(name.substr(nDot), ".pdf");
}

// A link to a folder is not a real folder; that is what keeps link cycles from looping.
bool IsRealFolder(const std::string& path, unsigned char nType)
{
    if (nType != DT_UNKNOWN) {
        return nType == DT_DIR;
    }
    struct stat st {};
    // lstat reports a link as a link rather than a folder when the directory entry carries no
    // type.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A link is followed by stat, so a link to a regular PDF counts; other known types are rejected
// without a system call.
bool LeadsToFile(const std::string& path, unsigned char nType)
{
    if (nType == DT_REG) {
        return true;
    }
    if (nType != DT_LNK && nType != DT_UNKNOWN) {
        return false;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void WalkPdfFiles(const std::string& folder, const std::function<void(const std::string&)>& onCandidate)
{
    const std::atomic<bool> bNever{false};
    WalkPdfFiles(folder, onCandidate, bNever);
}

void WalkPdfFiles(const std::string& folder, const std::function<void(const std::string&)>& onCandidate,
                  const std::atomic<bool>& bStop)
{
    // "/a" becomes "/a/" while "/a/" stays as it is, so joined paths never get a double slash.
    const std::string strPrefix = (!folder.empty() && folder.back() == '/') ? folder : folder + "/";
    std::vector<std::string> arrFiles;
    std::vector<std::string> arrFolders;
    for (const SEntry& entry : ReadEntries(folder, bStop)) {
        if (bStop) {
            return;
        }
        const std::string strPath = strPrefix + entry.strName;
        if (IsRealFolder(strPath, entry.nType)) {
            arrFolders.push_back(entry.strName);
        } else if (IsPdfName(entry.strName) && LeadsToFile(strPath, entry.nType)) {
            arrFiles.push_back(entry.strName);
        }
    }
    // The file system's order differs between machines; the run's numbering must not.
    std::sort(arrFiles.begin(), arrFiles.end(), NaturalLess);
    std::sort(arrFolders.begin(), arrFolders.end(), NaturalLess);
    for (const std::string& name : arrFiles) {
        if (bStop) {
            return;
        }
        onCandidate(strPrefix + name);
    }
    for (const std::string& name : arrFolders) {
        if (bStop) {
            return;
        }
        WalkPdfFiles(strPrefix + name, onCandidate, bStop);
    }
}

} // namespace quillon
