/*
 * Asks in two steps how a message should be deleted, and deletes nothing itself. The sheet offers
 * the scope, for the user or for everyone, and each choice opens a confirmation dialog above it.
 * The dialog answers yes or no; on a yes the sheet closes with the chosen scope as its result, and
 * on a no it stays open for another choice. showMessageDeleteDialog hands that result to its
 * caller, so the two booleans mean different things: agreement from the dialog, scope from the
 * sheet.
 */
#include "features/ask_zelk/widgets/message_delete_dialogs.h"

#include "features/ask_zelk/widgets/chat_pressable.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/dialog_panel.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The same red as rgba(239,68,68) in the style sheets below: 0xEF is 239 and 0x44 is 68. Change
// them together.
const QColor kRed{0xFFEF4444};

QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

// The button is created without a parent and is owned by its widget once it has been added to a
// layout there. The object name is what the button can be found by.
QPushButton* flatButton(const QString& name, const QString& text, const QString& style)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    button->setStyleSheet(style);
    return button;
}

// Shared by both cancel buttons. The translucent grey lets the panel show through, so it suits
// light and dark themes without a check.
const QString kGreyButton = QStringLiteral(
    "QPushButton { background: rgba(128,128,128,0.16); border: none; border-radius: 12px; font-size: 15px; "
    "font-weight: 600; padding: 0 16px; }");
} // namespace

MessageDeleteSheet::MessageDeleteSheet(bool french, QWidget* parent) : QWidget(parent), m_french(french)
{
    setObjectName(QStringLiteral("messageDeleteSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(new DeskGlyph(QStringLiteral("delete"), 28, DeskTextTone::danger));
    heading->addWidget(new DeskLabel(pick(french, "Supprimer le message", "Delete message"),
                                     DeskTextStyle(18, 700, DeskTextTone::text)),
                       1);
    column->addLayout(heading);
    column->addSpacing(20);
    // The flag passed to confirm is the scope: false for the user alone, true for everyone. It is
    // also the value the sheet finally returns.
    column->addWidget(option(
        QStringLiteral("deleteForMe"), QStringLiteral("person"),
        pick(french, "Supprimer pour moi", "Delete for me"),
        pick(french, "Ce message ne sera visible que pour vous", "This message will only be visible to you"),
        false, [this] { confirm(false); }));
    column->addSpacing(12);
    column->addWidget(option(QStringLiteral("deleteForEveryone"), QStringLiteral("people"),
                             pick(french, "Supprimer pour tous", "Delete for everyone"),
                             pick(french, "Ce message sera supprimé pour tous les participants",
                                  "This message will be deleted for all participants"),
                             true, [this] { confirm(true); }));
    column->addSpacing(12);
    auto* cancel = flatButton(QStringLiteral("deleteCancel"), pick(french, "Annuler", "Cancel"), kGreyButton);
    // Pops without a value, because false is already taken: it would mean deletion for the user
    // alone.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
    });
    column->addWidget(cancel);
    column->addSpacing(8);
}

// Builds one choice as a card that runs the action on a click. The theme is read once, while
// building, so an open sheet keeps its colours if the theme changes. The destructive card uses the
// same red tint in both themes.
QWidget* MessageDeleteSheet::option(const QString& name, const QString& icon, const QString& title,
                                    const QString& subtitle, bool destructive, std::function<void()> action)
{
    const bool dark = AppTheme::isDark(this);
    auto* card = new ChatPressable;
    card->setObjectName(name);
    card->setCursor(Qt::PointingHandCursor);
    card->setAttribute(Qt::WA_StyledBackground);
    const QString fill = destructive
                             ? QStringLiteral("rgba(239,68,68,0.08)")
                             : (dark ? QStringLiteral("rgba(255,255,255,0.05)") : QStringLiteral("#F7F7F8"));
    const QString border =
        destructive ? QStringLiteral("rgba(239,68,68,0.35)")
                    : (dark ? QStringLiteral("rgba(255,255,255,0.12)") : QStringLiteral("#E5E5EA"));
    // The name goes into the selector as well as the object name, which keeps the border on the
    // card and off the labels inside. It therefore has to be a valid style sheet identifier.
    card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                            .arg(name, fill, border));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new DeskGlyph(icon, 24, destructive ? DeskTextTone::danger : DeskTextTone::text));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new DeskLabel(
        title, DeskTextStyle(15, 600, DeskTextTone::text, destructive ? QColor(0xFFB91C1C) : QColor())));
    auto* sub = new DeskLabel(subtitle, DeskTextStyle(13, 400, DeskTextTone::muted, {}, 0, 1.3));
    sub->setWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 22, DeskTextTone::muted));
    card->onClick = std::move(action);
    return card;
}

