// What the stand-in's assistant says, computed from the user's own wallets and
// transactions: the recap data map that the client's recap card reads, and a
// short answer to a question (the balance, the month's spending). Periods are
// in the server's local time, which is the user's when the app runs beside it.
'use strict';

const DAY_MS = 24 * 3600 * 1000;
const TOP_CATEGORIES = 4;

const startOfDay = (d) => new Date(d.getFullYear(), d.getMonth(), d.getDate());
const addDays = (d, n) => new Date(d.getFullYear(), d.getMonth(), d.getDate() + n);
const round2 = (v) => Math.round(v * 100) / 100;

// "YYYY-MM-DD" as a local day, or null.
function dayOf(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text || ''));
  return m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : null;
}

// 150000 → "150 000", 42500.5 → "42 500.50": as the app writes amounts.
function amountText(value) {
  const whole = Math.round(value) === round2(value);
  const [integer, fraction] = Math.abs(value).toFixed(whole ? 0 : 2).split('.');
  const grouped = integer.replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  return (value < 0 ? '-' : '') + grouped + (fraction ? `.${fraction}` : '');
}
const money = (value, devise) => `${amountText(value)} ${devise}`;

function capitalized(text) {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// The period of a recap request: its days [from, to), the days counted for the
// daily average, its subtitle and what it is compared with. Null when the request does not read.
function periodOf(request, now) {
  const today = startOfDay(now);
  const tomorrow = addDays(today, 1);
  const monthName = (d, lang) => capitalized(new Intl.DateTimeFormat(lang === 'en' ? 'en-US' : 'fr-FR',
    { month: 'long', year: 'numeric' }).format(d));
  switch (request.period) {
    case 'day':
      return { from: today, to: tomorrow, subtitle: { fr: "Aujourd'hui", en: 'Today' },
               compare: { fr: "par rapport à hier", en: 'compared with yesterday' } };
    case 'week': {
      const monday = addDays(today, -((today.getDay() + 6) % 7));
      return { from: monday, to: tomorrow, subtitle: { fr: 'Cette semaine', en: 'This week' },
               compare: { fr: 'par rapport à la semaine dernière', en: 'compared with last week' } };
    }
    case 'month': {
      const year = Number.isInteger(request.year) ? request.year : today.getFullYear();
      const month = Number.isInteger(request.month) ? request.month - 1 : today.getMonth();
      if (month < 0 || month > 11) return null;
      const first = new Date(year, month, 1);
      const next = new Date(year, month + 1, 1);
      return { from: first, to: next < tomorrow ? next : tomorrow,
               subtitle: { fr: monthName(first, 'fr'), en: monthName(first, 'en') },
               compare: { fr: 'par rapport au mois précédent', en: 'compared with the month before' } };
    }
    case 'range': {
      const from = dayOf(request.from);
      const last = dayOf(request.to);
      if (!from || !last || last < from) return null;
      return { from, to: addDays(last, 1),
               subtitle: { fr: `Du ${request.from} au ${request.to}`, en: `From ${request.from} to ${request.to}` },
               compare: { fr: 'par rapport à la période précédente', en: 'compared with the period before' } };
    }
    default:
      return null;
  }
}

// The user's rows with their kind, amount, fee, currency and local date.
function userRows(store, user) {
  const { kindOf } = require('./routes/transaction');
  const { walletsOfUser } = require('./routes/wallet');
  const devises = new Map(walletsOfUser(store, user.id).map((w) => [w.id, w.devise]));
  const shared = store.data.collections.transactions;
  const rows = shared && Array.isArray(shared.rows) ? shared.rows : [];
  return rows.filter((r) => r.userId === user.id).map((r) => ({
    row: r, kind: kindOf(r), amount: Number(r.montant) || 0, fee: Number(r.fee) || 0,
    devise: devises.get(r.walletId) || 'MGA', date: new Date(r.dateTransaction),
  }));
}

// Expenses count their fee and the fees of transfers (money out); the net is
// what the balances moved: internal transfers only lose their fee.
function totalsOf(rows) {
  const totals = { expense: 0, income: 0, transfer: 0, net: 0, count: rows.length };
  for (const r of rows) {
    if (r.kind === 'income') {
      totals.income += r.amount;
      totals.net += r.amount;
    } else if (r.kind === 'transfer') {
      totals.transfer += r.amount;
      totals.expense += r.fee;
      totals.net -= (r.row.walletReceiverId == null ? r.amount : 0) + r.fee;
    } else {
      totals.expense += r.amount + r.fee;
      totals.net -= r.amount + r.fee;
    }
  }
  for (const key of ['expense', 'income', 'transfer', 'net']) totals[key] = round2(totals[key]);
  return totals;
}

function categoryName(store, user, id) {
  const { findCategory } = require('./routes/transaction');
  const category = id == null ? null : findCategory(store, user, id);
  return category ? { ...category.value } : { fr: '', en: '' };
}

// The largest categories of one kind, the rest in an "other" bucket.
function categoriesOf(store, user, rows, kind) {
  const sums = new Map();
  for (const r of rows.filter((x) => x.kind === kind)) {
    const key = r.row.categorieId ?? null;
    sums.set(key, (sums.get(key) || 0) + r.amount);
  }
  const total = [...sums.values()].reduce((a, b) => a + b, 0);
  if (total <= 0) return [];
  const sorted = [...sums.entries()].sort((a, b) => b[1] - a[1]);
  const share = (amount) => Math.round((amount / total) * 1000) / 10;
  const shown = sorted.slice(0, TOP_CATEGORIES).map(([id, amount]) => ({
    name: categoryName(store, user, id), amount: round2(amount), share: share(amount),
  }));
  const rest = sorted.slice(TOP_CATEGORIES).reduce((sum, [, amount]) => sum + amount, 0);
  if (rest > 0) shown.push({ name: { fr: 'Autres', en: 'Other' }, amount: round2(rest), share: share(rest), other: true });
  return shown;
}

// The currency with the most rows, else the first wallet's, else MGA.
function mainDevise(store, user, rows) {
  const counts = new Map();
  for (const r of rows) counts.set(r.devise, (counts.get(r.devise) || 0) + 1);
  const best = [...counts.entries()].sort((a, b) => b[1] - a[1])[0];
  if (best) return best[0];
  const { walletsOfUser } = require('./routes/wallet');
  const first = walletsOfUser(store, user.id)[0];
  return first ? first.devise : 'MGA';
}

// The recap data map of a request, or null when the request does not read.
function recapData(store, user, request, now = new Date()) {
  const period = periodOf(request, now);
  if (!period) return null;
  const all = userRows(store, user);
  const within = (from, to) => all.filter((r) => r.date >= from && r.date < to);
  const current = within(period.from, period.to);
  const devise = mainDevise(store, user, current);
  const mine = current.filter((r) => r.devise === devise);
  const length = period.to - period.from;
  const before = within(new Date(period.from.getTime() - length), period.from).filter((r) => r.devise === devise);
  const totals = totalsOf(mine);
  const data = {
    v: 1, kind: request.period, devise,
    title: { fr: 'Ton récapitulatif', en: 'Your recap' },
    subtitle: period.subtitle,
    totals,
  };
  if (totals.count === 0) return data;
  const previous = totalsOf(before);
  data.previous = { expense: previous.expense, income: previous.income, transfer: previous.transfer };
  data.compareLabel = period.compare;
  data.expenseCategories = categoriesOf(store, user, mine, 'expense');
  data.incomeCategories = categoriesOf(store, user, mine, 'income');
  const biggest = mine.filter((r) => r.kind === 'expense').sort((a, b) => b.amount - a.amount)[0];
  if (biggest) {
    data.biggestExpense = {
      amount: biggest.amount, description: biggest.row.description || '',
      category: categoryName(store, user, biggest.row.categorieId), date: biggest.row.dateTransaction,
    };
  }
  const days = Math.max(1, Math.round((Math.min(period.to, startOfDay(addDays(now, 1))) - period.from) / DAY_MS));
  data.dailyAverage = round2(totals.expense / days);
  const others = [...new Set(current.map((r) => r.devise))].filter((d) => d !== devise);
  if (others.length) {
    data.otherCurrencies = others.map((d) => {
      const t = totalsOf(current.filter((r) => r.devise === d));
      return { devise: d, expense: t.expense, income: t.income, transfer: t.transfer };
    });
  }
  return data;
}

// The balance of the user's wallets per currency (rewards wallets aside).
function balanceSentence(store, user, lang) {
  const { walletsOfUser } = require('./routes/wallet');
  const wallets = walletsOfUser(store, user.id).filter((w) => !w.isRewardsWallet && w.status === 'active');
  if (!wallets.length) {
    return lang === 'en' ? "You don't have any wallet yet." : "Tu n'as pas encore de portefeuille.";
  }
  const totals = new Map();
  for (const w of wallets) totals.set(w.devise, (totals.get(w.devise) || 0) + Number(w.montant));
  const total = [...totals.entries()].map(([d, v]) => `**${money(round2(v), d)}**`).join(lang === 'en' ? ' and ' : ' et ');
  const detail = wallets.map((w) => `${w.name} ${money(Number(w.montant), w.devise)}`).join(', ');
  return lang === 'en' ? `Your balance is ${total} (${detail}).` : `Ton solde est de ${total} (${detail}).`;
}

function spendingSentence(store, user, lang, now) {
  const recap = recapData(store, user, { period: 'month' }, now);
  const { expense, count } = recap.totals;
  if (!count || expense <= 0) {
    return lang === 'en' ? "You haven't spent anything this month." : "Tu n'as rien dépensé ce mois-ci.";
  }
  const top = (recap.expenseCategories || []).find((c) => !c.other && c.name[lang]);
  const spent = `**${money(expense, recap.devise)}**`;
  const mostly = top ? (lang === 'en' ? `, mostly on ${top.name.en} (${money(top.amount, recap.devise)})`
    : `, surtout en ${top.name.fr} (${money(top.amount, recap.devise)})`) : '';
  return lang === 'en' ? `This month you spent ${spent}${mostly}.` : `Ce mois-ci, tu as dépensé ${spent}${mostly}.`;
}

// A short answer from the user's figures: the balance, the month's spending, or both.
function replyTo(store, user, question, lang, now = new Date()) {
  const text = String(question || '').toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');
  const aboutBalance = /solde|balance|portefeuille|wallet|argent|money/.test(text);
  const aboutSpending = /depens|spen|budget|mois|month|achat/.test(text);
  const parts = [];
  if (aboutBalance || !aboutSpending) parts.push(balanceSentence(store, user, lang));
  if (aboutSpending || !aboutBalance) parts.push(spendingSentence(store, user, lang, now));
  return parts.join(' ');
}

module.exports = { recapData, replyTo, amountText };
