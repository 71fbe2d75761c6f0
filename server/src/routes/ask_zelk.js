// The assistant: one conversation per user, its messages, unread count,
// deletions, feedback and reactions, over REST and the "/ask-zelk" channel.
// The user comes from the token; another user's conversation or message
// answers 404, a foreign user id 403, and a socket event naming another user
// is ignored. The stand-in's assistant answers a question with a short text
// built from the user's figures, and a recap request with a recap message of
// the user's transactions over the period.
'use strict';
const { requireUser } = require('../identity');
const { emitToUser } = require('../sockets');
const { recapData, replyTo } = require('../assistant_figures');

const NSP = '/ask-zelk';
const ZELK = 'zelk';
const ANSWER_DELAY_MS = 50;

// The language the user signed in with or last chose.
function languageOf(store, user) {
  return store.data.users.find((u) => u.id === user.id)?.language === 'en' ? 'en' : 'fr';
}

function data(store) {
  return store.collection('askZelk', () => ({
    nextConversationId: 1,
    nextMessageId: 1,
    nextReactionId: 1,
    conversations: [], // {id, userId, title, createdAt, updatedAt}
    messages: [],      // server-side messages, with hiddenFor
    unread: {},        // userId -> count
    recapAck: 'normal', // test mode: 'normal', 'none' (never answered) or 'bare' (a bare true)
  }));
}

function conversationOf(store, user, create) {
  const d = data(store);
  let conversation = d.conversations.find((c) => c.userId === user.id);
  if (!conversation && create) {
    const now = new Date().toISOString();
    conversation = { id: d.nextConversationId++, userId: user.id, title: null, createdAt: now, updatedAt: now };
    d.conversations.push(conversation);
  }
  return conversation;
}

function publicMessage(message) {
  const { hiddenFor, ...rest } = message; // eslint-disable-line no-unused-vars
  return { ...rest, reactions: message.reactions.map((r) => ({ ...r })) };
}

function ownMessage(store, user, id) {
  const conversation = conversationOf(store, user, false);
  if (!conversation) return null;
  return data(store).messages.find((m) => m.id === Number(id) && m.conversationId === conversation.id) || null;
}

function addMessage(store, conversation, senderId, content, type = 'text', extra = {}) {
  const message = {
    id: data(store).nextMessageId++, conversationId: conversation.id, senderId, content, type,
    data: null, deletedForUser: false, deletedForAll: false, createdAt: new Date().toISOString(),
    updatedAt: null, reactions: [], hiddenFor: false, ...extra,
  };
  data(store).messages.push(message);
  conversation.updatedAt = message.createdAt;
  return message;
}

