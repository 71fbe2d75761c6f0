// Recurring and planned operations of the user: repeat rules that the server
// runs when they fall due. The user comes from the token; another user's rule
// answers 404. Each rule reports its next run, computed from its start day,
// time and offset.
'use strict';
const { requireUser } = require('../identity');
const { TYPES, typeRow, categoryRow, findCategory } = require('./transaction');

const FREQUENCIES = ['once', 'daily', 'weekly', 'monthly'];
const DAY_MS = 24 * 3600 * 1000;

function data(store) {
  return store.collection('recurring', () => ({ nextId: 1, rules: [] }));
}

const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);
const isId = (v) => Number.isInteger(v) && v > 0;
const isDay = (v) => typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v) && !Number.isNaN(Date.parse(v));
const isTime = (v) => typeof v === 'string' && /^([01]\d|2[0-3]):[0-5]\d$/.test(v);
const isOffset = (v) => typeof v === 'string' && /^[+-](0\d|1[0-4]):[0-5]\d$/.test(v);

const FIELDS = {
  typeId: (v) => isId(v) && TYPES.some((t) => t.id === v),
  montant: (v) => isNumber(v) && v >= 0,
  walletId: isId,
  frequency: (v) => FREQUENCIES.includes(v),
  interval: (v) => Number.isInteger(v) && v >= 1,
  time: isTime,
  timezone: isOffset,
  startDate: isDay,
};
const OPTIONAL = {
  description: (v) => typeof v === 'string',
  categorieId: isId,
  walletReceiverId: isId,
  fee: (v) => isNumber(v) && v >= 0,
  transferType: (v) => v === 'internal' || v === 'external',
  daysOfWeek: (v) => Array.isArray(v) && v.length > 0 && v.every((d) => Number.isInteger(d) && d >= 1 && d <= 7),
  dayOfMonth: (v) => Number.isInteger(v) && v >= 1 && v <= 31,
  endDate: isDay,
};

// The rule after the change must still describe a schedule.
function validate(store, user, body, existing) {
  const errors = [];
  for (const [key, ok] of Object.entries(FIELDS)) {
    if (body[key] === undefined && existing) continue;
    if (!ok(body[key])) errors.push(`${key} is invalid`);
  }
  for (const [key, ok] of Object.entries(OPTIONAL)) {
    if (body[key] !== undefined && body[key] !== null && !ok(body[key])) errors.push(`${key} is invalid`);
  }
  if (isId(body.categorieId) && !findCategory(store, user, body.categorieId)) errors.push('categorieId is unknown');
  const merged = { ...(existing || {}), ...body };
  if (merged.frequency === 'weekly' && !OPTIONAL.daysOfWeek(merged.daysOfWeek)) errors.push('daysOfWeek is required');
  if (merged.frequency === 'monthly' && !OPTIONAL.dayOfMonth(merged.dayOfMonth)) errors.push('dayOfMonth is required');
  return errors;
}

// Calendar arithmetic on "yyyy-MM-dd" days, done in UTC so that no zone shifts them.
const dayNumber = (day) => Date.parse(`${day}T00:00:00Z`) / DAY_MS;
const dayText = (n) => new Date(n * DAY_MS).toISOString().slice(0, 10);
const weekday = (n) => ((new Date(n * DAY_MS).getUTCDay() + 6) % 7) + 1; // 1 = Monday
const mod = (a, m) => ((a % m) + m) % m;

function matches(rule, anchor, candidate) {
  const n = Math.max(rule.interval || 1, 1);
  if (rule.frequency === 'daily') return mod(candidate - anchor, n) === 0;
  if (rule.frequency === 'weekly') {
    const weeks = Math.trunc(((candidate - weekday(candidate) + 1) - (anchor - weekday(anchor) + 1)) / 7);
    return (rule.daysOfWeek || []).includes(weekday(candidate)) && mod(weeks, n) === 0;
  }
  const a = new Date(anchor * DAY_MS);
  const c = new Date(candidate * DAY_MS);
  const months = (c.getUTCFullYear() - a.getUTCFullYear()) * 12 + (c.getUTCMonth() - a.getUTCMonth());
  const daysInMonth = new Date(Date.UTC(c.getUTCFullYear(), c.getUTCMonth() + 1, 0)).getUTCDate();
  return mod(months, n) === 0 && c.getUTCDate() === Math.min(rule.dayOfMonth, daysInMonth);
}

