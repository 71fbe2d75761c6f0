/*
 * Wires the assistant's services, conversation, message list and flags into providers, and clears
 * them when the session is reset. The message list watches the socket service, so replacing the
 * channel also replaces the list's notifier. The reset is registered by a static initialiser, so
 * no other code has to call a setup function.
 */
#include "features/ask_zelk/providers/ask_zelk_providers.h"

#include "core/services/auth_storage_service.h"
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "features/ask_zelk/providers/unread_zelk_messages_notifier.h"

const Provider<std::shared_ptr<AskZelkSocketService>> askZelkSocketServiceProvider([](Ref& ref) {
    auto service = std::make_shared<AskZelkSocketService>();
    // The callback holds its own shared pointer, so the service is still alive when disposal
    // disconnects it.
    ref.onDispose([service] { service->disconnect(); });
    return service;
});

const Provider<std::shared_ptr<AskZelkService>> askZelkServiceProvider([](Ref&) {
    return std::make_shared<AskZelkService>();
});

const FutureProvider<ZelkConversation> conversationProvider([](Ref& ref) -> QCoro::Task<ZelkConversation> {
    const std::shared_ptr<AskZelkService> service = ref.watch(askZelkServiceProvider);
    const std::optional<QString> token = co_await AuthStorageService().getAccessToken();
    // A missing or empty token ends here, before any conversation is requested; the exception
    // reaches whoever awaits the provider.
    if (!token || token->isEmpty())
        throw AppException(QStringLiteral("AUTH_REQUIRED"));
    co_return co_await service->getOrCreateConversation();
});

const NotifierProvider<ChatMessagesNotifier> chatMessagesProvider([](Ref& ref) {
    return std::make_shared<ChatMessagesNotifier>(ref.watch(askZelkSocketServiceProvider),
                                                  MessageCacheService());
});

const StateProvider<bool> zelkTypingProvider(false);
const StateProvider<bool> askZelkMessagesSyncedProvider(false);

// Acts on the current container, so one must exist when this runs. A new provider holding session
// data needs its own line here.
void AskZelkSession::reset()
{
    ProviderContainer& container = ProviderContainer::current();
    // The channel first: the message list and the unread counter watch it and
    // are rebuilt on a fresh, unopened channel.
    container.invalidate(askZelkSocketServiceProvider);
    container.invalidate(conversationProvider);
    container.invalidate(chatMessagesProvider);
    container.invalidate(unreadZelkMessagesProvider);
    container.invalidate(zelkTypingProvider);
    container.invalidate(askZelkMessagesSyncedProvider);
}

namespace {
// Only the initialiser's side effect matters; the value is never read, hence the attribute. The
// callback runs later, when the session resets are carried out.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("assistant"), [] { AskZelkSession::reset(); });
    return true;
}();
} // namespace
