// What the stand-in's assistant says, computed from the user's own wallets and
// transactions: the recap data map that the client's recap card reads, and a
// short answer to a question (the balance, the month's spending). The figures
// follow the client's own rules, so a recap agrees with the statistics page:
// a transfer between the user's wallets moves nothing but its fee, any other
// transfer and every fee are money out, categories are named from their
// records, and a period is compared with the one the statistics page takes.
// Periods are in the server's local time, which is the user's when the app runs beside it.
// The goal plan measures what the user puts aside with the same rows.
'use strict';

const DAY_MS = 24 * 3600 * 1000;

const startOfDay = (d) => new Date(d.getFullYear(), d.getMonth(), d.getDate());
const addDays = (d, n) => new Date(d.getFullYear(), d.getMonth(), d.getDate() + n);
const daysBetween = (from, to) => Math.round((startOfDay(to) - startOfDay(from)) / DAY_MS);
const round2 = (v) => Math.round(v * 100) / 100;
const pick = (lang, fr, en) => (lang === 'en' ? en : fr);

// "YYYY-MM-DD" as a local day, or null.
function dayOf(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text || ''));
  return m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : null;
}

// 150000 → "150 000" (fr) or "150,000" (en), 42500.5 → "42 500,50" or
// "42,500.50": the app's amounts (cents only when there are some) in the
// marks of the user's language.
function amountText(value, lang) {
  const decimals = round2(value) === Math.round(value) ? 0 : 2;
  return new Intl.NumberFormat(pick(lang, 'fr-FR', 'en-US'),
    { minimumFractionDigits: decimals, maximumFractionDigits: decimals }).format(value);
}
const money = (value, devise, lang) => `${amountText(value, lang)} ${devise}`;
// A wallet's currency; a blank one is MGA, as the app reads it.
const deviseOf = (wallet) => (typeof wallet.devise === 'string' && wallet.devise.trim() ? wallet.devise : 'MGA');

