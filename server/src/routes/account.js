// The account of the signed-in user: profile, location, language, avatar,
// platform marker, deletion and data reset, the second factor, device
// sessions, password change and sign-out. The user comes from the token; a
// path naming another user gets 403.
'use strict';
const { bearer, requireUser, sameUser } = require('../identity');
const codes = require('../account/codes');
const deviceSessions = require('../account/device_sessions');
const multipart = require('../account/multipart');
const twoFactor = require('../account/two_factor');
const users = require('../account/users');
const QRCode = require('qrcode');
const { COUNTRIES, STATES } = require('./reference');

const MAX_AVATAR_BYTES = 3 * 1024 * 1024;
const MIN_PASSWORD = 8;
function isImage(data) {
  const jpeg = data.length > 3 && data[0] === 0xff && data[1] === 0xd8 && data[2] === 0xff;
  const png = data.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  const webp = data.subarray(0, 4).toString('latin1') === 'RIFF' && data.subarray(8, 12).toString('latin1') === 'WEBP';
  return jpeg || png || webp;
}

// Rows of the other route families that belong to `userId` (every collection
// keeps per-user rows with a "userId" field).
function purgeUserData(store, userId) {
  for (const collection of Object.values(store.data.collections)) {
    if (!collection || typeof collection !== 'object' || collection instanceof Map || collection instanceof Set) continue;
    for (const [key, value] of Object.entries(collection)) {
      if (Array.isArray(value)) collection[key] = value.filter((row) => !(row && row.userId === userId));
    }
  }
}

