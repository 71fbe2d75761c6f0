// In-memory data of the stand-in server: a demo user, a second user for
// identity checks, a demo user who signs in with a second factor, and the
// sessions handed out. Route modules keep their own
// collections here so that /__test/reset restores everything.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

// The demo accounts carry a profile photo, so that signing in with them asks for none.
const DEMO_AVATAR = fs.readFileSync(path.join(__dirname, 'demo_avatar.jpg'));
const demoPhoto = (id) => `/uploads/avatars/${id}-1.jpg`;

const DEMO_EMAIL = process.env.ZELK_DEMO_EMAIL || 'demo@zelk.test';
const DEMO_PASSWORD = process.env.ZELK_DEMO_PASSWORD || 'zelk-demo-2026';
const TWO_FACTOR_EMAIL = process.env.ZELK_DEMO_2FA_EMAIL || 'demo.2fa@zelk.test';
const TWO_FACTOR_PASSWORD = process.env.ZELK_DEMO_2FA_PASSWORD || 'zelk-demo-2fa-2026';
// The authenticator key of the two-factor demo user (base32), to type into an authenticator app.
const TWO_FACTOR_SECRET = process.env.ZELK_DEMO_2FA_SECRET || 'JBSWY3DPEHPK3PXPZELKDEMO2FA23456';
const TWO_FACTOR_USER_ID = 3;

function freshData() {
  const now = new Date().toISOString();
  return {
    users: [
      // Profile complete (country and money goal), so that signing in opens home.
      { id: 1, email: DEMO_EMAIL, password: DEMO_PASSWORD, firstName: 'Demo', lastName: 'Zelk',
        country: 1, goalsMoney: 1, language: 'fr', photoUrl: demoPhoto(1), createdAt: now, updatedAt: now },
      { id: 2, email: 'other@zelk.test', password: 'other-user-2026', firstName: 'Other', lastName: 'User',
        language: 'en', createdAt: now, updatedAt: now },
      { id: TWO_FACTOR_USER_ID, email: TWO_FACTOR_EMAIL, password: TWO_FACTOR_PASSWORD, firstName: 'Deux',
        lastName: 'Facteurs', country: 1, goalsMoney: 2, language: 'fr', photoUrl: demoPhoto(TWO_FACTOR_USER_ID),
        createdAt: now, updatedAt: now },
    ],
    sessions: new Map(), // token -> userId
    collections: {       // per route module
      twoFactor: new Map([[TWO_FACTOR_USER_ID,
        { secret: TWO_FACTOR_SECRET, pendingSecret: null, enabled: true, backupCodes: [] }]]),
      avatars: new Map([1, TWO_FACTOR_USER_ID].map((id) => [id, { data: DEMO_AVATAR, version: 1 }])),
    },
  };
}

const store = {
  data: freshData(),
  demo: { email: DEMO_EMAIL, password: DEMO_PASSWORD },
  twoFactorDemo: { email: TWO_FACTOR_EMAIL, password: TWO_FACTOR_PASSWORD, secret: TWO_FACTOR_SECRET },
  reset() { this.data = freshData(); },
  issueToken(userId) {
    const token = crypto.randomBytes(24).toString('base64url');
    this.data.sessions.set(token, userId);
    return token;
  },
  // A complete profile (country and money goal) without any wallet.
  addUser({ firstName = 'Nouvel', lastName = 'Utilisateur', language = 'fr' } = {}) {
    const now = new Date().toISOString();
    const id = Math.max(...this.data.users.map((u) => u.id)) + 1;
    const user = { id, email: `user${id}@zelk.test`, password: `user-${id}-2026`, firstName, lastName,
                   country: 1, goalsMoney: 1, language, createdAt: now, updatedAt: now };
    this.data.users.push(user);
    return user;
  },
  userForToken(token) {
    const id = this.data.sessions.get(token);
    return id === undefined ? null : this.data.users.find((u) => u.id === id) || null;
  },
  collection(name, init) {
    if (!(name in this.data.collections)) this.data.collections[name] = init();
    return this.data.collections[name];
  },
};

module.exports = store;
