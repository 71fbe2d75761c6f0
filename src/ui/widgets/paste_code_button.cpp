/*
 * Turns a click into a clipboard read: the text goes through extractOtpCode, and a code found
 * there goes to the callback, while a snack bar reports its absence. The label is looked up again
 * on each language change and each show.
 */
#include "ui/widgets/paste_code_button.h"

#include "core/utils/extract_otp_code.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>

PasteCodeButton::PasteCodeButton(OnCode onCode, bool enabled, QColor color, QWidget* parent)
    : DeskLinkButton({}, QStringLiteral("content_paste"), parent), m_onCode(std::move(onCode))
{
    setObjectName(QStringLiteral("pasteCodeButton"));
    setEnabled(enabled);
    setColor(color);
    applyTexts();
    connect(this, &QAbstractButton::clicked, this, &PasteCodeButton::paste);
}

bool PasteCodeButton::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::Show)
        applyTexts();
    return DeskLinkButton::event(event);
}

void PasteCodeButton::applyTexts()
{
    setText(UiLanguage::text(QStringLiteral("paste_code")));
}

void PasteCodeButton::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without text, such as one holding a picture, gives nullopt and not an empty
    // string.
    const std::optional<QString> text =
        data && data->hasText() ? std::optional<QString>(data->text()) : std::nullopt;
    if (const std::optional<QString> code = extractOtpCode(text)) {
        if (m_onCode)
            m_onCode(*code);
        return;
    }
    // A click made from code can reach a hidden button; no message appears then.
    if (isVisible())
        ZelkSnackBar::show(this, UiLanguage::text(QStringLiteral("no_code_in_clipboard")));
}
