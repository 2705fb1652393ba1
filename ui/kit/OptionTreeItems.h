// The items of COptionTree: the base COptionItem, which holds what the tree knows of a row, and
// the kinds of value a row edits (heading, drop-down, text with suggestions, spinner, spin box,
// folder, masked text). Each kind makes its own in-place editor and, while that editor is open,
// reads its value from it.
// GUI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace quillon {

class COptionEditorHost;
class COptionTree;
class COptionTreeList;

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
    // Every text the value cell may show, to size the column: a drop-down's choices, a spin box's
    // ends, otherwise the value shown now.
    virtual QStringList GetValueTexts() const { return {GetValueText()}; }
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
    QStringList GetValueTexts() const override { return m_arrChoices; }
    std::unique_ptr<QWidget> CreateEditor() const override;

protected:
    void KeepEditorValue() override { m_nChoice = GetChoice(); }

private:
    QStringList m_arrChoices;
    int m_nChoice = -1;
};

// A line of text typed or picked from a drop-down list of suggestions; any typed text is kept.
class COptionSuggestedText final : public COptionItem {
public:
    void AddSuggestion(const QString& strSuggestion) { m_arrSuggestions.push_back(strSuggestion); }
    const QStringList& GetSuggestions() const { return m_arrSuggestions; }

    QString GetText() const;
    void SetText(const QString& strText) { m_strText = strText; }

    QString GetValueText() const override { return GetText(); }
    std::unique_ptr<QWidget> CreateEditor() const override;
    bool CommitsOnEnter() const override { return true; }

protected:
    void KeepEditorValue() override { m_strText = GetText(); }

private:
    QStringList m_arrSuggestions;
    QString m_strText;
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

// A whole number from a lowest to a highest value in a spin box, which steps with its arrows, the
// Up and Down keys and Page Up and Page Down, and takes typed digits; Enter commits. The lowest
// value may read as a word, such as "Automatic" for a count the program chooses itself; a number
// outside the range is taken as the lowest, as the program takes a count it cannot use.
class COptionSpinBox final : public COptionItem {
public:
    COptionSpinBox(int nLowest, int nHighest, QString strLowestText = {})
        : m_nLowest(nLowest), m_nHighest(nHighest), m_nValue(nLowest),
          m_strLowestText(std::move(strLowestText))
    {
    }

    int GetValue() const;
    void SetValue(int nValue);

    // The number, or the lowest value's word.
    QString GetValueText() const override;
    QStringList GetValueTexts() const override;
    std::unique_ptr<QWidget> CreateEditor() const override;
    bool CommitsOnEnter() const override { return true; }

protected:
    void KeepEditorValue() override { m_nValue = GetValue(); }

private:
    QString TextOf(int nValue) const;

    int m_nLowest;
    int m_nHighest;
    int m_nValue;
    QString m_strLowestText;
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

} // namespace quillon