module.exports = function register(app, ctx) {
  const { store, testMode } = ctx;
  const user = [requireUser];
  const ownUser = [requireUser, sameUser('id')];
  const avatars = () => store.collection('avatars', () => new Map()); // userId -> { data, version }

  if (testMode) {
    // The code an authenticator app would show now for the user's secret.
    app.get('/__test/totp', (req, res) => {
      const found = store.data.users.find((u) => u.id === Number(req.query.userId));
      res.json({ code: found ? twoFactor.currentCode(store, found) : null });
    });
  }

  // Every authenticated account call counts as the device being seen.
  app.use('/auth', (req, res, next) => {
    deviceSessions.touch(store, bearer(req));
    next();
  });

  app.get('/auth/user/:id', ...ownUser, (req, res) => res.json(users.publicUser(req.user)));

  app.put('/auth/update-profile/:id', ...ownUser, (req, res) => {
    const { firstName, lastName, dateOfBirth } = req.body || {};
    if (typeof firstName !== 'string' || (lastName != null && typeof lastName !== 'string')
        || (dateOfBirth != null && !users.isDate(dateOfBirth))) {
      return users.badRequest(res, 'Invalid profile data');
    }
    Object.assign(req.user, { firstName, lastName: lastName ?? null, dateOfBirth: dateOfBirth ?? null });
    users.touch(req.user);
    res.json(users.publicUser(req.user));
  });

  app.put('/auth/update-location/:id', ...ownUser, (req, res) => {
    const { country, stateLive } = req.body || {};
    const countryId = country ?? req.user.country;
    if (country !== undefined && !COUNTRIES.some((c) => c.id === country)) {
      return users.badRequest(res, 'Invalid country or state');
    }
    if (stateLive !== undefined && !STATES.some((s) => s.id === stateLive && s.idCountry === countryId)) {
      return users.badRequest(res, 'Invalid country or state');
    }
    if (country !== undefined) {
      // Another country drops a region that is not in it.
      if (country !== req.user.country && stateLive === undefined) req.user.stateLive = null;
      req.user.country = country;
    }
    if (stateLive !== undefined) req.user.stateLive = stateLive;
    users.touch(req.user);
    res.json(users.publicUser(req.user));
  });

  app.put('/auth/update-language/:id', ...ownUser, (req, res) => {
    const { language } = req.body || {};
    if (!['fr', 'en'].includes(language)) return users.badRequest(res, 'Invalid language');
    req.user.language = language;
    users.touch(req.user);
    res.json(users.publicUser(req.user));
  });

  app.post('/auth/upload-avatar/:id', multipart.rawBody('10mb'), ...ownUser,
    (req, res) => {
      const part = multipart.parse(req.body, req.get('Content-Type')).find((p) => p.name === 'avatar');
      if (!part || part.data.length === 0 || part.data.length > MAX_AVATAR_BYTES || !isImage(part.data)) {
        return users.badRequest(res, 'Invalid file format or size');
      }
      const previous = avatars().get(req.user.id);
      const version = previous ? previous.version + 1 : 1;
      avatars().set(req.user.id, { data: Buffer.from(part.data), version });
      req.user.photoUrl = `/uploads/avatars/${req.user.id}-${version}.jpg`;
      users.touch(req.user);
      res.status(201).json(users.publicUser(req.user));
    });

  app.get('/uploads/avatars/:name', (req, res) => {
    const match = /^(\d+)-(\d+)\.jpg$/.exec(req.params.name);
    const avatar = match && avatars().get(Number(match[1]));
    if (!avatar || avatar.version !== Number(match[2])) return res.status(404).json({ statusCode: 404, message: 'Not Found' });
    res.type('application/octet-stream').send(avatar.data);
  });

  app.put('/auth/update-platform', ...user, (req, res) => {
    const { platform } = req.body || {};
    if (typeof platform !== 'string' || !platform) return users.badRequest(res, 'Invalid platform');
    req.user.platform = platform;
    res.json({ ok: true });
  });

  app.delete('/auth/delete-my-account', ...user, (req, res) => {
    const id = req.user.id;
    purgeUserData(store, id);
    for (const token of deviceSessions.tokensOf(store, id)) deviceSessions.close(store, token);
    twoFactor.disable(store, req.user);
    avatars().delete(id);
    store.data.users = store.data.users.filter((u) => u.id !== id);
    res.json({ message: 'Account deleted' });
  });

  app.delete('/auth/reset-my-data', ...user, (req, res) => {
    purgeUserData(store, req.user.id);
    res.json({ message: 'Data reset' });
  });

  app.get('/auth/2fa/status', ...user, (req, res) => res.json(twoFactor.status(store, req.user)));

  // The QR code of the authenticator URI, as a PNG data URL that a phone can scan.
  app.post('/auth/2fa/setup', ...user, async (req, res, next) => {
    if (twoFactor.isEnabled(store, req.user)) return users.badRequest(res, '2FA is already enabled');
    const secret = twoFactor.startSetup(store, req.user);
    const otpauthUrl = twoFactor.otpauthUrl(secret, req.user.email);
    try {
      const qrCodeDataUrl = await QRCode.toDataURL(otpauthUrl, { errorCorrectionLevel: 'M', margin: 1, width: 400 });
      res.json({ secret, otpauthUrl, qrCodeDataUrl });
    } catch (error) {
      next(error);
    }
  });

  app.post('/auth/2fa/enable', ...user, (req, res) => {
    const { secret, code } = req.body || {};
    if (twoFactor.isEnabled(store, req.user)) return users.badRequest(res, '2FA is already enabled');
    const backupCodes = twoFactor.enable(store, req.user, secret, code);
    if (!backupCodes) return res.status(401).json({ statusCode: 401, message: 'Invalid code' });
    res.json({ enabled: true, backupCodes });
  });

  // The two changes of an enabled factor ask for a current code first.
  const confirmedByCode = (req, res) => {
    if (!twoFactor.isEnabled(store, req.user)) {
      users.badRequest(res, '2FA is not enabled');
      return false;
    }
    const name = `totp:${req.user.id}`;
    const wait = codes.lockedFor(store, name);
    if (wait) {
      codes.tooManyAttempts(res, wait);
      return false;
    }
    if (!twoFactor.accept(store, req.user, (req.body || {}).code)) {
      codes.recordFailure(store, name);
      res.status(401).json({ statusCode: 401, message: 'Invalid code' });
      return false;
    }
    codes.clearFailures(store, name);
    return true;
  };

  app.post('/auth/2fa/disable', ...user, (req, res) => {
    if (!confirmedByCode(req, res)) return;
    twoFactor.disable(store, req.user);
    res.json({ enabled: false });
  });

  app.post('/auth/2fa/backup-codes/regenerate', ...user, (req, res) => {
    if (!confirmedByCode(req, res)) return;
    res.json({ backupCodes: twoFactor.regenerate(store, req.user) });
  });

  app.get('/auth/sessions', ...user, (req, res) => {
    const token = bearer(req);
    res.json({ legacy: !deviceSessions.sessionOf(store, token), sessions: deviceSessions.list(store, req.user.id, token) });
  });

  // A token from before device sessions is swapped for a device session.
  app.post('/auth/sessions/adopt', ...user, (req, res) => {
    const token = bearer(req);
    if (deviceSessions.sessionOf(store, token)) return res.json({});
    const accessToken = deviceSessions.open(store, req.user.id, req);
    deviceSessions.close(store, token);
    res.status(201).json({ accessToken });
  });

  app.post('/auth/sessions/revoke-others', ...user, (req, res) => {
    const current = bearer(req);
    const others = deviceSessions.tokensOf(store, req.user.id).filter((t) => t !== current);
    for (const token of others) deviceSessions.close(store, token);
    res.json({ revoked: others.length });
  });

  app.delete('/auth/sessions/:sessionId', ...user, (req, res) => {
    const token = deviceSessions.tokensOf(store, req.user.id)
      .find((t) => (deviceSessions.sessionOf(store, t) || {}).id === req.params.sessionId);
    if (!token) return res.status(404).json({ statusCode: 404, message: 'Session not found' });
    deviceSessions.close(store, token);
    res.json({ ok: true });
  });

  app.post('/auth/change-password', ...user, (req, res) => {
    const { currentPassword, newPassword } = req.body || {};
    const name = `password:${req.user.id}`;
    const wait = codes.lockedFor(store, name);
    if (wait) return codes.tooManyAttempts(res, wait);
    if (!req.user.password) return users.badRequest(res, 'NO_PASSWORD');
    if (typeof newPassword !== 'string' || newPassword.length < MIN_PASSWORD) {
      return users.badRequest(res, 'PASSWORD_TOO_SHORT');
    }
    if (currentPassword !== req.user.password) {
      codes.recordFailure(store, name);
      return users.badRequest(res, 'INVALID_CURRENT_PASSWORD');
    }
    codes.clearFailures(store, name);
    if (newPassword === currentPassword) return users.badRequest(res, 'SAME_PASSWORD');
    req.user.password = newPassword;
    users.touch(req.user);
    const current = bearer(req);
    for (const token of deviceSessions.tokensOf(store, req.user.id)) {
      if (token !== current) deviceSessions.close(store, token);
    }
    res.json({ message: 'Password changed' });
  });

  app.post('/auth/logout', ...user, (req, res) => {
    deviceSessions.close(store, bearer(req));
    res.json({ ok: true });
  });
};
