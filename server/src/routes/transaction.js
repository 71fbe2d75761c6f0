// Transactions, transaction types, categories and the user's own categories.
// The user comes from the token; another user's transaction or category
// answers 404. Every change is announced on the "/transaction" channel to the
// owner's room.
'use strict';
const { requireUser, sameUser } = require('../identity');
const { emitToUser } = require('../sockets');

const TYPES = [
  { id: 1, value: { fr: 'Dépense', en: 'Expense' }, is_transfer: false },
  { id: 2, value: { fr: 'Revenu', en: 'Income' }, is_transfer: false },
  { id: 3, value: { fr: 'Transfert', en: 'Transfer' }, is_transfer: true },
];

const GLOBAL_CATEGORIES = [
  { id: 1, value: { fr: 'Alimentation', en: 'Food' }, type: 'expense', code: 'food' },
  { id: 2, value: { fr: 'Transport', en: 'Transport' }, type: 'expense', code: 'transport' },
  { id: 3, value: { fr: 'Logement', en: 'Housing' }, type: 'expense', code: 'housing' },
  { id: 4, value: { fr: 'Santé', en: 'Health' }, type: 'expense', code: 'health' },
  { id: 5, value: { fr: 'Loisirs', en: 'Leisure' }, type: 'expense', code: 'leisure' },
  { id: 6, value: { fr: 'Salaire', en: 'Salary' }, type: 'income', code: 'salary' },
  { id: 7, value: { fr: 'Vente', en: 'Sales' }, type: 'income', code: 'sales' },
  { id: 8, value: { fr: 'Intérêts', en: 'Interest' }, type: 'income', code: 'interest' },
];

const CREATED = '2025-01-01T00:00:00.000Z';

function data(store) {
  return store.collection('transactions', () => ({
    nextId: 1000,
    nextCategoryId: 500,
    rows: [],
    customCategories: [],
    // Test mode: the success statuses that create and delete answer.
    statuses: { create: 201, delete: 200 },
  }));
}

function typeRow(type) {
  return { ...type, status: 'active', date_creation: CREATED };
}

function categoryRow(category) {
  return {
    id: category.id, value: category.value, type: category.type, code: category.code || null,
    status: 'active', userId: category.userId || null, isGlobal: !category.userId, photoUrl: category.photoUrl || null,
  };
}

function visibleCategories(store, user, type) {
  const own = data(store).customCategories.filter((c) => c.userId === user.id);
  return GLOBAL_CATEGORIES.concat(own).filter((c) => !type || c.type === type).map(categoryRow);
}

function findCategory(store, user, id) {
  return GLOBAL_CATEGORIES.find((c) => c.id === id)
    || data(store).customCategories.find((c) => c.id === id && c.userId === user.id);
}

// The row's place: the user's saved place with its id, else the one the row
// was stored with (the sample history's), else null.
function placeOf(store, user, row) {
  const { savedPlace } = require('./places');
  if (row.placeId == null) return null;
  return savedPlace(store, user.id, row.placeId) || (row.place && row.place.id === row.placeId ? row.place : null);
}

// The row as the server sends it: camelCase with the type, category, wallets
// and place nested.
function publicRow(store, user, row) {
  const { ownPublicWallet } = require('./wallet');
  const type = TYPES.find((t) => t.id === row.typeId);
  const category = row.categorieId == null ? null : findCategory(store, user, row.categorieId);
  return {
    ...row,
    place: placeOf(store, user, row),
    type: type ? typeRow(type) : null,
    categorie: category ? categoryRow(category) : null,
    wallet: ownPublicWallet(store, user.id, row.walletId),
    walletReceiver: row.walletReceiverId == null ? null : ownPublicWallet(store, user.id, row.walletReceiverId),
  };
}

// The user's rows as the JSON text of publicRow's list, in chunks of about
// 1 MB: each nested type, category and wallet is written once per answer and
// reused, so that a 100 000-row history goes out in well under a second.
function* historyAnswer(store, user) {
  const nested = new Map();
  const memo = (key, make) => {
    if (!nested.has(key)) nested.set(key, JSON.stringify(make()));
    return nested.get(key);
  };
  const { ownPublicWallet } = require('./wallet');
  // The rows as they are when the answer starts, whatever changes while it is sent.
  const rows = data(store).rows.filter((row) => row.userId === user.id);
  let chunk = '[';
  let first = true;
  for (const row of rows) {
    const type = memo(`t${row.typeId}`, () => {
      const found = TYPES.find((t) => t.id === row.typeId);
      return found ? typeRow(found) : null;
    });
    const category = memo(`c${row.categorieId}`, () => {
      const found = row.categorieId == null ? null : findCategory(store, user, row.categorieId);
      return found ? categoryRow(found) : null;
    });
    const wallet = memo(`w${row.walletId}`, () => ownPublicWallet(store, user.id, row.walletId));
    const receiver = memo(`w${row.walletReceiverId}`, () =>
      row.walletReceiverId == null ? null : ownPublicWallet(store, user.id, row.walletReceiverId));
    // Rows without a place (most of them) are written as stored.
    let own = JSON.stringify(row).slice(0, -1);
    if (row.placeId != null) {
      const place = memo(`p${row.placeId}`, () => placeOf(store, user, row));
      own = JSON.stringify({ ...row, place: undefined }).slice(0, -1) + ',"place":' + place;
    }
    chunk += (first ? '' : ',') + own + ',"type":' + type + ',"categorie":' + category
      + ',"wallet":' + wallet + ',"walletReceiver":' + receiver + '}';
    first = false;
    if (chunk.length >= 1 << 20) {
      yield chunk;
      chunk = '';
    }
  }
  yield chunk + ']';
}

