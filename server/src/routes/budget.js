// Budgets of the user: an amount per category over wallets and a period, with
// the spending counted from the user's expenses and the planned operations
// still to come. The user comes from the token; another user's budget answers
// 404. Every change is announced on the "/budget" channel to the owner's room.
'use strict';
const { requireUser } = require('../identity');
const { emitToUser } = require('../sockets');
const { TYPES, findCategory, publicRow: transactionRow } = require('./transaction');
const { publicRow: ruleRow } = require('./recurring_transaction');

const PERIODES = ['weekly', 'monthly', 'yearly'];
const EXPENSE_TYPE_IDS = TYPES.filter((t) => !t.is_transfer && t.value.en === 'Expense').map((t) => t.id);

function data(store) {
  return store.collection('budgets', () => ({ nextId: 1, budgets: [] }));
}

// Rows and rules of the other route modules, read only; absent until first used.
const transactionRows = (store) => (store.data.collections.transactions || { rows: [] }).rows;
const recurringRules = (store) => (store.data.collections.recurring || { rules: [] }).rules;

const isId = (v) => Number.isInteger(v) && v > 0;
const isIdText = (v) => typeof v === 'string' && /^[1-9]\d*$/.test(v);
const isDay = (v) => typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v) && !Number.isNaN(Date.parse(v));
const isOffset = (v) => typeof v === 'string' && /^[+-](0\d|1[0-4]):[0-5]\d$/.test(v);
const orNullText = (v) => v === undefined || v === null || typeof v === 'string';

function validate(store, user, body) {
  const errors = [];
  if (typeof body.name !== 'string' || !body.name.trim()) errors.push('name is invalid');
  if (!isIdText(body.walletId)) errors.push('walletId is invalid');
  if (!Array.isArray(body.walletIds) || body.walletIds.length === 0 || !body.walletIds.every(isId)) {
    errors.push('walletIds is invalid');
  } else if (isIdText(body.walletId) && !body.walletIds.includes(Number(body.walletId))) {
    errors.push('walletId is not among walletIds');
  }
  if (!isIdText(body.categoryId)) errors.push('categoryId is invalid');
  else if (!findCategory(store, user, Number(body.categoryId))) errors.push('categoryId is unknown');
  if (typeof body.montant !== 'number' || !Number.isFinite(body.montant) || body.montant <= 0) {
    errors.push('montant is invalid');
  }
  if (!PERIODES.includes(body.periode)) errors.push('periode is invalid');
  if (!isDay(body.dateDebut)) errors.push('dateDebut is invalid');
  if (!isDay(body.dateFin)) errors.push('dateFin is invalid');
  if (isDay(body.dateDebut) && isDay(body.dateFin) && body.dateFin < body.dateDebut) errors.push('dateFin is before dateDebut');
  const alert = body.alertePourcentage;
  if (alert !== undefined && alert !== null && !(Number.isInteger(alert) && alert >= 0 && alert <= 100)) {
    errors.push('alertePourcentage is invalid');
  }
  if (!orNullText(body.description)) errors.push('description is invalid');
  if (!orNullText(body.couleur)) errors.push('couleur is invalid');
  if (body.timezone !== undefined && body.timezone !== null && !isOffset(body.timezone)) errors.push('timezone is invalid');
  return errors;
}

const startOf = (day) => Date.parse(`${day}T00:00:00.000Z`);
const endOf = (day) => Date.parse(`${day}T23:59:59.999Z`);
const within = (budget, instant) => {
  const t = Date.parse(instant);
  return t >= startOf(budget.dateDebut) && t <= endOf(budget.dateFin);
};
const tracks = (budget, walletId) => budget.walletIds.includes(walletId);
const round2 = (n) => Math.round(n * 100) / 100;

function spending(store, budget) {
  const rows = transactionRows(store).filter((r) => r.userId === budget.userId
    && EXPENSE_TYPE_IDS.includes(r.typeId) && r.categorieId === budget.categoryId
    && tracks(budget, r.walletId) && within(budget, r.dateTransaction));
  return { rows, spent: round2(rows.reduce((sum, r) => sum + r.montant, 0)) };
}

function plannedOf(store, budget) {
  return recurringRules(store).filter((r) => r.userId === budget.userId && r.frequency === 'once'
    && r.status === 'active' && r.nextRunAt && r.categorieId === budget.categoryId
    && tracks(budget, r.walletId) && within(budget, r.nextRunAt) && Date.parse(r.nextRunAt) > Date.now());
}

// The budget's main wallet as the server nests it, or null once that wallet is gone.
function budgetWallet(store, user, budget) {
  const { walletsOfUser } = require('./wallet');
  const wallet = walletsOfUser(store, user.id).find((w) => w.id === budget.walletId);
  return wallet ? { id: wallet.id, name: wallet.name, devise: wallet.devise } : null;
}

