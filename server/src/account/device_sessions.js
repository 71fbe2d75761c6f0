// Device sessions: every token handed out at sign-in names the device it was
// given to. Tokens without such a record (handed out before device sessions,
// or by the test token route) are "legacy" and can be adopted.
'use strict';
const crypto = require('crypto');

function sessions(store) {
  return store.collection('deviceSessions', () => new Map()); // token -> session
}

function describe(req) {
  const header = (name) => {
    const value = req.get(name);
    return typeof value === 'string' && value.trim() ? value.trim().slice(0, 120) : null;
  };
  return { deviceName: header('X-Device-Name'), os: header('X-Device-Os'), appVersion: header('X-App-Version') };
}

// A new token for `userId`, recorded as a session of the requesting device.
function open(store, userId, req) {
  const token = store.issueToken(userId);
  const now = new Date().toISOString();
  sessions(store).set(token, { id: crypto.randomUUID(), userId, ...describe(req), createdAt: now, lastSeenAt: now });
  return token;
}

function sessionOf(store, token) {
  return sessions(store).get(token) || null;
}

function touch(store, token) {
  const session = sessionOf(store, token);
  if (session) session.lastSeenAt = new Date().toISOString();
}

// Ends the session of `token` (device or legacy).
function close(store, token) {
  sessions(store).delete(token);
  store.data.sessions.delete(token);
}

// Every token of the user, legacy ones included.
function tokensOf(store, userId) {
  return [...store.data.sessions.entries()].filter(([, id]) => id === userId).map(([token]) => token);
}

function list(store, userId, currentToken) {
  return tokensOf(store, userId)
    .map((token) => ({ token, session: sessionOf(store, token) }))
    .filter(({ session }) => session)
    .sort((a, b) => b.session.lastSeenAt.localeCompare(a.session.lastSeenAt))
    .map(({ token, session }) => ({
      id: session.id, deviceName: session.deviceName, os: session.os, appVersion: session.appVersion,
      createdAt: session.createdAt, lastSeenAt: session.lastSeenAt, current: token === currentToken,
    }));
}

module.exports = { open, sessionOf, touch, close, tokensOf, list };
