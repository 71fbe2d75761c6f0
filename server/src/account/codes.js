// The codes the stand-in "e-mails" (sign-up and password reset), and the
// attempt limits that answer 429 with a wait. In run mode a sent code is
// printed on the console; test mode reads it through a test-only route.
'use strict';
const crypto = require('crypto');

const CODE_LIFETIME_MS = 10 * 60 * 1000;
const MAX_FAILURES = 5;
const LOCK_MS = 60 * 1000;

function state(store) {
  return store.collection('accountCodes', () => ({ codes: new Map(), failures: new Map() }));
}

function key(kind, mail) {
  return `${kind}:${String(mail || '').trim().toLowerCase()}`;
}

function send(store, kind, mail, { print }) {
  const code = String(crypto.randomInt(0, 1000000)).padStart(6, '0');
  state(store).codes.set(key(kind, mail), { code, expiresAt: Date.now() + CODE_LIFETIME_MS });
  if (print) console.log(`[mail to ${mail}] your Zelk ${kind} code: ${code}`);
  return code;
}

function latest(store, kind, mail) {
  const entry = state(store).codes.get(key(kind, mail));
  return entry ? entry.code : null;
}

function matches(store, kind, mail, code) {
  const entry = state(store).codes.get(key(kind, mail));
  return !!entry && entry.expiresAt > Date.now() && typeof code === 'string' && entry.code === code.trim();
}

function consume(store, kind, mail) {
  state(store).codes.delete(key(kind, mail));
}

// Seconds left before `name` may try again, or 0.
function lockedFor(store, name) {
  const entry = state(store).failures.get(name);
  if (!entry || !entry.lockedUntil) return 0;
  const left = entry.lockedUntil - Date.now();
  if (left <= 0) {
    state(store).failures.delete(name);
    return 0;
  }
  return left / 1000;
}

function recordFailure(store, name) {
  const failures = state(store).failures;
  const entry = failures.get(name) || { count: 0, lockedUntil: 0 };
  entry.count += 1;
  if (entry.count >= MAX_FAILURES) entry.lockedUntil = Date.now() + LOCK_MS;
  failures.set(name, entry);
}

function clearFailures(store, name) {
  state(store).failures.delete(name);
}

function tooManyAttempts(res, seconds) {
  return res.status(429).json({ statusCode: 429, message: 'Too many attempts', retryAfter: seconds });
}

module.exports = { send, latest, matches, consume, lockedFor, recordFailure, clearFailures, tooManyAttempts };
