#include "ui/widgets/paste_code_button.h"

#include "core/utils/extract_otp_code.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>

namespace {
constexpr int kIconSize = 18;
}

PasteCodeButton::PasteCodeButton(OnCode onCode, bool enabled, QColor color, QWidget* parent)
    : QToolButton(parent), m_onCode(std::move(onCode)), m_color(color)
{
    setObjectName(QStringLiteral("pasteCodeButton"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(kIconSize, kIconSize));
    setEnabled(enabled);
    if (m_color.isValid()) {
        QPalette colours = palette();
        colours.setColor(QPalette::ButtonText, m_color);
        colours.setColor(QPalette::WindowText, m_color);
        setPalette(colours);
    }
    const QColor iconColour = m_color.isValid() ? m_color : palette().color(QPalette::ButtonText);
    setIcon(MaterialIcons::icon(QStringLiteral("content_paste"), iconColour, kIconSize));
    applyTexts();
    connect(this, &QToolButton::clicked, this, &PasteCodeButton::paste);
}

bool PasteCodeButton::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::Show)
        applyTexts();
    return QToolButton::event(event);
}

void PasteCodeButton::applyTexts()
{
    setText(UiLanguage::text(QStringLiteral("paste_code")));
}

void PasteCodeButton::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const std::optional<QString> text =
        data && data->hasText() ? std::optional<QString>(data->text()) : std::nullopt;
    if (const std::optional<QString> code = extractOtpCode(text)) {
        if (m_onCode)
            m_onCode(*code);
        return;
    }
    if (isVisible())
        ZelkSnackBar::show(this, UiLanguage::text(QStringLiteral("no_code_in_clipboard")));
}
