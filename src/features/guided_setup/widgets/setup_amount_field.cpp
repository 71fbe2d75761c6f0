/*
 * Combines an amount input with a currency chip. Typed text passes through edited(), which filters
 * it before reporting it. A currency choice goes through pickDevise(), which reports the code but
 * leaves the field unchanged until setDevise() is called. The enabled flag in m_spec governs both
 * parts.
 */
#include "features/guided_setup/widgets/setup_amount_field.h"

#include "core/platform/crash_hooks.h"
#include "features/guided_setup/utils/setup_amounts.h"
#include "features/guided_setup/widgets/devise_chip.h"
#include "features/guided_setup/widgets/setup_sheets.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/theme/app_fonts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>

SetupAmountField::SetupAmountField(Spec spec, QWidget* parent)
    : SetupSurface(16, SetupSurface::field, parent), m_spec(std::move(spec)), m_edit(new QLineEdit),
      m_chip(new DeviseChip(m_spec.devise, [this] { pickDevise(); }))
{
    setObjectName(QStringLiteral("setupAmountField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 10, 10);
    row->setSpacing(8);
    const int size = m_spec.large ? 32 : 22;
    QFont font = AppFonts::text(size, 800);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    m_edit->setFont(font);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(QStringLiteral("0"));
    m_edit->setText(m_spec.initialText);
    m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Beats the theme's field rule in every state: its padding, which focus changes, and its body size.
    m_edit->setStyleSheet(
        QStringLiteral("QLineEdit,QLineEdit:focus,QLineEdit:disabled{background:transparent;"
                       "border:none;padding:0px;margin:0px;font-family:'%1';font-size:%2px;"
                       "font-weight:800;}")
            .arg(AppFonts::textFamily())
            .arg(size));
    row->addWidget(m_edit, 1);
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    // textEdited fires for the user's edits but not for setText(), so the correction in edited()
    // does not call itself again, and setting the initial text reports no change.
    connect(m_edit, &QLineEdit::textEdited, this, &SetupAmountField::edited);
    if (!m_spec.lastField) {
        // Enter goes on to the next amount; from the last one the page's main action goes on.
        DeskKeyboard::keepOwnEnter(m_edit);
        connect(m_edit, &QLineEdit::returnPressed, this, [this] {
            if (DeskKeyboard::focusNextField(m_edit))
                return;
            // Reached when there is no next field to focus. A disabled action is left alone, so
            // Enter cannot bypass it.
            if (QAbstractButton* action = DeskKeyboard::mainActionFor(m_edit); action && action->isEnabled())
                action->click();
        });
    }
    setFieldEnabled(m_spec.enabled);
}

void SetupAmountField::edited(const QString& text)
{
    const TextEditingValue formatted =
        filterSetupAmount(TextEditingValue::withCaret(text, m_edit->cursorPosition()));
    // Written back only when the filter changed something, because setText() moves the caret to
    // the end. The caret is then put where the filter places it.
    if (formatted.text != text) {
        m_edit->setText(formatted.text);
        m_edit->setCursorPosition(formatted.selectionEnd);
    }
    if (m_spec.onChanged)
        m_spec.onChanged(formatted.text);
}

// Does not call onDeviseChanged, so a caller can use it inside that callback without a loop.
void SetupAmountField::setDevise(const QString& devise)
{
    m_spec.devise = devise;
    m_chip->setDevise(devise);
}

void SetupAmountField::setFieldEnabled(bool enabled)
{
    m_spec.enabled = enabled;
    m_edit->setReadOnly(!enabled);
    m_edit->setEnabled(enabled);
    m_chip->setTapEnabled(enabled);
}

// Opens the currency sheet and waits for the answer without blocking. Dismissing it or choosing
// the current code reports nothing.
void SetupAmountField::pickDevise()
{
    if (!m_spec.enabled)
        return;
    // The field may be destroyed while the sheet is open, and the guard then becomes null.
    QPointer<SetupAmountField> guard(this);
    startDetached(
        [](QPointer<SetupAmountField> self, QStringList devises, QString current) -> QCoro::Task<void> {
            QCoro::Task<std::optional<QString>> picking = showDeviseSheet(self.data(), devises, current);
            const std::optional<QString> chosen = co_await std::move(picking);
            // The guard is tested first, as the comparison reads the field. It compares with the
            // currency held now, not the one at opening.
            if (!self || !chosen || *chosen == self->m_spec.devise)
                co_return;
            if (self->m_spec.onDeviseChanged)
                self->m_spec.onDeviseChanged(*chosen);
        }(guard, m_spec.devises, m_spec.devise));
}
