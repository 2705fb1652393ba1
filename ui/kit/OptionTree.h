// COptionTree: a scrolling two-column list of named options (label on the left, value on the
// right) grouped under headings, above a description pane that explains the selected option;
// the pane is as tall as the longest description needs at its width, at least
// kDescriptionHeight.
// Items are numbered 1, 2, ... in insertion order and found by number. Clicking the value of an
// item that is not read-only opens its editor over the value cell, or, for a folder, the folder
// browser; a folder item's clear button, or Delete or Backspace while it is selected, sets it
// back to no folder. GUI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QFrame;
class QLabel;

namespace quillon {

class COptionEditorHost;
class COptionTreeList;
class IDialogService;

// One row of the tree. The tree owns its items. A value changes through the item's setter (then
// call COptionTree::Refresh) or through its editor; while the editor is open, the item's getters
// read the value the editor shows, committed or not.
class COptionItem {
public:
    virtual ~COptionItem() = default;
    COptionItem(const COptionItem&) = delete;
    COptionItem& operator=(const COptionItem&) = delete;

    // 1 for the first item inserted, then 2, 3, ...
    int GetNumber() const { return m_nNumber; }
    COptionItem* GetParent() const { return m_pParent; }

    const QString& GetLabel() const { return m_strLabel; }
    const QString& GetDescription() const { return m_strDescription; }

    // A read-only item can be selected, but its value is drawn grey and cannot be edited.
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }

    bool HasChildren() const { return !m_arrChildren.empty(); }
    // Whether the children are shown.
    bool IsExpanded() const { return m_bExpanded; }

    // A heading row: drawn across the full width, with no value.
    virtual bool IsCategory() const { return false; }
    // The text the value cell shows.
    virtual QString GetValueText() const = 0;
    // The control that edits the value in place, filled with the value; null when the value is
    // not edited in place.
    virtual std::unique_ptr<QWidget> CreateEditor() const { return nullptr; }
    // Whether Enter in the editor commits the edit.
    virtual bool CommitsOnEnter() const { return false; }

protected:
    COptionItem() = default;

    // The editor this item created, while it is open over the value; otherwise null.
    const QWidget* GetOpenEditor() const { return m_pOpenEditor; }
    // Keeps the value the open editor shows, as the editor closes with a commit.
    virtual void KeepEditorValue() {}

private:
    friend class COptionEditorHost;
    friend class COptionTree;
    friend class COptionTreeList;

    const QWidget* m_pOpenEditor = nullptr;
    int m_nNumber = 0;
    COptionItem* m_pParent = nullptr;
    std::vector<COptionItem*> m_arrChildren;
    QString m_strLabel;
    QString m_strDescription;
    bool m_bReadOnly = false;
    bool m_bExpanded = false;
};

class COptionCategory final : public COptionItem {
public:
    bool IsCategory() const override { return true; }
    QString GetValueText() const override { return {}; }
};

// A drop-down list without typing; the choices stay in the order they were added.
class COptionDropDown final : public COptionItem {
public:
    void AddChoice(const QString& strChoice) { m_arrChoices.push_back(strChoice); }
    const QStringList& GetChoices() const { return m_arrChoices; }

    // The 0-based index of the selected choice, -1 when none is selected.
    int GetChoice() const;
    // An index outside the choices selects none.
    void SetChoice(int nChoice);

    QString GetValueText() const override;
    std::unique_ptr<QWidget> CreateEditor() const override;

protected:
    void KeepEditorValue() override { m_nChoice = GetChoice(); }

private:
    QStringList m_arrChoices;
    int m_nChoice = -1;
};

// A number in a text box with up and down buttons. The buttons step between the bounds and never
// wrap; typed digits are kept as typed, in range or not.
class COptionSpinner final : public COptionItem {
public:
    COptionSpinner(int nLower, int nUpper) : m_nLower(nLower), m_nUpper(nUpper) {}

    QString GetText() const;
    void SetText(const QString& strText) { m_strText = strText; }
    // The leading decimal digits of the text, 0 when there are none; capped at INT_MAX.
    int GetSpinNumber() const;

    QString GetValueText() const override { return GetText(); }
    std::unique_ptr<QWidget> CreateEditor() const override;

protected:
    void KeepEditorValue() override { m_strText = GetText(); }

private:
    QString m_strText;
    int m_nLower;
    int m_nUpper;
};