// Test mode and benchmarks: the user's history becomes `count` sample rows.
function seedHistory(store, userId, count, now) {
  const { sampleRows } = require('../history_sample');
  const d = data(store);
  d.rows = d.rows.filter((r) => r.userId !== userId).concat(sampleRows(userId, count, d.nextId, now));
  d.nextId += count;
}

function badRequest(res, messages) {
  return res.status(400).json({ statusCode: 400, message: messages, error: 'Bad Request' });
}

const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);
const isId = (v) => Number.isInteger(v) && v > 0;
const OPTIONAL_FIELDS = {
  description: (v) => typeof v === 'string',
  categorieId: isId,
  walletReceiverId: isId,
  fee: isNumber,
  isFeeInternal: (v) => typeof v === 'boolean',
  isFeeExternal: (v) => typeof v === 'boolean',
  placeId: isId,
};

// Checks the fields of a create or an update; `partial` allows leaving any out.
function validate(store, user, body, partial) {
  const errors = [];
  const required = {
    typeId: (v) => isId(v) && TYPES.some((t) => t.id === v),
    montant: (v) => isNumber(v) && v >= 0,
    dateTransaction: (v) => typeof v === 'string' && !Number.isNaN(Date.parse(v)),
    walletId: isId,
  };
  for (const [key, ok] of Object.entries(required)) {
    if (body[key] === undefined && partial) continue;
    if (!ok(body[key])) errors.push(`${key} is invalid`);
  }
  for (const [key, ok] of Object.entries(OPTIONAL_FIELDS)) {
    if (body[key] !== undefined && body[key] !== null && !ok(body[key])) errors.push(`${key} is invalid`);
  }
  if (isId(body.categorieId) && !findCategory(store, user, body.categorieId)) errors.push('categorieId is unknown');
  return errors;
}

// 'income', 'transfer' or 'expense' (anything else), from the row's type.
function kindOf(row) {
  const type = TYPES.find((t) => t.id === row.typeId);
  if (type && type.is_transfer) return 'transfer';
  return type && /income|revenue|salary/.test(type.value.en.toLowerCase()) ? 'income' : 'expense';
}

// What a row does to the balances of the user's wallets, as a list of [walletId, amount]:
// an income adds its amount to its wallet; anything else takes the amount and its fee
// from its wallet, and a transfer adds the amount to its receiving wallet.
function balanceEffect(row) {
  const kind = kindOf(row);
  const amount = Number(row.montant) || 0;
  if (kind === 'income') return [[row.walletId, amount]];
  const effect = [[row.walletId, -(amount + (Number(row.fee) || 0))]];
  if (kind === 'transfer' && row.walletReceiverId != null) effect.push([row.walletReceiverId, amount]);
  return effect;
}

// Applies `after` and undoes `before` (either may be null) on the owner's wallets.
function settleBalances(store, io, userId, before, after) {
  const { moveBalances } = require('./wallet');
  const deltas = new Map();
  const add = (row, sign) => {
    if (!row) return;
    for (const [id, amount] of balanceEffect(row)) deltas.set(id, (deltas.get(id) || 0) + sign * amount);
  };
  add(before, -1);
  add(after, 1);
  moveBalances(store, io, userId, deltas);
}

function pick(body, keys) {
  const out = {};
  for (const key of keys) if (body[key] !== undefined) out[key] = body[key];
  return out;
}

