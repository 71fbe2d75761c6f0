// The users of the stand-in as the client reads them, and the checks shared by
// the account routes.
'use strict';

function normalizedMail(mail) {
  return typeof mail === 'string' ? mail.trim().toLowerCase() : '';
}

function findByMail(store, mail) {
  const wanted = normalizedMail(mail);
  return wanted ? store.data.users.find((u) => normalizedMail(u.email) === wanted) || null : null;
}

// The user record of the answers; the token only where a session is opened.
function publicUser(user, accessToken) {
  const out = {
    id: user.id,
    mail: user.email,
    country: user.country ?? null,
    firstName: user.firstName ?? null,
    lastName: user.lastName ?? null,
    dateOfBirth: user.dateOfBirth ?? null,
    stateLive: user.stateLive ?? null,
    hearAboutZelk: user.hearAboutZelk ?? null,
    goalsMoney: user.goalsMoney ?? null,
    googleId: user.googleId ?? null,
    photoUrl: user.photoUrl ?? null,
    acceptTerms: user.acceptTerms !== false,
    acceptTermsDate: user.acceptTermsDate ?? user.createdAt,
    createdAt: user.createdAt,
    updatedAt: user.updatedAt ?? null,
  };
  if (accessToken) out.accessToken = accessToken;
  return out;
}

function touch(user) {
  user.updatedAt = new Date().toISOString();
}

const isId = (v) => Number.isInteger(v) && v > 0;
const isDate = (v) => typeof v === 'string' && !Number.isNaN(Date.parse(v));

function badRequest(res, message) {
  return res.status(400).json({ statusCode: 400, message, error: 'Bad Request' });
}

module.exports = { normalizedMail, findByMail, publicUser, touch, isId, isDate, badRequest };
