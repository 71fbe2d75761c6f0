/*
 * Edits a wallet's name and type in a sheet and sends both in one request. m_typeId holds the
 * pending choice: pickType changes it through selectType, refresh shows it and save sends it. Both
 * coroutines may outlive the widget, so they take local copies and a QPointer before they suspend,
 * and test the pointer before touching members again. m_saving keeps a second save from starting
 * and drives the busy state of the button.
 */
#include "features/wallets/widgets/edit_wallet_sheet.h"

#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/message_host.h"
#include "core/services/session_generation.h"
#include "core/utils/app_error_mapper.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/widgets/wallet_option_list_sheet.h"
#include "features/wallets/widgets/wallet_type_image.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_window_header.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

// The wallet parameter is moved into m_wallet, so m_typeId is read from the member. m_wallet must
// therefore stay declared before m_typeId in the class, since members are initialised in
// declaration order.
EditWalletSheet::EditWalletSheet(Wallet wallet, QList<WalletCategory> types, bool french,
                                 std::shared_ptr<WalletService> service, QWidget* parent)
    : QWidget(parent), m_wallet(std::move(wallet)), m_types(std::move(types)), m_french(french),
      m_languageCode(french ? QStringLiteral("fr") : QStringLiteral("en")), m_service(std::move(service)),
      m_typeId(m_wallet.type), m_name(new QLineEdit),
      m_typeField(new DeskButton(
          {.icon = QStringLiteral("category"), .onPressed = [this] { startDetached(pickType()); }})),
      m_cancel(new DeskButton({.label = zelkText(french, QStringLiteral("cancel"))})),
      m_save(new DeskButton({.primary = true}))
{
    setObjectName(QStringLiteral("editWalletSheet"));
    const auto text = [french](const char* key) { return zelkText(french, QString::fromLatin1(key)); };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(text("edit_wallet")));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(8);
    body->addWidget(new DeskLabel(text("wallet_name"), DeskTextStyle(13, 600)));
    m_name->setObjectName(QStringLiteral("editWalletName"));
    m_name->setText(m_wallet.name);
    m_name->addAction(MaterialIcons::icon(QStringLiteral("account_balance_wallet"), QColor(0xFF8A8A8A), 18),
                      QLineEdit::LeadingPosition);
    body->addWidget(m_name);
    body->addSpacing(6);
    body->addWidget(new DeskLabel(text("wallet_type"), DeskTextStyle(12, 500, DeskTextTone::muted)));
    m_typeField->setObjectName(QStringLiteral("editWalletType"));
    body->addWidget(m_typeField);
    body->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel->setObjectName(QStringLiteral("editWalletCancel"));
    // Cancelling passes no result, whereas a successful save pops with true.
    m_cancel->setOnPressed([this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    });
    m_save->setObjectName(QStringLiteral("editWalletSave"));
    DeskKeyboard::markMainAction(m_save);
    // The pair spans the sheet's width, as in the app's other form sheets.
    for (DeskButton* button : {m_cancel, m_save}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    body->addLayout(buttons);
    column->addLayout(body);
    // Fills in the type label and the save button's text and handler, which construction left out.
    refresh();
}

// Must run after each change of m_typeId or m_saving, since the two buttons do not follow these
// fields by themselves. When no type has the pending id, the type label is empty.
void EditWalletSheet::refresh()
{
    QString typeName;
    for (const WalletCategory& type : std::as_const(m_types)) {
        if (type.id == m_typeId)
            typeName = type.value.value(m_languageCode);
    }
    m_typeField->setLabel(typeName);
    // While a save runs the button gets an empty handler, so a press cannot start another.
    setDeskButtonBusy(
        m_save, m_saving, zelkText(m_french, QStringLiteral("save")),
        m_saving ? std::function<void()>() : [this] { startDetached(save()); });
}

void EditWalletSheet::selectType(qint64 id)
{
    // Only the pending id changes; m_wallet keeps its own type, and nothing is sent until save.
    m_typeId = id;
    refresh();
}

