#pragma once
// The assistant's application-wide state. None is disposed by itself; each
// lives until it is invalidated, which every session change does, so that the
// next read builds it for the new user.
#include "core/providers/provider_container.h"
#include "features/ask_zelk/models/zelk_conversation.h"
#include "features/ask_zelk/providers/chat_messages_notifier.h"
#include "features/ask_zelk/services/ask_zelk_service.h"
#include "features/ask_zelk/services/ask_zelk_socket_service.h"

#include <memory>

// The channel; it is disconnected for good when the provider goes.
extern const Provider<std::shared_ptr<AskZelkSocketService>> askZelkSocketServiceProvider;
extern const Provider<std::shared_ptr<AskZelkService>> askZelkServiceProvider;
// Fails with "AUTH_REQUIRED" when no access token is stored.
extern const FutureProvider<ZelkConversation> conversationProvider;
// Rebuilt on a new channel whenever the channel's provider is invalidated.
extern const NotifierProvider<ChatMessagesNotifier> chatMessagesProvider;
// True while the assistant is typing; written only by the chat state.
extern const StateProvider<bool> zelkTypingProvider;
// False while the chat screen fetches the newest page, true afterwards.
extern const StateProvider<bool> askZelkMessagesSyncedProvider;

namespace AskZelkSession {
// The end-of-session reset of the assistant state (also registered with SessionResets).
void reset();
} // namespace AskZelkSession