// A folder chosen in the folder browser.
class COptionFolder final : public COptionItem {
public:
    // strPrompt: what the browser tells the user the folder is for.
    explicit COptionFolder(QString strPrompt) : m_strPrompt(std::move(strPrompt)) {}

    // The folder set at the start or chosen last in the browser; empty for none.
    const QString& GetFolder() const { return m_strFolder; }
    void SetFolder(const QString& strFolder) { m_strFolder = strFolder; }
    const QString& GetPrompt() const { return m_strPrompt; }

    // "No selection made." while there is no folder.
    QString GetValueText() const override;

private:
    QString m_strFolder;
    QString m_strPrompt;
};

// A single line of text shown and edited masked, one '*' per character.
class COptionMaskedText final : public COptionItem {
public:
    QString GetText() const;
    void SetText(const QString& strText) { m_strText = strText; }

    QString GetValueText() const override;
    std::unique_ptr<QWidget> CreateEditor() const override;
    bool CommitsOnEnter() const override { return true; }

protected:
    void KeepEditorValue() override { m_strText = GetText(); }

private:
    QString m_strText;
};

class COptionTree : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 21;
    static constexpr int kExpandColumnWidth = 16;
    static constexpr int kInitialDividerX = 150;
    static constexpr int kDividerMargin = 16; // least distance of the divider from either edge
    static constexpr int kDescriptionHeight = 50;
    static constexpr int kDescriptionMargin = 4;

    // Folder items browse through dialogs, which must outlive the tree.
    explicit COptionTree(IDialogService& dialogs, QWidget* pParent = nullptr);
    ~COptionTree() override;

    // Appends a new item, built from args, as the last child of pParent (top level when null),
    // numbers it and returns it. New items are collapsed; call Refresh or ExpandAll to show them.
    template <class TItem, class... TArgs>
    TItem* InsertItem(COptionItem* pParent, const QString& strLabel, const QString& strDescription,
                      TArgs&&... args)
    {
        auto pItem = std::make_unique<TItem>(std::forward<TArgs>(args)...);
        TItem* pInserted = pItem.get();
        Append(std::move(pItem), pParent, strLabel, strDescription);
        return pInserted;
    }

    // The item numbered nNumber, or null.
    COptionItem* FindItem(int nNumber) const;

    // Redraws pItem after its value or read-only state changed; null lays out and redraws the
    // whole tree, the open editor included.
    void Refresh(const COptionItem* pItem = nullptr);
    // Expands every item that has children and shows the result.
    void ExpandAll();

    // The selected item, whose label and description the pane shows; null for none.
    COptionItem* GetSelectedItem() const;

    // The x of the divider between labels and values in the list, kept kDividerMargin from
    // either edge of the list.
    int GetDividerX() const;
    // The widget the rows are drawn on; mouse positions below are in its coordinates.
    QWidget* GetListViewport() const;
    // The row and the value cell of an item that is shown; empty when collapsed away.
    QRect GetRowRect(const COptionItem& item) const;
    QRect GetValueRect(const COptionItem& item) const;
    // The clear button in the value cell of a folder item that is not read-only and has a folder;
    // empty otherwise.
    QRect GetClearButtonRect(const COptionItem& item) const;
    // The editor open over a value cell, or null.
    QWidget* GetActiveEditor() const;

signals:
    // An edit of the item was committed: its editor lost the keyboard focus (except to its own
    // buttons or drop-down list), or Enter was pressed where it commits. Folder items never send it.
    void itemChanged(int nNumber);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void Append(std::unique_ptr<COptionItem> pItem, COptionItem* pParent, const QString& strLabel,
                const QString& strDescription);
    void BuildDescriptionPane();
    // Makes the pane tall enough for the longest description, wrapped at the pane's width.
    void FitDescriptionPane();
    void OnSelectionChanged(const COptionItem* pItem);

    std::vector<std::unique_ptr<COptionItem>> m_arrItems; // in insertion order
    std::vector<COptionItem*> m_arrTopItems;
    COptionTreeList* m_pList = nullptr; // child widgets, owned through Qt's parent
    QFrame* m_pDescriptionPane = nullptr;
    QLabel* m_pDescriptionTitle = nullptr;
    QLabel* m_pDescriptionText = nullptr;
};

} // namespace quillon