// Opens the confirmation and closes the sheet only on a yes. m_confirming ignores further clicks
// while a dialog is open, so two dialogs can't stack up.
void MessageDeleteSheet::confirm(bool forEveryone)
{
    if (m_confirming)
        return;
    m_confirming = true;
    // State comes in as parameters because they live in the coroutine's frame, while the closure
    // itself is gone before the dialog is answered. The body runs at once up to its first wait, so
    // self is still valid when the language is read.
    [[maybe_unused]] auto task = [](QPointer<MessageDeleteSheet> self, bool everyone) -> QCoro::Task<void> {
        const bool french = self->m_french;
        std::function<QWidget*()> builder = [everyone, french] {
            return new MessageDeleteConfirmation(everyone, french);
        };
        const std::optional<bool> confirmed = co_await showAppDialog<bool>(builder, self, false);
        // The sheet may have been closed and destroyed while the dialog was open; the choice is
        // then dropped.
        if (!self)
            co_return;
        // Cleared whatever the answer was, so after a no the cards work again.
        self->m_confirming = false;
        // A dialog closed without an answer yields no value and counts as a no. The sheet returns
        // everyone, not the answer: choosing "for me" and confirming gives confirmed true but a
        // result of false.
        if (confirmed.value_or(false)) {
            if (PageNavigator* navigator = PageNavigator::of(self))
                navigator->pop(everyone);
        }
    }(QPointer<MessageDeleteSheet>(this), forEveryone);
}

// The widget is a frame without margins around the panel, which carries the content. forEveryone
// changes the wording alone; both cases return the same kind of answer.
MessageDeleteConfirmation::MessageDeleteConfirmation(bool forEveryone, bool french, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("messageDeleteConfirmation"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new DialogPanel(16);
    outer->addWidget(panel);
    setFixedWidth(360);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto* badge = new PlainLabel;
    badge->setFixedSize(60, 60);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(MaterialIcons::icon(QStringLiteral("delete_forever"), kRed, 32).pixmap(32, 32));
    // A radius of 30 on the 60 px badge makes the tint a full circle.
    badge->setStyleSheet(QStringLiteral("background: rgba(239,68,68,0.12); border-radius: 30px;"));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto* title = new DeskLabel(pick(french, "Confirmer la suppression", "Confirm deletion"),
                                DeskTextStyle(18, 700, DeskTextTone::text));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(12);
    auto* text = new DeskLabel(
        forEveryone
            ? pick(french,
                   "Êtes-vous sûr de vouloir supprimer ce message pour tous les participants ? Cette action "
                   "est irréversible.",
                   "Are you sure you want to delete this message for all participants? This action is "
                   "irreversible.")
            : pick(french, "Ce message sera supprimé uniquement pour vous.",
                   "This message will be deleted only for you."),
        DeskTextStyle(14, 400, DeskTextTone::muted, {}, 0, 1.5));
    text->setObjectName(QStringLiteral("confirmationText"));
    text->setWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addSpacing(24);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* cancel =
        flatButton(QStringLiteral("confirmCancel"), pick(french, "Annuler", "Cancel"), kGreyButton);
    auto* remove = flatButton(QStringLiteral("confirmDelete"), pick(french, "Supprimer", "Delete"),
                              QStringLiteral("QPushButton { background: #EF4444; color: white; border: none; "
                                             "border-radius: 12px; font-size: 15px; font-weight: 600; }"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(remove, 1);
    column->addLayout(buttons);
    // Both buttons answer through the navigator with a plain boolean, which confirm receives when
    // its wait ends.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(false);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(true);
    });
}

// Gives no value when the user cancels, false for deletion for the user alone and true for
// everyone. Callers must test for a value before reading the boolean, or a cancel would pass for a
// choice.
QCoro::Task<std::optional<bool>> showMessageDeleteDialog(QWidget* context, bool french)
{
    // A named local stays in the coroutine's frame for as long as the sheet is awaited.
    std::function<QWidget*()> builder = [french] { return new MessageDeleteSheet(french); };
    co_return co_await showZelkSheet<bool>(builder, context, {.maxWidth = 460});
}
