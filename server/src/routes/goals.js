// Savings goals: money of the user's wallets reserved for a target, never
// moved. The user comes from the token; another user's goal or wallet answers
// 404. Refusals the client knows carry a "GOAL_" code as their message.
'use strict';
const { requireUser } = require('../identity');

const KINDS = ['savings', 'purchase', 'project', 'emergency', 'other'];
const STATUSES = ['active', 'achieved', 'archived'];

function data(store) {
  return store.collection('goals', () => ({ nextId: 1, nextMovementId: 1, goals: [], movements: [] }));
}

// The user's wallets as the wallet routes keep them; rewards wallets hold no money to set aside.
function walletsOf(store, user) {
  const { walletsOfUser, walletIcon } = require('./wallet');
  return walletsOfUser(store, user.id).filter((w) => !w.isRewardsWallet).map((w) => ({
    id: w.id, name: w.name || '', icon: walletIcon(store, w), devise: w.devise || 'MGA', montant: Number(w.montant) || 0,
  }));
}

const round2 = (v) => Math.round(v * 100) / 100;
const isDay = (v) => typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v) && !Number.isNaN(Date.parse(v));

function reservedIn(store, user, walletId, except) {
  return data(store).goals
    .filter((g) => g.userId === user.id && g.status !== 'archived' && g !== except)
    .reduce((sum, g) => sum + (g.allocations[walletId] || 0), 0);
}

function publicGoal(store, user, goal) {
  const wallets = walletsOf(store, user);
  const allocations = Object.entries(goal.allocations).map(([walletId, amount]) => {
    const wallet = wallets.find((w) => w.id === Number(walletId));
    return { walletId: Number(walletId), walletName: wallet ? wallet.name : '', walletIcon: wallet ? wallet.icon : null, amount };
  });
  const allocated = round2(allocations.reduce((sum, a) => sum + a.amount, 0));
  // Reserved money a wallet no longer holds: what it holds less than all goals reserve in it.
  const uncovered = round2(allocations.reduce((sum, a) => {
    const wallet = wallets.find((w) => w.id === a.walletId);
    const held = wallet ? wallet.montant : 0;
    const total = reservedIn(store, user, a.walletId);
    return sum + (total > held && total > 0 ? (a.amount * (total - Math.max(held, 0))) / total : 0);
  }, 0));
  return {
    id: goal.id, userId: goal.userId, name: goal.name, icon: goal.icon, kind: goal.kind,
    targetAmount: goal.targetAmount, devise: goal.devise, deadline: goal.deadline, status: goal.status,
    note: goal.note, allocated, progress: goal.targetAmount > 0 ? Math.min(1, allocated / goal.targetAmount) : 0,
    allocations, uncovered, createdAt: goal.createdAt,
  };
}

function monthsUntil(deadline) {
  const now = new Date();
  const end = new Date(`${deadline}T00:00:00`);
  if (end < new Date(now.getFullYear(), now.getMonth(), now.getDate())) return 0;
  let months = 12 * (end.getFullYear() - now.getFullYear()) + (end.getMonth() - now.getMonth());
  if (end.getDate() < now.getDate()) months -= 1;
  return Math.max(months, 1);
}

function monthlyNeed(goal, allocated) {
  const remaining = Math.max(0, goal.targetAmount - allocated);
  if (!goal.deadline || remaining <= 0) return null;
  const months = monthsUntil(goal.deadline);
  return months > 0 ? round2(remaining / months) : null;
}

