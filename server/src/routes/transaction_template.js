// The user's transaction templates. Every path carries the user id in its
// query, which must be the token's; another user's template answers 404.
// Amounts go out as decimal texts, as the real server's database writes them.
'use strict';
const { requireUser } = require('../identity');
const { TYPES } = require('./transaction');

function data(store) {
  return store.collection('templates', () => ({ nextId: 1, rows: [] }));
}

const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);
const isId = (v) => Number.isInteger(v) && v > 0;
const nullable = (ok) => (v) => v === undefined || v === null || ok(v);
const FIELDS = {
  name: (v) => typeof v === 'string' && v.trim().length > 0,
  typeId: (v) => isId(v) && TYPES.some((t) => t.id === v),
  description: nullable((v) => typeof v === 'string'),
  montant: nullable((v) => isNumber(v) && v >= 0),
  categorieId: nullable(isId),
  walletId: nullable(isId),
  walletReceiverId: nullable(isId),
  fee: nullable((v) => isNumber(v) && v >= 0),
  feeType: nullable((v) => typeof v === 'string'),
};

function kindOf(typeId) {
  const type = TYPES.find((t) => t.id === typeId);
  if (!type || type.is_transfer) return 'transfer';
  return /income|revenue|salary/.test((type.value.en || '').toLowerCase()) ? 'income' : 'expense';
}

const decimal = (v) => (v === null ? null : v.toFixed(2));
function publicRow(row) {
  return { ...row, montant: decimal(row.montant), fee: decimal(row.fee), wallet: null };
}

module.exports = function register(app, ctx) {
  const { store } = ctx;
  const own = (req) => data(store).rows.find((r) => String(r.id) === req.params.id && r.userId === req.user.id);
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Template not found' });

  app.get('/transaction-template', requireUser, (req, res) => {
    const type = req.query.templateType;
    const rows = data(store).rows
      .filter((r) => r.userId === req.user.id && (!type || kindOf(r.typeId) === type))
      .sort((a, b) => b.dateCreation.localeCompare(a.dateCreation) || b.id - a.id);
    res.json(rows.map(publicRow));
  });

  app.post('/transaction-template', requireUser, (req, res) => {
    const body = req.body || {};
    const errors = Object.entries(FIELDS).filter(([key, ok]) => !ok(body[key])).map(([key]) => `${key} is invalid`);
    if (errors.length) return res.status(400).json({ statusCode: 400, message: errors, error: 'Bad Request' });
    const row = { id: data(store).nextId++, userId: req.user.id };
    for (const key of Object.keys(FIELDS)) row[key] = body[key] ?? null;
    row.name = row.name.trim();
    Object.assign(row, { dateCreation: new Date().toISOString(), lastUsedAt: null, usageCount: 0 });
    data(store).rows.push(row);
    res.status(201).json(publicRow(row));
  });

  app.delete('/transaction-template/:id', requireUser, (req, res) => {
    const row = own(req);
    if (!row) return notFound(res);
    const rows = data(store).rows;
    rows.splice(rows.indexOf(row), 1);
    res.json({ message: 'Template deleted' });
  });

  app.patch('/transaction-template/:id/mark-as-used', requireUser, (req, res) => {
    const row = own(req);
    if (!row) return notFound(res);
    row.usageCount += 1;
    row.lastUsedAt = new Date().toISOString();
    res.json(publicRow(row));
  });
};
