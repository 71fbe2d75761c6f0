// Time-based one-time codes (RFC 6238: HMAC-SHA1, 30 s steps, 6 digits) over
// base32 secrets, as authenticator apps compute them.
'use strict';
const crypto = require('crypto');

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';

function newSecret() {
  const bytes = crypto.randomBytes(20);
  let bits = '';
  for (const byte of bytes) bits += byte.toString(2).padStart(8, '0');
  let secret = '';
  for (let i = 0; i + 5 <= bits.length; i += 5) secret += ALPHABET[parseInt(bits.slice(i, i + 5), 2)];
  return secret;
}

function decode(secret) {
  let bits = '';
  for (const c of secret.replace(/=+$/, '').toUpperCase()) {
    const value = ALPHABET.indexOf(c);
    if (value < 0) return null;
    bits += value.toString(2).padStart(5, '0');
  }
  const bytes = [];
  for (let i = 0; i + 8 <= bits.length; i += 8) bytes.push(parseInt(bits.slice(i, i + 8), 2));
  return Buffer.from(bytes);
}

function codeAt(secret, step) {
  const key = decode(secret);
  const counter = Buffer.alloc(8);
  counter.writeBigUInt64BE(BigInt(step));
  const hmac = crypto.createHmac('sha1', key).update(counter).digest();
  const offset = hmac[hmac.length - 1] & 0x0f;
  const value = (hmac.readUInt32BE(offset) & 0x7fffffff) % 1000000;
  return String(value).padStart(6, '0');
}

function currentStep(now = Date.now()) {
  return Math.floor(now / 30000);
}

function current(secret) {
  return codeAt(secret, currentStep());
}

// Accepts the code of the current step and of one step either side (clock drift).
function verify(secret, code) {
  if (typeof code !== 'string' || !/^\d{6}$/.test(code.trim())) return false;
  const step = currentStep();
  return [-1, 0, 1].some((d) => codeAt(secret, step + d) === code.trim());
}

function otpauthUrl(secret, account) {
  return `otpauth://totp/Zelk:${encodeURIComponent(account)}?secret=${secret}&issuer=Zelk&digits=6&period=30`;
}

module.exports = { newSecret, current, verify, otpauthUrl };