// The budget as the server sends it.
function publicBudget(store, user, budget) {
  const category = findCategory(store, user, budget.categoryId);
  const { rows, spent } = spending(store, budget);
  return {
    id: budget.id, name: budget.name, userId: budget.userId, walletId: budget.walletId, walletIds: budget.walletIds,
    categoryId: budget.categoryId, montant: budget.montant, periode: budget.periode,
    dateDebut: `${budget.dateDebut}T00:00:00.000Z`, dateFin: `${budget.dateFin}T00:00:00.000Z`,
    status: budget.status, alertePercentage: budget.alertePercentage, dateCreation: budget.dateCreation,
    dateModification: budget.dateModification, wallet: budgetWallet(store, user, budget),
    category: category ? {
      id: category.id, value: category.value, type: category.type, isGlobal: !category.userId,
      photoUrl: category.photoUrl || null,
    } : null,
    budgetTracking: [{
      id: budget.id, budgetId: budget.id, montantDepense: spent, nombreTransactions: rows.length,
      derniereMiseAJour: budget.trackedAt,
    }],
  };
}

function publicStatus(store, user, budget) {
  const { spent } = spending(store, budget);
  const planned = plannedOf(store, budget);
  const percent = budget.montant > 0 ? round2((spent / budget.montant) * 100) : 0;
  return {
    budget: publicBudget(store, user, budget),
    pourcentageUtilise: percent,
    montantRestant: round2(budget.montant - spent),
    estEnAlerte: percent >= (budget.alertePercentage ?? 80),
    estDepasse: spent > budget.montant,
    montantPrevu: round2(planned.reduce((sum, r) => sum + r.montant, 0)),
    nombrePrevus: planned.length,
  };
}

const isExpired = (budget) => endOf(budget.dateFin) < Date.now();

function fields(body) {
  return {
    name: body.name.trim(), walletId: Number(body.walletId), walletIds: body.walletIds.slice(),
    categoryId: Number(body.categoryId), montant: body.montant, periode: body.periode,
    dateDebut: body.dateDebut, dateFin: body.dateFin, alertePercentage: body.alertePourcentage ?? null,
  };
}

module.exports = function register(app, ctx) {
  const { store, io } = ctx;
  const announce = (user, event, payload) => emitToUser(io, '/budget', user.id, event, payload);
  const badRequest = (res, messages) => res.status(400).json({ statusCode: 400, message: messages, error: 'Bad Request' });
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Budget not found' });
  const own = (req) => data(store).budgets.find((b) => b.id === Number(req.params.id) && b.userId === req.user.id);
  const mine = (req) => data(store).budgets.filter((b) => b.userId === req.user.id);

  app.get('/budget', requireUser, (req, res) => {
    res.json(mine(req).map((b) => publicBudget(store, req.user, b)));
  });

  app.get('/budget/status', requireUser, (req, res) => {
    const includeExpired = req.query.includeExpired === 'true';
    res.json(mine(req).filter((b) => includeExpired || !isExpired(b)).map((b) => publicStatus(store, req.user, b)));
  });

  app.post('/budget/update-tracking', requireUser, (req, res) => {
    const now = new Date().toISOString();
    for (const budget of mine(req)) budget.trackedAt = now;
    announce(req.user, 'budgetStatusUpdated', { userId: req.user.id });
    res.status(201).json({ message: 'Budget tracking updated' });
  });

  app.post('/budget', requireUser, (req, res) => {
    const body = req.body || {};
    const errors = validate(store, req.user, body);
    if (errors.length) return badRequest(res, errors);
    const now = new Date().toISOString();
    const budget = {
      id: data(store).nextId++, userId: req.user.id, ...fields(body),
      status: 'active', dateCreation: now, dateModification: null, trackedAt: now,
    };
    data(store).budgets.push(budget);
    const answer = publicBudget(store, req.user, budget);
    announce(req.user, 'budgetCreated', answer);
    res.status(201).json(answer);
  });

  app.patch('/budget/:id', requireUser, (req, res) => {
    const budget = own(req);
    if (!budget) return notFound(res);
    const body = req.body || {};
    const errors = validate(store, req.user, body);
    if (errors.length) return badRequest(res, errors);
    Object.assign(budget, fields(body), { dateModification: new Date().toISOString() });
    const answer = publicBudget(store, req.user, budget);
    announce(req.user, 'budgetUpdated', answer);
    res.json(answer);
  });

  app.delete('/budget/:id', requireUser, (req, res) => {
    const budget = own(req);
    if (!budget) return notFound(res);
    const budgets = data(store).budgets;
    budgets.splice(budgets.indexOf(budget), 1);
    announce(req.user, 'budgetDeleted', { id: budget.id });
    res.json({ message: 'Budget deleted' });
  });

  app.get('/budget/:id/transactions', requireUser, (req, res) => {
    const budget = own(req);
    if (!budget) return notFound(res);
    const { rows, spent } = spending(store, budget);
    const byDateDesc = (a, b) => Date.parse(b.dateTransaction) - Date.parse(a.dateTransaction);
    res.json({
      total: spent,
      transactions: rows.slice().sort(byDateDesc).map((r) => transactionRow(store, req.user, r)),
      planned: plannedOf(store, budget).sort((a, b) => Date.parse(a.nextRunAt) - Date.parse(b.nextRunAt))
        .map((r) => ruleRow(store, req.user, r)),
    });
  });
};

