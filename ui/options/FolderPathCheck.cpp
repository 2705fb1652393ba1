/*
 * Decides what the folder dialog does with a typed or shown path. Check normalises the path and
 * asks the probe what it names, and CheckCreated probes again after an attempted create. Resolve
 * chains the two and shows messages through the caller's function. Probe and create are passed in:
 * the default constructor uses the real file system, and tests can pass their own.
 */
#include "ui/options/FolderPathCheck.h"

#include "platform/FileSystem.h"
#include "ui/kit/NativePath.h"

#include <utility>

namespace quillon {

namespace {

const QString g_strInvalid = QStringLiteral("Invalid directory");
const QString g_strAskCreate = QStringLiteral("The selected path isn't exist, create it?");
const QString g_strCannotCreate = QStringLiteral("Can not create directory\n");

EPathKind ProbeFileSystem(const QString& strPath)
{
    const std::string strNative = ToNativePath(strPath);
    if (IsDirectory(strNative)) {
        return EPathKind::Folder;
    }
    return PathExists(strNative) ? EPathKind::NotFolder : EPathKind::Missing;
}

bool CreateOnFileSystem(const QString& strFolder)
{
    return CreateFolderPath(ToNativePath(strFolder));
}

QString Join(const QString& strBase, const QString& strRelative)
{
    // Adds a '/' only when strBase lacks one: "/home/u" and "x" give "/home/u/x".
    return strBase.endsWith(u'/') ? strBase + strRelative : strBase + u'/' + strRelative;
}

// A Linux user types "~/x" for the home folder and "x" for a folder inside the one shown.
QString MakeAbsolute(const QString& strPath, const CFolderRequest& request)
{
    // "~" gives mid(2) = "", so the result is the home folder plus '/'; "~/x" gives the home
    // folder plus "/x"; "~user" is left as typed.
    if (!request.strHome.isEmpty() && (strPath == u"~" || strPath.startsWith(u"~/"))) {
        return Join(request.strHome, strPath.mid(2));
    }
    // A relative path is joined only to an absolute shown folder; otherwise it is returned
    // unchanged.
    if (!strPath.isEmpty() && !strPath.startsWith(u'/') && request.strShown.startsWith(u'/')) {
        return Join(request.strShown, strPath);
    }
    return strPath;
}

// Takes the verdict by value, so the strPath and strFolder worked out so far stay in the result.
CFolderVerdict Refuse(CFolderVerdict verdict, const QString& strMessage, EFolderBox nBox)
{
    verdict.nAction = EFolderAction::Refuse;
    verdict.strMessage = strMessage;
    verdict.nBox = nBox;
    return verdict;
}

} // namespace

CFolderPathCheck::CFolderPathCheck() : CFolderPathCheck(ProbeFileSystem, CreateOnFileSystem) {}

CFolderPathCheck::CFolderPathCheck(ProbeFn fnProbe, CreateFn fnCreate)
    : m_fnProbe(std::move(fnProbe)), m_fnCreate(std::move(fnCreate))
{
}

CFolderVerdict CFolderPathCheck::Check(const CFolderRequest& request) const
{
    CFolderVerdict verdict;
    verdict.strPath = request.strTyped.isEmpty() ? request.strShown : request.strTyped;
    // Tested on the text as entered, before MakeAbsolute; Join never adds a second '/'.
    if (verdict.strPath.contains(u"//")) {
        return Refuse(verdict, g_strInvalid, EFolderBox::Error);
    }
    verdict.strPath = MakeAbsolute(verdict.strPath, request);
    // The root keeps its only '/': without it the path would name nothing.
    if (verdict.strPath.endsWith(u'/') && verdict.strPath != u"/") {
        verdict.strPath.chop(1);
    }
    // "/tmp/out" gives "/tmp/out/"; the root stays "/" rather than becoming "//".
    verdict.strFolder = verdict.strPath == u"/" ? verdict.strPath : verdict.strPath + u'/';
    // An empty path, which comes from an empty box and an empty shown folder, counts as missing
    // without a probe.
    const EPathKind nKind = verdict.strPath.isEmpty() ? EPathKind::Missing : m_fnProbe(verdict.strPath);
    if (nKind == EPathKind::Folder) {
        verdict.nAction = EFolderAction::Accept;
    } else if (nKind == EPathKind::NotFolder) {
        // A file is not a folder to import from; accepting it would import nothing without a word.
        return Refuse(verdict, g_strInvalid, EFolderBox::Error);
    } else {
        verdict.nAction = EFolderAction::AskCreate;
        verdict.strMessage = verdict.strPath + QStringLiteral("\n\n") + g_strAskCreate;
        verdict.nBox = EFolderBox::Question;
    }
    return verdict;
}

CFolderVerdict CFolderPathCheck::CheckCreated(const CFolderVerdict& verdict) const
{
    // The probe decides, not the create function's result, because Resolve ignores what m_fnCreate
    // returns.
    if (!verdict.strPath.isEmpty() && m_fnProbe(verdict.strPath) == EPathKind::Folder) {
        CFolderVerdict accepted = verdict;
        accepted.nAction = EFolderAction::Accept;
        accepted.strMessage.clear();
        return accepted;
    }
    return Refuse(verdict, g_strCannotCreate + verdict.strPath, EFolderBox::Plain);
}

std::optional<QString> CFolderPathCheck::Resolve(const CFolderRequest& request,
                                                 const FolderMessageFn& fnMessage) const
{
    CFolderVerdict verdict = Check(request);
    if (verdict.nAction == EFolderAction::AskCreate) {
        if (!fnMessage(verdict.strMessage, EFolderBox::Question)) {
            return verdict.strFolder; // No: taken as typed, nothing created
        }
        // Creates strFolder, trailing '/' included; CheckCreated then judges the outcome.
        m_fnCreate(verdict.strFolder);
        verdict = CheckCreated(verdict);
    }
    if (verdict.nAction == EFolderAction::Refuse) {
        // The answer to this box is not used; the dialog stays open either way.
        fnMessage(verdict.strMessage, verdict.nBox);
        return std::nullopt;
    }
    return verdict.strFolder;
}

} // namespace quillon