function capitalized(text) {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// The period of a recap request: its days [from, to), its subtitle, and the
// period it is compared with [previousFrom, previousTo). Null when the request does not read.
function periodOf(request, now) {
  const today = startOfDay(now);
  const tomorrow = addDays(today, 1);
  const monthName = (d, lang) => capitalized(new Intl.DateTimeFormat(pick(lang, 'fr-FR', 'en-US'),
    { month: 'long', year: 'numeric' }).format(d));
  // The same number of days from `start`.
  const sameLength = (from, to, start) => ({ previousFrom: start, previousTo: addDays(start, daysBetween(from, to)) });
  switch (request.period) {
    case 'day':
      return { from: today, to: tomorrow, ...sameLength(today, tomorrow, addDays(today, -1)),
               subtitle: { fr: "Aujourd'hui", en: 'Today' },
               compare: { fr: 'par rapport à hier', en: 'compared with yesterday' } };
    case 'week': {
      const monday = addDays(today, -((today.getDay() + 6) % 7));
      return { from: monday, to: tomorrow, ...sameLength(monday, tomorrow, addDays(monday, -7)),
               subtitle: { fr: 'Cette semaine', en: 'This week' },
               compare: { fr: 'par rapport à la semaine dernière', en: 'compared with last week' } };
    }
    case 'month': {
      const year = Number.isInteger(request.year) ? request.year : today.getFullYear();
      const month = Number.isInteger(request.month) ? request.month - 1 : today.getMonth();
      if (month < 0 || month > 11) return null;
      const first = new Date(year, month, 1);
      const next = new Date(year, month + 1, 1);
      const before = new Date(year, month - 1, 1);
      // As the statistics page: a month under way against the same days of
      // the month before, a whole month against the whole month before.
      const to = next < tomorrow ? next : tomorrow;
      const compared = to < next ? sameLength(first, to, before) : { previousFrom: before, previousTo: first };
      return { from: first, to, ...compared,
               subtitle: { fr: monthName(first, 'fr'), en: monthName(first, 'en') },
               compare: { fr: 'par rapport au mois précédent', en: 'compared with the month before' } };
    }
    case 'range': {
      const from = dayOf(request.from);
      const last = dayOf(request.to);
      if (!from || !last || last < from) return null;
      const to = addDays(last, 1);
      return { from, to, ...sameLength(from, to, addDays(from, -daysBetween(from, to))),
               subtitle: { fr: `Du ${request.from} au ${request.to}`, en: `From ${request.from} to ${request.to}` },
               compare: { fr: 'par rapport à la période précédente', en: 'compared with the period before' } };
    }
    default:
      return null;
  }
}

// The signed change a row makes to the user's money, its fee included, as the
// client counts it: positive in, negative out, 0 for nothing.
function flowOf(row, category, transfer) {
  const amount = Number(row.montant) || 0;
  const fee = Number(row.fee) > 0 ? Number(row.fee) : 0;
  if (transfer) return -((row.isFeeInternal === true ? 0 : amount) + fee);
  if (category && category.type === 'income') return amount;
  if (category && category.type === 'expense') return -(amount + fee);
  return -((row.isFeeExternal === true ? amount : 0) + fee);
}

// The user's rows with their category record, transfer flag, flow, currency and local date.
function userRows(store, user) {
  const { TYPES, findCategory } = require('./routes/transaction');
  const { walletsOfUser } = require('./routes/wallet');
  const devises = new Map(walletsOfUser(store, user.id).map((w) => [w.id, deviseOf(w)]));
  const shared = store.data.collections.transactions;
  const rows = shared && Array.isArray(shared.rows) ? shared.rows : [];
  return rows.filter((r) => r.userId === user.id).map((r) => {
    const category = r.categorieId == null ? null : findCategory(store, user, r.categorieId);
    const type = TYPES.find((t) => t.id === r.typeId);
    const transfer = Boolean(type && type.is_transfer);
    return {
      row: r, category, transfer, flow: flowOf(r, category, transfer), amount: Number(r.montant) || 0,
      devise: devises.get(r.walletId) || 'MGA', date: new Date(r.dateTransaction),
    };
  });
}

// Money in and out (fees and transfers leaving the wallets included), the net
// they make, and the amount moved by transfers.
function totalsOf(rows) {
  const totals = { expense: 0, income: 0, transfer: 0, net: 0, count: rows.length };
  for (const r of rows) {
    if (r.flow > 0) totals.income += r.flow;
    else totals.expense -= r.flow;
    if (r.transfer) totals.transfer += r.amount;
  }
  totals.net = totals.income - totals.expense;
  for (const key of ['expense', 'income', 'transfer', 'net']) totals[key] = round2(totals[key]);
  return totals;
}

// The lines of one side as the statistics page draws them: one per category
// record, with its names; the transfers that leave the wallets (and their
// fees) on one line; money out without a category on an "other" line.
function categoriesOf(rows, side) {
  const lines = new Map();
  let total = 0;
  for (const r of rows) {
    if (side === 'income' ? !(r.flow > 0) : !(r.flow < 0)) continue;
    const amount = Math.abs(r.flow);
    let key;
    let name;
    if (r.transfer) {
      key = 'transfers';
      name = { fr: 'Transferts sortants', en: 'Outgoing transfers' };
    } else if (r.category) {
      key = `c${r.category.id}`;
      name = { ...r.category.value };
    } else {
      key = 'none';
      name = { fr: 'Autre', en: 'Other' };
    }
    const line = lines.get(key) || { name, amount: 0, isCategory: Boolean(r.category) && !r.transfer };
    line.amount += amount;
    lines.set(key, line);
    total += amount;
  }
  if (total <= 0) return [];
  return [...lines.values()].sort((a, b) => b.amount - a.amount).map((line) => ({
    ...line, amount: round2(line.amount), share: Math.round((line.amount / total) * 1000) / 10,
  }));
}

const publicLines = (lines) => lines.map(({ name, amount, share }) => ({ name, amount, share }));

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

// The figures of a request: the recap data map, and the spending lines it was built from.
function recapFigures(store, user, request, now) {
  const period = periodOf(request, now);
  if (!period) return null;
  const all = userRows(store, user);
  const within = (from, to) => all.filter((r) => r.date >= from && r.date < to);
  const current = within(period.from, period.to);
  const devise = mainDevise(store, user, current);
  const mine = current.filter((r) => r.devise === devise);
  const before = within(period.previousFrom, period.previousTo).filter((r) => r.devise === devise);
  const totals = totalsOf(mine);
  const data = {
    v: 1, kind: request.period, devise,
    title: { fr: 'Ton récapitulatif', en: 'Your recap' },
    subtitle: period.subtitle,
    totals,
  };
  if (totals.count === 0) return { data, spending: [] };
  const previous = totalsOf(before);
  data.previous = { expense: previous.expense, income: previous.income, transfer: previous.transfer };
  data.compareLabel = period.compare;
  const spending = categoriesOf(mine, 'expense');
  data.expenseCategories = publicLines(spending);
  data.incomeCategories = publicLines(categoriesOf(mine, 'income'));
  const biggest = mine.filter((r) => !r.transfer && r.flow < 0).sort((a, b) => a.flow - b.flow)[0];
  if (biggest) {
    data.biggestExpense = {
      amount: round2(-biggest.flow), description: biggest.row.description || '',
      category: biggest.category ? { ...biggest.category.value } : { fr: '', en: '' },
      date: biggest.row.dateTransaction,
    };
  }
  const days = Math.max(1, daysBetween(period.from, period.to < addDays(now, 1) ? period.to : addDays(now, 1)));
  data.dailyAverage = round2(totals.expense / days);
  const others = [...new Set(current.map((r) => r.devise))].filter((d) => d !== devise);
  if (others.length) {
    data.otherCurrencies = others.map((d) => {
      const t = totalsOf(current.filter((r) => r.devise === d));
      return { devise: d, expense: t.expense, income: t.income, transfer: t.transfer };
    });
  }
  return { data, spending };
}

// The recap data map of a request, or null when the request does not read.
function recapData(store, user, request, now = new Date()) {
  const figures = recapFigures(store, user, request, now);
  return figures ? figures.data : null;
}

// "**150 000 MGA** (Espèces : 150 000 MGA)": the total per currency of some
// wallets, then each wallet.
function walletsText(wallets, lang) {
  const totals = new Map();
  for (const w of wallets) {
    const devise = deviseOf(w);
    totals.set(devise, (totals.get(devise) || 0) + Number(w.montant));
  }
  const total = [...totals.entries()].map(([d, v]) => `**${money(round2(v), d, lang)}**`)
    .join(pick(lang, ' et ', ' and '));
  const detail = wallets.map((w) => pick(lang, `${w.name} : `, `${w.name}: `) + money(Number(w.montant), deviseOf(w), lang))
    .join(pick(lang, ', ', '; '));
  return `${total} (${detail})`;
}

// The balance as the home shows it: the everyday wallets' total per currency;
// what sits in savings wallets is named apart (rewards wallets count nowhere).
function balanceSentence(store, user, lang) {
  const { walletsOfUser } = require('./routes/wallet');
  const wallets = walletsOfUser(store, user.id).filter((w) => !w.isRewardsWallet);
  if (!wallets.length) {
    return pick(lang, "Tu n'as pas encore de portefeuille.", "You don't have any wallet yet.");
  }
  const everyday = wallets.filter((w) => !w.isEpargne);
  const savings = wallets.filter((w) => w.isEpargne);
  const sentences = [];
  if (everyday.length) {
    const text = walletsText(everyday, lang);
    sentences.push(pick(lang, `Ton solde est de ${text}.`, `Your balance is ${text}.`));
  }
  if (savings.length) {
    const text = walletsText(savings, lang);
    sentences.push(everyday.length ? pick(lang, `En épargne, tu as en plus ${text}.`, `In savings, you also have ${text}.`)
      : pick(lang, `Tout ton argent est en épargne : ${text}.`, `All your money is in savings: ${text}.`));
  }
  return sentences.join(' ');
}

function spendingSentence(store, user, lang, now) {
  const { data, spending } = recapFigures(store, user, { period: 'month' }, now);
  const { expense, count } = data.totals;
  if (!count || expense <= 0) {
    return pick(lang, "Tu n'as rien dépensé ce mois-ci.", "You haven't spent anything this month.");
  }
  const top = spending.find((line) => line.isCategory && line.name[lang]);
  const spent = `**${money(expense, data.devise, lang)}**`;
  const mostly = top ? pick(lang, `, surtout en ${top.name.fr} (${money(top.amount, data.devise, lang)})`,
    `, mostly on ${top.name.en} (${money(top.amount, data.devise, lang)})`) : '';
  return pick(lang, `Ce mois-ci, tu as dépensé ${spent}${mostly}.`, `This month you spent ${spent}${mostly}.`);
}

// A short answer from the user's figures: the balance, the month's spending, or both.
function replyTo(store, user, question, lang, now = new Date()) {
  const text = String(question || '').toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');
  const aboutBalance = /solde|balance|portefeuille|wallet|argent|money|reste|left/.test(text);
  const aboutSpending = /depens|spen|budget|mois|month|achat/.test(text);
  const parts = [];
  if (aboutBalance || !aboutSpending) parts.push(balanceSentence(store, user, lang));
  if (aboutSpending || !aboutBalance) parts.push(spendingSentence(store, user, lang, now));
  return parts.join(' ');
}

module.exports = { recapData, replyTo, userRows };