module.exports = function register(app, ctx) {
  const { store, io, testMode } = ctx;
  const announce = (user, event, payload) => emitToUser(io, '/transaction', user.id, event, payload);
  const ownRow = (req) => data(store).rows.find((r) => r.id === Number(req.params.id) && r.userId === req.user.id);

  if (testMode) {
    // Makes create and delete answer other success statuses (200 or 204), until reset.
    app.post('/__test/transaction-statuses', (req, res) => {
      Object.assign(data(store).statuses, pick(req.body || {}, ['create', 'delete']));
      res.json({ ok: true });
    });
    // Replaces the user's history with {count} sample rows (benchmarks, long-list tests).
    app.post('/__test/seed-transactions', (req, res) => {
      const { userId, count } = req.body || {};
      seedHistory(store, Number(userId), Number(count));
      res.json({ ok: true });
    });
  }

  app.get('/transaction/types', requireUser, (req, res) => res.json(TYPES.map(typeRow)));

  app.get('/transaction/categories/me', requireUser, (req, res) => {
    res.json(visibleCategories(store, req.user, req.query.type));
  });

  app.get('/transaction/categories', requireUser, (req, res) => {
    res.json(GLOBAL_CATEGORIES.filter((c) => !req.query.type || c.type === req.query.type).map(categoryRow));
  });

  app.post('/transaction/categories/me', requireUser, (req, res) => {
    const { name, type } = req.body || {};
    if (typeof name !== 'string' || !name.trim() || !['expense', 'income'].includes(type)) {
      return badRequest(res, ['name and type are required']);
    }
    const category = { id: data(store).nextCategoryId++, value: { fr: name.trim(), en: name.trim() }, type,
                       userId: req.user.id };
    data(store).customCategories.push(category);
    res.status(201).json(categoryRow(category));
  });

  app.patch('/transaction/categories/me/:id', requireUser, (req, res) => {
    const category = data(store).customCategories.find(
      (c) => c.id === Number(req.params.id) && c.userId === req.user.id);
    if (!category) return res.status(404).json({ statusCode: 404, message: 'Category not found' });
    const { name } = req.body || {};
    if (typeof name !== 'string' || !name.trim()) return badRequest(res, ['name is required']);
    category.value = { fr: name.trim(), en: name.trim() };
    res.json(categoryRow(category));
  });

  app.get('/transaction/user/:userId', requireUser, sameUser('userId'), (req, res) => {
    res.type('application/json');
    // Built a chunk at a time between other requests: the first bytes leave at
    // once, and the other requests of a start do not wait for a long history.
    const chunks = historyAnswer(store, req.user);
    let closed = false;
    res.on('close', () => { closed = true; });
    const next = () => {
      if (closed) return;
      const { value, done } = chunks.next();
      if (done) return res.end();
      if (res.write(value)) setImmediate(next);
      else res.once('drain', next);
    };
    next();
  });

  app.get('/transaction/wallet/:walletId', requireUser, (req, res) => {
    const walletId = Number(req.params.walletId);
    const rows = data(store).rows.filter((r) => r.walletId === walletId || r.walletReceiverId === walletId);
    const mine = rows.filter((r) => r.userId === req.user.id);
    if (rows.length > 0 && mine.length === 0) {
      return res.status(404).json({ statusCode: 404, message: 'Wallet not found' });
    }
    res.json(mine.map((r) => publicRow(store, req.user, r)));
  });

  app.post('/transaction', requireUser, (req, res) => {
    const body = req.body || {};
    const errors = validate(store, req.user, body, false);
    if (errors.length) return badRequest(res, errors);
    const now = new Date().toISOString();
    const row = {
      id: data(store).nextId++,
      userId: req.user.id,
      typeId: body.typeId,
      montant: body.montant,
      description: body.description ?? null,
      dateTransaction: new Date(body.dateTransaction).toISOString(),
      dateCreation: now,
      categorieId: body.categorieId ?? null,
      walletId: body.walletId,
      walletReceiverId: body.walletReceiverId ?? null,
      fee: body.fee ?? null,
      isFeeInternal: body.isFeeInternal ?? null,
      isFeeExternal: body.isFeeExternal ?? null,
      recurringId: null,
      placeId: body.placeId ?? null,
      files: [],
    };
    data(store).rows.push(row);
    settleBalances(store, io, req.user.id, null, row);
    const answer = publicRow(store, req.user, row);
    announce(req.user, 'transactionCreated', answer);
    res.status(data(store).statuses.create).json(answer);
  });

  app.patch('/transaction/:id', requireUser, (req, res) => {
    const row = ownRow(req);
    if (!row) return res.status(404).json({ statusCode: 404, message: 'Transaction not found' });
    const body = req.body || {};
    const errors = validate(store, req.user, body, true);
    if (errors.length) return badRequest(res, errors);
    const before = { ...row };
    Object.assign(row, pick(body, ['typeId', 'montant', 'walletId', ...Object.keys(OPTIONAL_FIELDS)]));
    if (body.dateTransaction !== undefined) row.dateTransaction = new Date(body.dateTransaction).toISOString();
    settleBalances(store, io, req.user.id, before, row);
    const answer = publicRow(store, req.user, row);
    announce(req.user, 'transactionUpdated', answer);
    res.json(answer);
  });

  app.delete('/transaction/:id', requireUser, (req, res) => {
    const row = ownRow(req);
    if (!row) return res.status(404).json({ statusCode: 404, message: 'Transaction not found' });
    const rows = data(store).rows;
    rows.splice(rows.indexOf(row), 1);
    settleBalances(store, io, req.user.id, row, null);
    announce(req.user, 'transactionDeleted', { transactionId: row.id });
    const status = data(store).statuses.delete;
    if (status === 204) return res.status(204).end();
    res.status(status).json({ message: 'Transaction deleted' });
  });
};

// Shared with the routes whose rows nest a type or a category.
Object.assign(module.exports, {
  TYPES, typeRow, categoryRow, findCategory, publicRow, historyAnswer, seedHistory, kindOf, balanceEffect,
});