// The day the goal is reached when the user keeps reserving `pace` a month.
function projectedDate(remaining, pace) {
  if (remaining <= 0 || !(pace > 0)) return null;
  const today = new Date();
  // Months ahead on the same day, or the month's last day when it is shorter.
  const day = new Date(today.getFullYear(), today.getMonth() + Math.ceil(remaining / pace), 1);
  day.setDate(Math.min(today.getDate(), new Date(day.getFullYear(), day.getMonth() + 1, 0).getDate()));
  const pad = (n) => String(n).padStart(2, '0');
  return `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
}

const MEASURED_MONTHS = 3;
// Beyond this share of the free saving a month, a goal's effort is tight.
const TIGHT_SHARE = 0.8;
const MEASURED_MS = 90 * 24 * 3600 * 1000;

// What the last three months show: what the user reserved for this goal a
// month, from the first reservation on, and, once the user's history covers
// the three months, what they put aside a month (income − money out, in the
// goal's currency). A shorter history measures no saving, and its pace makes
// no projected date yet (`measured` false).
function measuredMonths(store, user, goal, now = Date.now()) {
  const { userRows } = require('../assistant_figures');
  const since = now - MEASURED_MS;
  const reserved = data(store).movements
    .filter((m) => m.goalId === goal.id && Date.parse(m.createdAt) >= since)
    .reduce((sum, m) => sum + m.amount, 0);
  const paceMonthly = round2(Math.max(0, reserved / MEASURED_MONTHS));
  const rows = userRows(store, user);
  const first = rows.reduce((min, r) => (r.date.getTime() < min ? r.date.getTime() : min), Infinity);
  if (!(first <= since)) return { capacityMonthly: null, paceMonthly, measured: false };
  const saved = rows.filter((r) => r.devise === goal.devise && r.date.getTime() >= since && r.date.getTime() <= now)
    .reduce((sum, r) => sum + r.flow, 0);
  return { capacityMonthly: round2(saved / MEASURED_MONTHS), paceMonthly, measured: true };
}

function badRequest(res, message) {
  return res.status(400).json({ statusCode: 400, message, error: 'Bad Request' });
}

const CHECKS = {
  name: (v) => typeof v === 'string' && v.trim().length > 0,
  icon: (v) => typeof v === 'string' && v.length > 0,
  kind: (v) => KINDS.includes(v),
  targetAmount: (v) => typeof v === 'number' && Number.isFinite(v) && v > 0,
  devise: (v) => typeof v === 'string' && /^[A-Za-z]{3,5}$/.test(v),
  deadline: (v) => v === null || isDay(v),
  note: (v) => v === null || typeof v === 'string',
  status: (v) => STATUSES.includes(v),
};

function invalid(body, keys, required) {
  return keys.filter((k) => (body[k] === undefined ? required.includes(k) : !CHECKS[k](body[k])))
    .map((k) => `${k} is invalid`);
}

function settleStatus(goal, allocated) {
  if (goal.status === 'active' && allocated >= goal.targetAmount) goal.status = 'achieved';
  else if (goal.status === 'achieved' && allocated < goal.targetAmount) goal.status = 'active';
}

module.exports = function register(app, ctx) {
  const { store } = ctx;
  const own = (req) => data(store).goals.find((g) => String(g.id) === req.params.id && g.userId === req.user.id);
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Goal not found' });
  const send = (req, res, goal, status = 200) => res.status(status).json(publicGoal(store, req.user, goal));

  app.get('/goals', requireUser, (req, res) => {
    res.json(data(store).goals.filter((g) => g.userId === req.user.id).map((g) => publicGoal(store, req.user, g)));
  });

  app.get('/goals/wallets/availability', requireUser, (req, res) => {
    res.json(walletsOf(store, req.user).map((w) => ({
      walletId: w.id, walletName: w.name, walletIcon: w.icon, devise: w.devise,
      available: round2(w.montant - reservedIn(store, req.user, w.id)),
    })));
  });

  app.get('/goals/:id/movements', requireUser, (req, res) => {
    const goal = own(req);
    if (!goal) return notFound(res);
    res.json(data(store).movements.filter((m) => m.goalId === goal.id).slice().reverse());
  });

  app.get('/goals/:id/plan', requireUser, (req, res) => {
    const goal = own(req);
    if (!goal) return notFound(res);
    const view = publicGoal(store, req.user, goal);
    const remaining = round2(Math.max(0, goal.targetAmount - view.allocated));
    const committed = data(store).goals
      .filter((g) => g.userId === req.user.id && g !== goal && g.status === 'active')
      .reduce((sum, g) => sum + (monthlyNeed(g, publicGoal(store, req.user, g).allocated) || 0), 0);
    const { capacityMonthly, paceMonthly, measured } = measuredMonths(store, req.user, goal);
    const monthlyNeeded = monthlyNeed(goal, view.allocated);
    const availableCapacity = capacityMonthly === null ? null : round2(capacityMonthly - committed);
    let feasibility = 'unknown';
    if (goal.status === 'achieved' || remaining <= 0) feasibility = 'achieved';
    else if (!goal.deadline) feasibility = 'no_deadline';
    else if (monthsUntil(goal.deadline) === 0) feasibility = 'overdue';
    else if (availableCapacity !== null && monthlyNeeded !== null) {
      // Measured months give a verdict: the effort against what is left of the saving each month.
      if (monthlyNeeded > availableCapacity) feasibility = 'unrealistic';
      else if (monthlyNeeded > TIGHT_SHARE * availableCapacity) feasibility = 'tight';
      else feasibility = 'on_track';
    }
    res.json({
      remaining, monthlyNeeded, capacityMonthly, committedMonthly: round2(committed), availableCapacity, feasibility,
      paceMonthly, projectedDate: measured ? projectedDate(remaining, paceMonthly) : null, suggestedDeadline: null,
      cutSuggestions: [],
    });
  });

  app.post('/goals', requireUser, (req, res) => {
    const body = req.body || {};
    const errors = invalid(body, ['name', 'icon', 'kind', 'targetAmount', 'devise', 'deadline', 'note'],
      ['name', 'icon', 'kind', 'targetAmount', 'devise']);
    if (errors.length) return badRequest(res, errors);
    const goal = {
      id: data(store).nextId++, userId: req.user.id, name: body.name.trim(), icon: body.icon, kind: body.kind,
      targetAmount: body.targetAmount, devise: body.devise.toUpperCase(), deadline: body.deadline || null,
      status: 'active', note: body.note || null, allocations: {}, createdAt: new Date().toISOString(),
    };
    data(store).goals.push(goal);
    send(req, res, goal, 201);
  });

  app.patch('/goals/:id', requireUser, (req, res) => {
    const goal = own(req);
    if (!goal) return notFound(res);
    const body = req.body || {};
    const keys = ['name', 'icon', 'kind', 'targetAmount', 'deadline', 'note', 'status'];
    const errors = invalid(body, keys, []);
    if (errors.length) return badRequest(res, errors);
    for (const key of keys) {
      if (body[key] !== undefined) goal[key] = key === 'name' ? body.name.trim() : body[key];
    }
    if (goal.note === '') goal.note = null;
    if (body.status === undefined) settleStatus(goal, publicGoal(store, req.user, goal).allocated);
    send(req, res, goal);
  });

  app.post('/goals/:id/allocations', requireUser, (req, res) => {
    const goal = own(req);
    if (!goal) return notFound(res);
    const body = req.body || {};
    const amount = body.amount;
    if (!Number.isInteger(body.walletId) || typeof amount !== 'number' || !Number.isFinite(amount) || amount === 0) {
      return badRequest(res, ['walletId and a non-zero amount are required']);
    }
    if (body.note !== undefined && body.note !== null && typeof body.note !== 'string') {
      return badRequest(res, ['note is invalid']);
    }
    const wallet = walletsOf(store, req.user).find((w) => w.id === body.walletId);
    if (!wallet) return res.status(404).json({ statusCode: 404, message: 'Wallet not found' });
    if (goal.status === 'archived') return badRequest(res, 'GOAL_NOT_ACTIVE');
    if (wallet.devise !== goal.devise) return badRequest(res, 'GOAL_CURRENCY_MISMATCH');
    const held = goal.allocations[wallet.id] || 0;
    if (amount > 0 && amount > round2(wallet.montant - reservedIn(store, req.user, wallet.id))) {
      return badRequest(res, ['GOAL_INSUFFICIENT_AVAILABLE']);
    }
    if (amount < 0 && -amount > held) return badRequest(res, ['GOAL_RELEASE_TOO_MUCH']);
    const next = round2(held + amount);
    if (next === 0) delete goal.allocations[wallet.id];
    else goal.allocations[wallet.id] = next;
    data(store).movements.push({
      id: data(store).nextMovementId++, goalId: goal.id, walletName: wallet.name, amount,
      note: body.note || null, createdAt: new Date().toISOString(),
    });
    settleStatus(goal, publicGoal(store, req.user, goal).allocated);
    send(req, res, goal, 201);
  });

  app.delete('/goals/:id', requireUser, (req, res) => {
    const goal = own(req);
    if (!goal) return notFound(res);
    const d = data(store);
    d.goals.splice(d.goals.indexOf(goal), 1);
    d.movements = d.movements.filter((m) => m.goalId !== goal.id);
    res.json({ message: 'Goal deleted' });
  });
};