void EditWalletSheet::message(const QString& text, bool error)
{
    FloatingMessageBar::show(this, FloatingMessage{.text = text, .isError = error});
}

QCoro::Task<void> EditWalletSheet::pickType()
{
    QList<WalletOption> options;
    for (const WalletCategory& type : std::as_const(m_types)) {
        const bool selected = type.id == m_typeId;
        // The lambda keeps its own copies of the type and the flag, because it can be called after
        // the loop variables are gone.
        options.append({.title = type.displayName(m_languageCode),
                        .leading =
                            [type, selected] {
                                return new WalletTypeImage(
                                    type, selected ? DeskPalette::accent() : QColor(0xFF8A8A8A), 22);
                            },
                        .selected = selected});
    }
    QPointer<EditWalletSheet> self = this;
    // The picker answers with a position in the list it was opened with, so the answer is looked
    // up in this copy and not in m_types.
    const QList<WalletCategory> types = m_types;
    std::function<QWidget*()> builder = [title = zelkText(m_french, QStringLiteral("wallet_type")), options] {
        return new WalletOptionListSheet(title, options);
    };
    const std::optional<int> picked =
        co_await showZelkSheet<int>(std::move(builder), this, {.maxWidth = 460});
    // The pointer comes first because this sheet may have been destroyed while the picker was
    // open. A picker closed without a choice gives no value and leaves the type as it was.
    if (!self || !picked || *picked < 0 || *picked >= types.size())
        co_return;
    selectType(types[*picked].id);
}

QCoro::Task<void> EditWalletSheet::save()
{
    // Nothing suspends between this test and setting m_saving, so two calls on the interface
    // thread cannot both get through.
    if (m_saving)
        co_return;
    const QString name = m_name->text().trimmed();
    // A name of blanks alone is refused before the busy state begins, so the sheet stays ready for
    // input.
    if (name.isEmpty()) {
        message(QStringLiteral("Wallet name is required"), true);
        co_return;
    }
    m_saving = true;
    refresh();
    // From here on the coroutine works with these copies, since the sheet may close during a wait.
    // The shared pointer keeps the service alive until the call has ended.
    QPointer<EditWalletSheet> self = this;
    const std::shared_ptr<WalletService> service = m_service;
    const qint64 walletId = m_wallet.id;
    const qint64 type = m_typeId;
    const QString languageCode = m_languageCode;
    const bool french = m_french;
    // The outcome leaves the try block in these three variables, so success, failure and a missing
    // user all meet the same test of self before the widget is used.
    std::optional<Wallet> saved;
    std::exception_ptr failure;
    bool noUser = false;
    try {
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        if (!userId) {
            noUser = true;
        } else {
            // Noted before the request is sent, so that an answer arriving after the session has
            // changed is kept out of the shared list.
            const quint64 generation = SessionGeneration::current();
            const auto wallets = ProviderContainer::current().notifier(walletsProvider);
            QCoro::Task<Wallet> call = service->updateWallet(walletId, name, type, *userId);
            saved = co_await std::move(call);
            // The shared list takes the server's copy even when the sheet has closed meanwhile.
            if (SessionGeneration::isCurrent(generation))
                wallets->updateWallet(*saved);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The busy state ends before the outcome is examined, so after a failure the button works
    // again and the typed name is still there for another try.
    m_saving = false;
    refresh();
    if (saved) {
        // The message is attached to this widget, so it is shown before the pop takes the sheet
        // away.
        message(QStringLiteral("Wallet updated successfully"), false);
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(true));
        co_return;
    }
    if (noUser) {
        message(french ? QStringLiteral("Utilisateur non connecté") : QStringLiteral("User not logged in"),
                true);
        co_return;
    }
    // Reached only with no saved wallet and a known user, which means that an exception was caught
    // and failure is set. The sheet stays open.
    message(AppErrorMapper::toUserMessage(failure, languageCode), true);
}
