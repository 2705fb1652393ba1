/*
 * Implements the editors and value texts of the option item kinds. Each item keeps its committed
 * value in a member. While an editor is open, each getter reads the live value from that editor
 * instead, cast to the widget type its own CreateEditor builds, so the row shows what is being
 * typed. CreateEditor returns a new, unparented widget seeded from the stored value and owned by
 * the caller. CSpinEdit, local here, is the text spinner's editor.
 */
#include "ui/kit/OptionTreeItems.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <climits>

namespace quillon {

namespace {

constexpr int kSpinButtonWidth = 16;

// Only ASCII digits count, as the number a user types is meant.
int LeadingNumber(const QString& strText)
{
    // A long long so that nNumber * 10 + digit cannot overflow before the clamp; clamping every
    // step keeps it within INT_MAX too.
    long long nNumber = 0;
    for (const QChar ch : strText) {
        // Stops at the first non-digit: "42abc" gives 42, while "" and "abc" give 0, and
        // "99999999999" gives INT_MAX.
        if (ch < u'0' || ch > u'9') {
            break;
        }
        nNumber = std::min<long long>(nNumber * 10 + (ch.unicode() - u'0'), INT_MAX);
    }
    return static_cast<int>(nNumber);
}

// The spinner's editor: a digits-only text box with up and down buttons. The buttons take no
// focus, so the text box keeps it while they are clicked.
class CSpinEdit : public QWidget {
public:
    CSpinEdit(const QString& strText, int nLower, int nUpper) : m_nLower(nLower), m_nUpper(nUpper)
    {
        m_pEdit = new QLineEdit(strText, this);
        // Digits only, and empty text is accepted; the line edit, as parent, owns the validator.
        m_pEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pEdit));
        m_pEdit->installEventFilter(this);
        // Focus given to the spin editor lands in the line edit, whose FocusOut and keys the
        // editor host watches.
        setFocusProxy(m_pEdit);

        auto* pButtons = new QVBoxLayout;
        pButtons->setContentsMargins(0, 0, 0, 0);
        pButtons->setSpacing(0);
        pButtons->addWidget(MakeButton(Qt::UpArrow, QStringLiteral("spinUp"), 1));
        pButtons->addWidget(MakeButton(Qt::DownArrow, QStringLiteral("spinDown"), -1));
        auto* pLayout = new QHBoxLayout(this);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(0);
        pLayout->addWidget(m_pEdit);
        pLayout->addLayout(pButtons);
    }

    QString GetText() const { return m_pEdit->text(); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == m_pEdit && pEvent->type() == QEvent::KeyPress) {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
                Step(nKey == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
        return QWidget::eventFilter(pWatched, pEvent);
    }

private:
    QToolButton* MakeButton(Qt::ArrowType nArrow, const QString& strName, int nDelta)
    {
        auto* pButton = new QToolButton(this);
        pButton->setObjectName(strName);
        pButton->setArrowType(nArrow);
        pButton->setFocusPolicy(Qt::NoFocus);
        // Holding a button repeats clicked, so the number keeps stepping.
        pButton->setAutoRepeat(true);
        pButton->setFixedWidth(kSpinButtonWidth);
        // Expanding vertically, so the two buttons share the editor's height.
        pButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(pButton, &QToolButton::clicked, this, [this, nDelta] { Step(nDelta); });
        return pButton;
    }

    // A number outside the bounds steps to the nearer bound first.
    void Step(int nDelta)
    {
        const int nNumber = LeadingNumber(m_pEdit->text());
        // Example with bounds 1 to 10: "0" steps to 1 and "50" to 10 whatever the direction; "5"
        // up gives 6, and "10" up stays 10; empty text counts as 0.
        const int nNext = nNumber < m_nLower   ? m_nLower
                          : nNumber > m_nUpper ? m_nUpper
                                               : std::clamp(nNumber + nDelta, m_nLower, m_nUpper);
        // The text becomes the plain number, so anything after the leading digits is dropped.
        m_pEdit->setText(QString::number(nNext));
    }

    QLineEdit* m_pEdit = nullptr;
    int m_nLower;
    int m_nUpper;
};

} // namespace

void COptionDropDown::SetChoice(int nChoice)
{
    // An index outside the choices is stored as -1, meaning none.
    m_nChoice = nChoice >= 0 && nChoice < m_arrChoices.size() ? nChoice : -1;
}

int COptionDropDown::GetChoice() const
{
    const QWidget* pEditor = GetOpenEditor();
    // The open combo's index is -1 when nothing is selected, like m_nChoice.
    return pEditor != nullptr ? static_cast<const QComboBox*>(pEditor)->currentIndex() : m_nChoice;
}

