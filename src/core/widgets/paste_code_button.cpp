/*
 * Builds a flat text button whose press reads the clipboard, searches its text for a code and
 * passes the result to the callback given at construction. When no code is found, the callback is
 * not called and a snack bar says so.
 */
#include "core/widgets/paste_code_button.h"

#include "app/theme/material_icons.h"
#include "core/localization/localization_notifier.h"
#include "core/utils/extract_otp_code.h"
#include "core/widgets/zelk_snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>

PasteCodeButton::PasteCodeButton(std::function<void(const QString&)> onPaste, QColor color, QWidget* parent)
    : QPushButton(parent), m_onPaste(std::move(onPaste))
{
    setObjectName(QStringLiteral("pasteCodeButton"));
    setProperty("variant", QStringLiteral("text"));
    setCursor(Qt::PointingHandCursor);
    setColor(color);
    retranslate();
    connect(this, &QPushButton::clicked, this, &PasteCodeButton::pasteFromClipboard);
}

void PasteCodeButton::setColor(const QColor& color)
{
    m_color = color;
    setIcon(MaterialIcons::icon(QStringLiteral("content_paste"), color, 18));
    // Each arg() fills both places that share a number, so %1 to %3 serve the two rules. The
    // disabled alpha is 97/255 of the normal one, in integers: 255 gives 97, 128 gives 48.
    setStyleSheet(QStringLiteral("QPushButton{color:rgba(%1,%2,%3,%4);background:transparent;border:none;"
                                 "padding:8px 12px;font-size:14px;font-weight:600;}"
                                 "QPushButton:disabled{color:rgba(%1,%2,%3,%5);}")
                      .arg(color.red())
                      .arg(color.green())
                      .arg(color.blue())
                      .arg(color.alpha())
                      .arg(color.alpha() * 97 / 255));
}

void PasteCodeButton::retranslate()
{
    setText(ProviderContainer::current().read(localizationsProvider).pasteCode());
}

void PasteCodeButton::pasteFromClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const std::optional<QString> code = extractOtpCode(clipboard ? clipboard->text() : QString());
    if (!code) {
        ZelkSnackBar::show(this,
                           ProviderContainer::current().read(localizationsProvider).noCodeInClipboard());
        return;
    }
    // Calling an empty std::function would throw, so a button without a callback ignores the code.
    if (m_onPaste)
        m_onPaste(*code);
}