// The first run on or after the start day, as an instant; null when none.
function nextRunAt(rule) {
  const anchor = dayNumber(rule.startDate);
  let run = null;
  if (rule.frequency === 'once') {
    run = anchor;
  } else {
    const limit = Math.max(rule.interval || 1, 1) * 366 + 31;
    const end = rule.endDate ? dayNumber(rule.endDate) : Infinity;
    for (let step = 0, day = anchor; step < limit && day <= end; step++, day++) {
      if (matches(rule, anchor, day)) { run = day; break; }
    }
  }
  if (run === null) return null;
  const [h, m] = rule.time.split(':').map(Number);
  const sign = rule.timezone.startsWith('-') ? -1 : 1;
  const [oh, om] = rule.timezone.slice(1).split(':').map(Number);
  return new Date(run * DAY_MS + (h * 60 + m - sign * (oh * 60 + om)) * 60000).toISOString();
}

function publicRow(store, user, rule) {
  const type = TYPES.find((t) => t.id === rule.typeId);
  const category = rule.categorieId == null ? null : findCategory(store, user, rule.categorieId);
  return {
    ...rule,
    startDate: `${rule.startDate}T00:00:00.000Z`,
    endDate: rule.endDate ? `${rule.endDate}T00:00:00.000Z` : null,
    type: type ? typeRow(type) : null,
    categorie: category ? categoryRow(category) : null,
  };
}

const KEYS = [...Object.keys(FIELDS), ...Object.keys(OPTIONAL)];
function pick(body) {
  const out = {};
  for (const key of KEYS) if (body[key] !== undefined) out[key] = body[key];
  return out;
}

module.exports = function register(app, ctx) {
  const { store } = ctx;
  const badRequest = (res, messages) => res.status(400).json({ statusCode: 400, message: messages, error: 'Bad Request' });
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Recurring transaction not found' });
  const ownRule = (req) => data(store).rules.find((r) => r.id === Number(req.params.id) && r.userId === req.user.id);
  const answer = (req, res, rule, status = 200) => res.status(status).json(publicRow(store, req.user, rule));

  app.get('/recurring-transaction', requireUser, (req, res) => {
    res.json(data(store).rules.filter((r) => r.userId === req.user.id).map((r) => publicRow(store, req.user, r)));
  });

  app.post('/recurring-transaction', requireUser, (req, res) => {
    const body = { interval: 1, ...(req.body || {}) };
    const errors = validate(store, req.user, body, null);
    if (errors.length) return badRequest(res, errors);
    const rule = {
      id: data(store).nextId++, userId: req.user.id, description: null, categorieId: null,
      walletReceiverId: null, fee: null, transferType: null, daysOfWeek: [], dayOfMonth: null, endDate: null,
      ...pick(body),
      status: 'active', pausedReason: null, lastRunAt: null, runCount: 0, dateCreation: new Date().toISOString(),
    };
    if (rule.frequency === 'once') rule.endDate = null;
    rule.nextRunAt = nextRunAt(rule);
    data(store).rules.push(rule);
    answer(req, res, rule, 201);
  });

  app.patch('/recurring-transaction/:id', requireUser, (req, res) => {
    const rule = ownRule(req);
    if (!rule) return notFound(res);
    const body = req.body || {};
    const errors = validate(store, req.user, body, rule);
    if (errors.length) return badRequest(res, errors);
    Object.assign(rule, pick(body));
    rule.nextRunAt = nextRunAt(rule);
    answer(req, res, rule);
  });

  app.delete('/recurring-transaction/:id', requireUser, (req, res) => {
    const rule = ownRule(req);
    if (!rule) return notFound(res);
    const rules = data(store).rules;
    rules.splice(rules.indexOf(rule), 1);
    res.json({ message: 'Recurring transaction deleted' });
  });

  for (const action of ['pause', 'resume']) {
    app.post(`/recurring-transaction/:id/${action}`, requireUser, (req, res) => {
      const rule = ownRule(req);
      if (!rule) return notFound(res);
      if (rule.status === 'ended') return badRequest(res, ['The recurring transaction has ended']);
      rule.status = action === 'pause' ? 'paused' : 'active';
      rule.pausedReason = null;
      answer(req, res, rule, 201);
    });
  }
};

module.exports.publicRow = publicRow;
