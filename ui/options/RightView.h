// CRightView: the right pane, whose whole area is the options tree. The tree is built from the
// program's conversion options, and every committed edit goes back into them at once, together
// with the read-only states that depend on it. GUI thread only.
#pragma once

#include "engine/run/ConversionOptions.h"
#include "ui/kit/OptionTree.h"
#include "ui/options/OptionItems.h"

#include <QWidget>

namespace quillon {

class IDialogService;

class CRightView : public QWidget {
    Q_OBJECT

public:
    // options: the program's record, read into the tree here and written by every committed
    // edit. dialogs: where Output Directory browses. Both must outlive the view.
    CRightView(ConversionOptions& options, IDialogService& dialogs, QWidget* pParent = nullptr);

    // Copies every item into the options record, in item order, and stops at the first item that
    // is missing. Also takes edits the tree never reported, such as a choice still open in its
    // drop-down. Read-only states stay as they are. A run calls it when it starts.
    void ReadOptionsFromTree();

    // Whether Page Range shows "All Pages".
    bool IsAllPagesChosen() const;
    // Shows strText as End Page; the record takes it on the item's next commit or read.
    void SetEndPageText(const QString& strText);

    COptionTree& Tree() { return *m_pTree; }

private:
    void BuildTree();
    void OnOptionItemChanged(int nItem);
    // Copies one item into its field of the record.
    void CopyItem(const COptionItem& item);
    // Sets the read-only state of the items that depend on nRuleItem's field.
    void ApplyReadOnlyRule(int nRuleItem);

    ConversionOptions& m_options;
    COptionTree* m_pTree = nullptr; // child widget, owned through Qt's parent
};

} // namespace quillon