module.exports = function register(app, ctx) {
  const { store, io } = ctx;
  const announce = (userId, event, payload) => emitToUser(io, NSP, userId, event, payload);

  const setUnread = (userId, count) => {
    data(store).unread[userId] = count;
    announce(userId, 'unread_count_updated', { count });
  };

  const answer = (user, conversation, content, type, extra) => {
    announce(user.id, 'zelk_typing', true);
    setTimeout(() => {
      if (!data(store).conversations.includes(conversation)) return; // reset meanwhile
      const reply = addMessage(store, conversation, ZELK, content, type, extra);
      announce(user.id, 'message_received', publicMessage(reply));
      setUnread(user.id, (data(store).unread[user.id] || 0) + 1);
    }, ANSWER_DELAY_MS);
  };

  app.get('/ask-zelk/conversation', requireUser, (req, res) => {
    const conversation = conversationOf(store, req.user, true);
    res.json({ ...conversation, messages: [] });
  });

  app.get('/ask-zelk/conversation/:id/messages', requireUser, (req, res) => {
    const conversation = conversationOf(store, req.user, false);
    if (!conversation || conversation.id !== Number(req.params.id)) {
      return res.status(404).json({ statusCode: 404, message: 'Conversation not found' });
    }
    const limit = Math.max(1, Math.min(100, Number(req.query.limit) || 30));
    const beforeId = req.query.beforeId === undefined ? null : Number(req.query.beforeId);
    const visible = data(store).messages.filter((m) => m.conversationId === conversation.id && !m.hiddenFor
      && (beforeId === null || m.id < beforeId));
    res.json(visible.slice(-limit).map(publicMessage));
  });

  app.post('/ask-zelk/mark-as-read', requireUser, (req, res) => {
    data(store).unread[req.user.id] = 0;
    res.status(201).json({ success: true });
  });

  app.get('/ask-zelk/unread-count', requireUser, (req, res) => {
    res.json({ count: data(store).unread[req.user.id] || 0 });
  });

  app.delete('/ask-zelk/message/:id', requireUser, (req, res) => {
    const { deleteType } = req.body || {};
    if (deleteType !== 'for_me' && deleteType !== 'for_all') {
      return res.status(400).json({ statusCode: 400, message: ['deleteType must be for_me or for_all'] });
    }
    const message = ownMessage(store, req.user, req.params.id);
    if (!message) return res.status(404).json({ statusCode: 404, message: 'Message not found' });
    if (deleteType === 'for_all') message.deletedForAll = true;
    message.hiddenFor = true;
    res.json({ success: true });
  });

  app.post('/ask-zelk/message/:id/feedback', requireUser, (req, res) => {
    const { feedbackType } = req.body || {};
    if (feedbackType !== 'positive' && feedbackType !== 'negative') {
      return res.status(400).json({ statusCode: 400, message: ['feedbackType must be positive or negative'] });
    }
    const message = ownMessage(store, req.user, req.params.id);
    if (!message || message.senderId !== ZELK) {
      return res.status(404).json({ statusCode: 404, message: 'Message not found' });
    }
    message.feedback = feedbackType;
    res.status(201).json({ success: true });
  });

  // Live events. Each names its user, who must be the token's.
  io.of(NSP).on('connection', (socket) => {
    const userOf = (payload) => {
      const user = socket.data.user;
      return payload && typeof payload === 'object' && Number(payload.userId) === user.id ? user : null;
    };

    socket.on('send_message', (payload) => {
      const user = userOf(payload);
      const message = user && payload.message;
      if (!message || typeof message.content !== 'string' || !message.content.trim()) return;
      const conversation = conversationOf(store, user, true);
      if (message.conversationId !== undefined && Number(message.conversationId) !== conversation.id) return;
      const stored = addMessage(store, conversation, String(user.id), message.content, 'text');
      announce(user.id, 'message_received', publicMessage(stored));
      answer(user, conversation, replyTo(store, user, message.content, languageOf(store, user)), 'text');
    });

    socket.on('typing', () => {});

    socket.on('add_reaction', (payload) => {
      const user = userOf(payload);
      const emoji = user && payload.reaction && payload.reaction.emoji;
      if (typeof emoji !== 'string' || !emoji) return;
      const message = ownMessage(store, user, payload.messageId);
      if (!message) return;
      const reactorId = String(user.id);
      const existing = message.reactions.find((r) => r.reactorId === reactorId && r.emoji === emoji);
      if (existing) {
        message.reactions = message.reactions.filter((r) => r !== existing);
        announce(user.id, 'reaction_removed', { messageId: message.id, emoji, reactorId });
        return;
      }
      const reaction = { id: data(store).nextReactionId++, messageId: message.id, reactorId, emoji,
                         createdAt: new Date().toISOString() };
      message.reactions.push(reaction);
      announce(user.id, 'reaction_updated', { messageId: message.id, reaction });
    });

    socket.on('request_recap', (payload, ack) => {
      let reply = typeof ack === 'function' ? ack : () => {};
      const mode = data(store).recapAck;
      if (mode === 'none') reply = () => {};
      if (mode === 'bare') { const send = reply; reply = () => send(true); }
      const user = userOf(payload);
      const recap = user && payload.recap;
      const figures = recap && typeof recap === 'object' ? recapData(store, user, recap) : null;
      if (!figures) {
        return reply({ success: false, message: user ? 'Invalid recap request' : 'Forbidden' });
      }
      reply({ success: true });
      const conversation = conversationOf(store, user, true);
      const lang = ['fr', 'en'].includes(recap.lang) ? recap.lang : languageOf(store, user);
      answer(user, conversation, lang === 'en' ? 'Here is your recap.' : 'Voici ton récapitulatif.', 'recap',
        { data: figures });
    });
  });

  if (ctx.testMode) {
    // Sets a user's unread count and announces it.
    app.post('/__test/ask-zelk/unread', (req, res) => {
      const { userId, count } = req.body || {};
      setUnread(Number(userId), Number(count));
      res.json({ ok: true });
    });
    // How the next recap requests are acknowledged.
    app.post('/__test/ask-zelk/recap-ack', (req, res) => {
      data(store).recapAck = String((req.body || {}).mode || 'normal');
      res.json({ ok: true });
    });
  }
};