QString COptionDropDown::GetValueText() const
{
    const int nChoice = GetChoice();
    // No choice shows empty text.
    return nChoice >= 0 ? m_arrChoices[nChoice] : QString();
}

std::unique_ptr<QWidget> COptionDropDown::CreateEditor() const
{
    auto pCombo = std::make_unique<QComboBox>();
    pCombo->addItems(m_arrChoices);
    // Index -1 opens the combo with nothing selected.
    pCombo->setCurrentIndex(m_nChoice);
    return pCombo;
}

QString COptionSuggestedText::GetText() const
{
    const QWidget* pEditor = GetOpenEditor();
    return pEditor != nullptr ? static_cast<const QComboBox*>(pEditor)->currentText() : m_strText;
}

std::unique_ptr<QWidget> COptionSuggestedText::CreateEditor() const
{
    auto pCombo = std::make_unique<QComboBox>();
    pCombo->setEditable(true);
    // NoInsert keeps typed text out of the suggestion list; currentText still returns it.
    pCombo->setInsertPolicy(QComboBox::NoInsert);
    pCombo->addItems(m_arrSuggestions);
    // After addItems, because filling an empty combo makes its first item current and would
    // replace the stored text.
    pCombo->setEditText(m_strText);
    return pCombo;
}

QString COptionSpinner::GetText() const
{
    const QWidget* pEditor = GetOpenEditor();
    return pEditor != nullptr ? static_cast<const CSpinEdit*>(pEditor)->GetText() : m_strText;
}

int COptionSpinner::GetSpinNumber() const
{
    // The leading digits only, so an empty text gives 0.
    return LeadingNumber(GetText());
}

std::unique_ptr<QWidget> COptionSpinner::CreateEditor() const
{
    return std::make_unique<CSpinEdit>(m_strText, m_nLower, m_nUpper);
}

int COptionSpinBox::GetValue() const
{
    const QWidget* pEditor = GetOpenEditor();
    return pEditor != nullptr ? static_cast<const QSpinBox*>(pEditor)->value() : m_nValue;
}

void COptionSpinBox::SetValue(int nValue)
{
    // Out-of-range values fall back to the lowest rather than being clamped: with 0 to 10,
    // SetValue(12) stores 0.
    m_nValue = nValue >= m_nLowest && nValue <= m_nHighest ? nValue : m_nLowest;
}

QString COptionSpinBox::GetValueText() const
{
    return TextOf(GetValue());
}

QStringList COptionSpinBox::GetValueTexts() const
{
    // The texts of both bounds, the lowest possibly its special text, stand for the range's widths
    // in ValueNeed.
    return {TextOf(m_nLowest), TextOf(m_nHighest)};
}

std::unique_ptr<QWidget> COptionSpinBox::CreateEditor() const
{
    auto pSpin = std::make_unique<QSpinBox>();
    pSpin->setRange(m_nLowest, m_nHighest);
    // QSpinBox shows this text at the minimum; an empty text shows the number, as TextOf does.
    pSpin->setSpecialValueText(m_strLowestText);
    pSpin->setValue(m_nValue);
    // Typing replaces the value, as in a cell of a table.
    pSpin->selectAll();
    return pSpin;
}

QString COptionSpinBox::TextOf(int nValue) const
{
    // The same rule as the editor, so the row shows what the spin box showed.
    return nValue == m_nLowest && !m_strLowestText.isEmpty() ? m_strLowestText : QString::number(nValue);
}

QString COptionFolder::GetValueText() const
{
    // An empty folder shows a fixed text instead of nothing.
    return m_strFolder.isEmpty() ? QStringLiteral("No selection made.") : m_strFolder;
}

QString COptionMaskedText::GetText() const
{
    const QWidget* pEditor = GetOpenEditor();
    return pEditor != nullptr ? static_cast<const QLineEdit*>(pEditor)->text() : m_strText;
}

QString COptionMaskedText::GetValueText() const
{
    // One '*' per character of the live or stored text, so the length shows but not the content.
    return QString(GetText().size(), u'*');
}

std::unique_ptr<QWidget> COptionMaskedText::CreateEditor() const
{
    auto pEdit = std::make_unique<QLineEdit>(m_strText);
    pEdit->setEchoMode(QLineEdit::Password);
    // The style's own mask may be a bullet; the mask is '*' everywhere in the tree.
    pEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return pEdit;
}

} // namespace quillon
