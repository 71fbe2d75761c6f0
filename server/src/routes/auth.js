// Sign-in (with a second factor when it is on), sign-up by e-mailed code,
// registration, profile completion and password recovery. Wrong passwords and
// codes are counted: the fifth failure in a row locks the address for a minute
// (429 with "retryAfter" in seconds).
'use strict';
const crypto = require('crypto');
const { bearer, requireUser } = require('../identity');
const codes = require('../account/codes');
const deviceSessions = require('../account/device_sessions');
const twoFactor = require('../account/two_factor');
const users = require('../account/users');
const { COUNTRIES, STATES, HEAR_ABOUT, GOALS } = require('./reference');

const CHALLENGE_LIFETIME_MS = 5 * 60 * 1000;
const LANGUAGES = ['fr', 'en'];

// The language a request names, when it is one the app speaks.
const languageOf = (body) => (LANGUAGES.includes(body.language) ? body.language : null);

// The language asked for while an address signs up, kept until its account is made.
function signUpLanguages(store) {
  return store.collection('signUpLanguages', () => new Map()); // normalized mail -> language
}
const MIN_PASSWORD = 8;

function challenges(store) {
  return store.collection('loginChallenges', () => new Map()); // challenge token -> { userId, expiresAt }
}

// Checks the reference ids of a registration or completion; null when all are known.
function invalidReference(body) {
  const known = (list, id) => id === undefined || id === null || list.some((e) => e.id === id);
  if (!known(COUNTRIES, body.country)) return 'Unknown country';
  if (body.stateLive !== undefined && body.stateLive !== null) {
    const state = STATES.find((s) => s.id === body.stateLive);
    if (!state || (body.country != null && state.idCountry !== body.country)) return 'Unknown state';
  }
  if (!known(HEAR_ABOUT, body.hearAboutZelk)) return 'Unknown hear-about option';
  if (!known(GOALS, body.goalsMoney)) return 'Unknown goal';
  if (body.dateOfBirth != null && !users.isDate(body.dateOfBirth)) return 'Invalid date of birth';
  return null;
}

const PROFILE_FIELDS = ['country', 'dateOfBirth', 'stateLive', 'hearAboutZelk', 'goalsMoney'];

