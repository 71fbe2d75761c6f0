// The second factor of each user: an authenticator secret and single-use
// backup codes. A set-up keeps its secret pending until a code confirms it.
'use strict';
const crypto = require('crypto');
const totp = require('./totp');

const BACKUP_CODES = 8;

function records(store) {
  return store.collection('twoFactor', () => new Map()); // userId -> { secret, pendingSecret, enabled, backupCodes }
}

function recordOf(store, user) {
  const all = records(store);
  if (!all.has(user.id)) all.set(user.id, { secret: null, pendingSecret: null, enabled: false, backupCodes: [] });
  return all.get(user.id);
}

function isEnabled(store, user) {
  return recordOf(store, user).enabled;
}

function status(store, user) {
  const record = recordOf(store, user);
  return { enabled: record.enabled, remainingBackupCodes: record.enabled ? record.backupCodes.length : 0 };
}

function startSetup(store, user) {
  const record = recordOf(store, user);
  record.pendingSecret = totp.newSecret();
  return record.pendingSecret;
}

function newBackupCodes(record) {
  record.backupCodes = Array.from({ length: BACKUP_CODES }, () => {
    const hex = crypto.randomBytes(4).toString('hex').toUpperCase();
    return `${hex.slice(0, 4)}-${hex.slice(4)}`;
  });
  return [...record.backupCodes];
}

// Turns the factor on when `code` matches the pending secret; the backup codes, or null.
function enable(store, user, secret, code) {
  const record = recordOf(store, user);
  if (!record.pendingSecret || record.pendingSecret !== secret || !totp.verify(secret, code)) return null;
  record.secret = secret;
  record.pendingSecret = null;
  record.enabled = true;
  return newBackupCodes(record);
}

// An authenticator code, or a backup code (used up by this call).
function accept(store, user, code) {
  const record = recordOf(store, user);
  if (!record.enabled || typeof code !== 'string') return false;
  if (totp.verify(record.secret, code)) return true;
  const index = record.backupCodes.indexOf(code.trim().toUpperCase());
  if (index < 0) return false;
  record.backupCodes.splice(index, 1);
  return true;
}

function disable(store, user) {
  records(store).delete(user.id);
}

function regenerate(store, user) {
  return newBackupCodes(recordOf(store, user));
}

// The code an authenticator would show now (test mode).
function currentCode(store, user) {
  const record = recordOf(store, user);
  const secret = record.enabled ? record.secret : record.pendingSecret;
  return secret ? totp.current(secret) : null;
}

module.exports = { isEnabled, status, startSetup, enable, accept, disable, regenerate, currentCode, otpauthUrl: totp.otpauthUrl };
