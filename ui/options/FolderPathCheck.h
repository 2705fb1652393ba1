// The checks the folder selection dialog applies to a chosen or typed folder path, kept apart
// from any widget so that they can be tested as a table. GUI thread only (it may show messages).
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quillon {

// How a message box about a folder path looks.
enum class EFolderBox {
    Error,    // OK button, error icon
    Plain,    // OK button, no icon
    Question, // Yes and No buttons, question icon
};

// Shows one message box and returns true when the user answered Yes; OK-only boxes return false.
// The seam through which the dialog reaches the program's message-box service.
using FolderMessageFn = std::function<bool(const QString& strText, EFolderBox nBox)>;

// What a path names on the file system.
enum class EPathKind {
    Missing,
    Folder,
    NotFolder,
};

// What the dialog must do with the path it was given.
enum class EFolderAction {
    Accept,    // end the dialog; the result is strFolder
    Refuse,    // show strMessage in a box of kind nBox; the dialog stays open
    AskCreate, // ask strMessage (Yes/No); Yes creates strFolder, No accepts strFolder uncreated
};

struct CFolderVerdict {
    EFolderAction nAction = EFolderAction::Refuse;
    QString strPath;   // the path as tested, without its trailing '/'
    QString strFolder; // strPath followed by '/': the result when accepted
    QString strMessage;
    EFolderBox nBox = EFolderBox::Plain;
};

// What the dialog knows when the user chooses Select.
struct CFolderRequest {
    QString strTyped; // the text of the "Current Folder:" box
    QString strShown; // the folder the dialog shows (used when the box is empty)
    QString strHome;  // the user's home folder, for a leading "~"
};

class CFolderPathCheck {
public:
    using ProbeFn = std::function<EPathKind(const QString& strPath)>;
    using CreateFn = std::function<bool(const QString& strFolder)>;

    // Probes and creates on the real file system (PathExists, IsDirectory,
    // CreateFolderPath).
    CFolderPathCheck();
    CFolderPathCheck(ProbeFn fnProbe, CreateFn fnCreate);

    // The first look at a request: an empty box means the shown folder; a doubled "/" anywhere is
    // refused with "Invalid directory" before anything else; "~" and relative paths are taken from
    // the home and the shown folder; one trailing '/' is dropped for the test; an existing folder
    // is accepted, an existing non-folder is refused with "Invalid directory", a missing path asks
    // path + "\n\n" + "The selected path isn't exist, create it?".
    CFolderVerdict Check(const CFolderRequest& request) const;

    // After Yes has tried to create verdict.strFolder: accepted when the path now exists, else
    // refused with "Can not create directory\n" + path (no icon).
    CFolderVerdict CheckCreated(const CFolderVerdict& verdict) const;

    // The whole Select step: checks, shows messages and asks through fnMessage, creates on Yes.
    // Returns the folder ending in '/' to accept, or nothing when the dialog must stay open.
    std::optional<QString> Resolve(const CFolderRequest& request, const FolderMessageFn& fnMessage) const;

private:
    ProbeFn m_fnProbe;
    CreateFn m_fnCreate;
};

} // namespace quillon