module.exports = function register(app, ctx) {
  const { store, testMode } = ctx;
  const print = !testMode;

  if (testMode) {
    // The last code "e-mailed" to an address: kind "signup" or "reset".
    app.get('/__test/mailbox', (req, res) => {
      res.json({ code: codes.latest(store, String(req.query.kind || 'signup'), req.query.mail) });
    });
    // Ends the lifetime of every pending two-factor sign-in.
    app.post('/__test/expire-login-challenges', (req, res) => {
      for (const challenge of challenges(store).values()) challenge.expiresAt = 0;
      res.json({ ok: true });
    });
  }

  app.post('/auth/check-email', (req, res) => {
    const { mail } = req.body || {};
    if (!users.normalizedMail(mail).includes('@')) return users.badRequest(res, 'Invalid email');
    const wait = codes.lockedFor(store, `send:${users.normalizedMail(mail)}`);
    if (wait) return codes.tooManyAttempts(res, wait);
    if (users.findByMail(store, mail)) {
      return res.status(409).json({ statusCode: 409, message: 'Email already exists' });
    }
    codes.recordFailure(store, `send:${users.normalizedMail(mail)}`); // counts sends, not failures
    const language = languageOf(req.body);
    if (language) signUpLanguages(store).set(users.normalizedMail(mail), language);
    codes.send(store, 'signup', mail, { print });
    res.json({ exists: false, message: 'OTP sent' });
  });

  app.post('/auth/verify-otp', (req, res) => {
    const { mail, code } = req.body || {};
    const name = `signup:${users.normalizedMail(mail)}`;
    const wait = codes.lockedFor(store, name);
    if (wait) return codes.tooManyAttempts(res, wait);
    if (!codes.matches(store, 'signup', mail, code)) {
      codes.recordFailure(store, name);
      return res.status(400).json({ statusCode: 400, message: 'Invalid or expired OTP' });
    }
    codes.clearFailures(store, name);
    store.collection('verifiedMails', () => new Set()).add(users.normalizedMail(mail));
    res.json({ valid: true, message: 'OTP verified' });
  });

  app.post('/auth/register', (req, res) => {
    const body = req.body || {};
    if (users.findByMail(store, body.mail)) {
      return res.status(409).json({ statusCode: 409, message: 'Email already exists' });
    }
    if (!store.collection('verifiedMails', () => new Set()).has(users.normalizedMail(body.mail))) {
      return users.badRequest(res, 'Email not verified');
    }
    if (typeof body.password !== 'string' || body.password.length < MIN_PASSWORD) {
      return users.badRequest(res, 'Password too short');
    }
    if (body.acceptTerms !== true) return users.badRequest(res, 'Terms must be accepted');
    const problem = invalidReference(body);
    if (problem) return users.badRequest(res, problem);
    const now = new Date().toISOString();
    const user = {
      id: Math.max(...store.data.users.map((u) => u.id)) + 1,
      email: body.mail.trim(), password: body.password,
      firstName: typeof body.firstName === 'string' ? body.firstName : null,
      lastName: typeof body.lastName === 'string' ? body.lastName : null,
      acceptTerms: true, acceptTermsDate: now, createdAt: now, updatedAt: now,
      language: languageOf(body) || signUpLanguages(store).get(users.normalizedMail(body.mail)) || 'fr',
    };
    signUpLanguages(store).delete(users.normalizedMail(body.mail));
    for (const key of PROFILE_FIELDS) if (body[key] !== undefined) user[key] = body[key];
    store.data.users.push(user);
    // The proof of the address serves one account only.
    store.collection('verifiedMails', () => new Set()).delete(users.normalizedMail(body.mail));
    res.status(201).json(users.publicUser(user, deviceSessions.open(store, user.id, req)));
  });

  app.post('/auth/login', (req, res) => {
    const { mail, password } = req.body || {};
    const name = `login:${users.normalizedMail(mail)}`;
    const wait = codes.lockedFor(store, name);
    if (wait) return codes.tooManyAttempts(res, wait);
    const user = users.findByMail(store, mail);
    if (!user || !user.password || user.password !== password) {
      codes.recordFailure(store, name);
      return res.status(401).json({ statusCode: 401, message: 'Invalid email or password' });
    }
    codes.clearFailures(store, name);
    // The user's language is the one the app signs in with.
    const language = languageOf(req.body);
    if (language) user.language = language;
    if (twoFactor.isEnabled(store, user)) {
      const challengeToken = crypto.randomBytes(24).toString('base64url');
      challenges(store).set(challengeToken, { userId: user.id, expiresAt: Date.now() + CHALLENGE_LIFETIME_MS });
      // Run mode stands in for the authenticator app too.
      if (print) console.log(`[authenticator of ${user.email}] current code: ${twoFactor.currentCode(store, user)}`);
      return res.json({ requiresTotp: true, challengeToken });
    }
    res.json(users.publicUser(user, deviceSessions.open(store, user.id, req)));
  });

  app.post('/auth/verify-login-totp', (req, res) => {
    const { challengeToken, code } = req.body || {};
    const challenge = challenges(store).get(challengeToken);
    if (!challenge || challenge.expiresAt <= Date.now()) {
      challenges(store).delete(challengeToken);
      return res.status(401).json({ statusCode: 401, message: 'Login request expired, please sign in again' });
    }
    const name = `totp:${challenge.userId}`;
    const wait = codes.lockedFor(store, name);
    if (wait) return codes.tooManyAttempts(res, wait);
    const user = store.data.users.find((u) => u.id === challenge.userId);
    if (!user || !twoFactor.accept(store, user, code)) {
      codes.recordFailure(store, name);
      return res.status(401).json({ statusCode: 401, message: 'Invalid code' });
    }
    codes.clearFailures(store, name);
    challenges(store).delete(challengeToken);
    res.json(users.publicUser(user, deviceSessions.open(store, user.id, req)));
  });

  app.put('/auth/complete-profile', requireUser, (req, res) => {
    const body = req.body || {};
    const problem = invalidReference(body);
    if (problem) return users.badRequest(res, problem);
    for (const key of PROFILE_FIELDS) if (body[key] !== undefined) req.user[key] = body[key];
    users.touch(req.user);
    res.json(users.publicUser(req.user, bearer(req)));
  });

  app.post('/auth/forgot-password', (req, res) => {
    const { mail } = req.body || {};
    const user = users.findByMail(store, mail);
    if (!user) return res.status(404).json({ statusCode: 404, message: 'User not found' });
    const name = `send-reset:${user.id}`;
    const wait = codes.lockedFor(store, name);
    if (wait) return codes.tooManyAttempts(res, wait);
    codes.recordFailure(store, name); // counts sends
    codes.send(store, 'reset', mail, { print });
    res.json({ message: 'Reset code sent' });
  });

  // A wrong reset code counts against the address; the fifth locks it.
  const checkResetCode = (req, res) => {
    const { mail, code } = req.body || {};
    if (typeof mail !== 'string' || typeof code !== 'string') {
      users.badRequest(res, 'mail and code are required');
      return false;
    }
    const name = `reset:${users.normalizedMail(mail)}`;
    const wait = codes.lockedFor(store, name);
    if (wait) {
      codes.tooManyAttempts(res, wait);
      return false;
    }
    if (!codes.matches(store, 'reset', mail, code)) {
      codes.recordFailure(store, name);
      res.status(401).json({ statusCode: 401, message: 'Invalid or expired OTP' });
      return false;
    }
    codes.clearFailures(store, name);
    return true;
  };

  app.post('/auth/verify-reset-otp', (req, res) => {
    if (checkResetCode(req, res)) res.json({ valid: true });
  });

  app.post('/auth/reset-password', (req, res) => {
    const { mail, newPassword } = req.body || {};
    if (typeof newPassword !== 'string' || newPassword.length < MIN_PASSWORD) {
      return users.badRequest(res, 'Password too short');
    }
    if (!checkResetCode(req, res)) return;
    const user = users.findByMail(store, mail);
    user.password = newPassword;
    users.touch(user);
    codes.consume(store, 'reset', mail);
    // A reset password signs every device out.
    for (const token of deviceSessions.tokensOf(store, user.id)) deviceSessions.close(store, token);
    res.json({ message: 'Password reset' });
  });
};
