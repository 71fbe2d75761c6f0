// Daily reminders of each user: a time of day in an IANA zone. The user comes
// from the token; another user's reminder answers 404.
'use strict';
const { requireUser } = require('../identity');

function data(store) {
  return store.collection('reminders', () => ({ nextId: 1, rows: [] }));
}

const isTime = (v) => typeof v === 'string' && /^([01]\d|2[0-3]):[0-5]\d$/.test(v);

function isZone(v) {
  if (typeof v !== 'string' || v.length === 0) return false;
  try {
    new Intl.DateTimeFormat('en', { timeZone: v });
    return true;
  } catch {
    return false;
  }
}

function badRequest(res, message) {
  return res.status(400).json({ statusCode: 400, message, error: 'Bad Request' });
}

module.exports = function register(app, ctx) {
  const { store } = ctx;
  const own = (req) => data(store).rows.find((r) => String(r.id) === req.params.id && r.userId === req.user.id);
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Reminder not found' });

  app.get('/reminders', requireUser, (req, res) => {
    res.json(data(store).rows.filter((r) => r.userId === req.user.id));
  });

  app.post('/reminders', requireUser, (req, res) => {
    const body = req.body || {};
    if (!isTime(body.time)) return badRequest(res, 'time must be HH:mm');
    if (!isZone(body.timezone)) return badRequest(res, 'timezone must be an IANA time zone');
    if (body.isActive !== undefined && typeof body.isActive !== 'boolean') return badRequest(res, 'isActive must be a boolean');
    const reminder = {
      id: data(store).nextId++, userId: req.user.id, time: body.time, timezone: body.timezone,
      isActive: body.isActive !== false, createdAt: new Date().toISOString(), updatedAt: null,
    };
    data(store).rows.push(reminder);
    res.status(201).json(reminder);
  });

  app.put('/reminders/:id', requireUser, (req, res) => {
    const reminder = own(req);
    if (!reminder) return notFound(res);
    const body = req.body || {};
    if (typeof body.isActive !== 'boolean') return badRequest(res, 'isActive must be a boolean');
    Object.assign(reminder, { isActive: body.isActive, updatedAt: new Date().toISOString() });
    res.json(reminder);
  });

  app.delete('/reminders/:id', requireUser, (req, res) => {
    const reminder = own(req);
    if (!reminder) return notFound(res);
    const d = data(store);
    d.rows.splice(d.rows.indexOf(reminder), 1);
    res.json({ message: 'Reminder deleted' });
  });
};
