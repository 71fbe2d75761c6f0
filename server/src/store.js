// In-memory data of the stand-in server: a demo user, a second user for
// identity checks, and the sessions handed out. Route modules keep their own
// collections here so that /__test/reset restores everything.
'use strict';
const crypto = require('crypto');

const DEMO_EMAIL = process.env.ZELK_DEMO_EMAIL || 'demo@zelk.test';
const DEMO_PASSWORD = process.env.ZELK_DEMO_PASSWORD || 'zelk-demo-2026';

function freshData() {
  const now = new Date().toISOString();
  return {
    users: [
      { id: 1, email: DEMO_EMAIL, password: DEMO_PASSWORD, firstName: 'Demo', lastName: 'Zelk',
        language: 'fr', createdAt: now, updatedAt: now },
      { id: 2, email: 'other@zelk.test', password: 'other-user-2026', firstName: 'Other', lastName: 'User',
        language: 'en', createdAt: now, updatedAt: now },
    ],
    sessions: new Map(), // token -> userId
    collections: {},     // per route module
  };
}

const store = {
  data: freshData(),
  demo: { email: DEMO_EMAIL, password: DEMO_PASSWORD },
  reset() { this.data = freshData(); },
  issueToken(userId) {
    const token = crypto.randomBytes(24).toString('base64url');
    this.data.sessions.set(token, userId);
    return token;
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
