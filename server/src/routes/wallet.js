// Wallets, wallet types (global and the user's custom ones), currencies and
// the home-dashboard preferences. The user comes from the token; another
// user's wallet answers 404. Every change is announced on the "/wallet"
// channel to the owner's room.
'use strict';
const { requireUser, sameUser } = require('../identity');
const { emitToUser } = require('../sockets');

const CREATED = '2025-01-01T00:00:00.000Z';

const CATEGORIES = [
  { id: 1, value: { fr: 'Espèces', en: 'Cash' }, status: 'active', icon: 'cash' },
  { id: 2, value: { fr: 'Mobile Money', en: 'Mobile Money' }, status: 'active', icon: 'mobile_money' },
  { id: 3, value: { fr: 'Banque', en: 'Bank' }, status: 'active', icon: 'bank' },
  { id: 4, value: { fr: 'Carte bancaire', en: 'Bank card' }, status: 'active', icon: 'credit_card' },
  { id: 5, value: { fr: 'Épargne', en: 'Savings' }, status: 'active', icon: 'savings' },
].concat(catalogue(10, [
  // The guided setup sorts these by icon key: Mobile Money operators,
  // Madagascar banks, French banks, then online accounts and the rest.
  ['MVola', 'mvola.png'], ['Orange Money', 'orange.png'], ['Airtel Money', 'airtel.png'],
  ['BOA Madagascar', 'boa.png'], ['BNI Madagascar', 'bni.png'], ['BFV-SG', 'bfv.png'], ['BRED Madagascar', 'bred.png'],
  ['MCB Madagascar', 'mcb.png'], ['Baobab Banque', 'baobab.png'], ['BMOI', 'bmoi.png'],
  ['AccèsBanque', 'accesbanque.png'], ['SBM Madagascar', 'sbm.png'], ['BGFIBank', 'bgfi.png'],
  ['BNP Paribas', 'bnp.png'], ['Société Générale', 'sg.png'], ['Crédit Agricole', 'creditagricole.png'],
  ['La Banque Postale', 'labanquepostale.png'], ["Caisse d'Épargne", 'caisseepargne.png'],
  ['Banque Populaire', 'banquepopulaire.png'], ['LCL', 'lcl.png'], ['Crédit Mutuel', 'creditmutuel.png'],
  ['CIC', 'cic.png'], ['BoursoBank', 'boursobank.png'], ['Fortuneo', 'fortuneo.png'], ['Hello bank!', 'hellobank.png'],
  ['Revolut', 'revolut.png'], ['Wise', 'wise.png'], ['PayPal', 'paypal.png'], ['N26', 'n26.png'],
  ['Nickel', 'nickel.png'], ['VanillaPay', 'vanillapay.png'], ['RedotPay', 'redotpay.png'], ['Qonto', 'qonto.png'],
  ['Shine', 'shine.png'], ['Trade Republic', 'traderepublic.png'], ['bunq', 'bunq.png'], ['Skrill', 'skrill.png'],
  ['Binance', 'binance.png'], ['Western Union', 'westernunion.png'], ['Payoneer', 'payoneer.png'],
]));

function catalogue(firstId, rows) {
  return rows.map(([name, icon], i) => ({ id: firstId + i, value: { fr: name, en: name }, status: 'active', icon }));
}

const DEVISES = [
  { id: 1, symbole: 'MGA', status: 'active' },
  { id: 2, symbole: 'EUR', status: 'active' },
  { id: 3, symbole: 'USD', status: 'active' },
];

function seedWallet(id, userId, type, name, montant, extra = {}) {
  return {
    id, type, name, dateCreation: CREATED, userId, devise: 'MGA', montant, status: 'active',
    isEpargne: false, isRewardsWallet: false, homeOrder: null, isHiddenHome: false, ...extra,
  };
}

function data(store) {
  return store.collection('wallets', () => ({
    nextId: 100,
    nextCategoryId: 100,
    customCategories: [],
    wallets: [
      seedWallet(1, 1, 1, 'Espèces', 150000, { homeOrder: 0 }),
      seedWallet(2, 1, 2, 'Mobile Money', 42500.5, { homeOrder: 1 }),
      seedWallet(3, 1, 5, 'Épargne', 500000, { isEpargne: true, homeOrder: 2 }),
      seedWallet(4, 1, 1, 'Points fidélité', 120, { isRewardsWallet: true }),
      seedWallet(5, 2, 1, 'Cash', 20, { devise: 'EUR' }),
    ],
  }));
}

function categoriesFor(store, user) {
  return CATEGORIES.concat(data(store).customCategories.filter((c) => c.userId === user.id));
}

function categoryRow(category) {
  return { id: category.id, value: category.value, status: category.status, icon: category.icon ?? null };
}

// The wallet as the server sends it: the balance as decimal text, with its
// type and currency nested.
function publicWallet(store, wallet) {
  const category = CATEGORIES.concat(data(store).customCategories).find((c) => c.id === wallet.type);
  const devise = DEVISES.find((d) => d.symbole === wallet.devise);
  return {
    ...wallet,
    montant: Number(wallet.montant).toFixed(2),
    category: category ? categoryRow(category) : null,
    deviseRelation: devise || null,
  };
}

function badRequest(res, messages) {
  return res.status(400).json({ statusCode: 400, message: messages, error: 'Bad Request' });
}

const isText = (v) => typeof v === 'string' && v.trim().length > 0;
const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);

module.exports = function register(app, ctx) {
  const { store, io } = ctx;
  const announce = (user, event, payload) => emitToUser(io, '/wallet', user.id, event, payload);
  const own = (req) => data(store).wallets.filter((w) => w.userId === req.user.id);
  const ownWallet = (req, id) => own(req).find((w) => w.id === Number(id));
  const knownType = (req, type) => categoriesFor(store, req.user).some((c) => c.id === type);

  app.get('/wallet/user/:userId', requireUser, sameUser('userId'), (req, res) => {
    res.json(own(req).map((w) => publicWallet(store, w)));
  });

  app.get('/wallet/devises/all', requireUser, (req, res) => res.json(DEVISES));

  app.get('/wallet/categories/all', requireUser, (req, res) => res.json(CATEGORIES.map(categoryRow)));

  app.get('/wallet/categories/user/:userId', requireUser, sameUser('userId'), (req, res) => {
    res.json(categoriesFor(store, req.user).map(categoryRow));
  });

  app.post('/wallet/categories/custom', requireUser, (req, res) => {
    const { name } = req.body || {};
    if (!isText(name)) return badRequest(res, ['name should not be empty']);
    const category = { id: data(store).nextCategoryId++, value: { fr: name.trim(), en: name.trim() },
                       status: 'pending', icon: null, userId: req.user.id };
    data(store).customCategories.push(category);
    res.status(201).json(categoryRow(category));
  });

  app.post('/wallet', requireUser, (req, res) => {
    const body = req.body || {};
    const errors = [];
    if (!Number.isInteger(body.type) || !knownType(req, body.type)) errors.push('type must be a known wallet type');
    if (!isText(body.name)) errors.push('name should not be empty');
    if (!DEVISES.some((d) => d.symbole === body.devise)) errors.push('devise must be a known currency');
    if (!isNumber(body.montant)) errors.push('montant must be a number');
    if (body.isEpargne !== undefined && typeof body.isEpargne !== 'boolean') errors.push('isEpargne must be a boolean');
    if (errors.length) return badRequest(res, errors);
    const wallet = seedWallet(data(store).nextId++, req.user.id, body.type, body.name.trim(), body.montant, {
      devise: body.devise, status: body.status || 'active', isEpargne: body.isEpargne === true,
      dateCreation: new Date().toISOString(),
    });
    data(store).wallets.push(wallet);
    const answer = publicWallet(store, wallet);
    announce(req.user, 'walletCreated', answer);
    res.status(201).json(answer);
  });

  app.patch('/wallet/home-preferences', requireUser, (req, res) => {
    const { preferences } = req.body || {};
    if (!Array.isArray(preferences)) return badRequest(res, ['preferences must be a list']);
    const targets = [];
    for (const preference of preferences) {
      const wallet = preference && ownWallet(req, preference.walletId);
      if (!wallet) return res.status(404).json({ statusCode: 404, message: 'Wallet not found' });
      targets.push([wallet, preference]);
    }
    for (const [wallet, preference] of targets) {
      if (Number.isInteger(preference.homeOrder)) wallet.homeOrder = preference.homeOrder;
      if (typeof preference.isHiddenHome === 'boolean') wallet.isHiddenHome = preference.isHiddenHome;
      announce(req.user, 'walletUpdated', publicWallet(store, wallet));
    }
    res.json(own(req).map((w) => publicWallet(store, w)));
  });

  app.patch('/wallet/:id', requireUser, (req, res) => {
    const wallet = ownWallet(req, req.params.id);
    if (!wallet) return res.status(404).json({ statusCode: 404, message: 'Wallet not found' });
    const body = req.body || {};
    const errors = [];
    if (body.name !== undefined && !isText(body.name)) errors.push('name should not be empty');
    if (body.type !== undefined && (!Number.isInteger(body.type) || !knownType(req, body.type))) {
      errors.push('type must be a known wallet type');
    }
    if (errors.length) return badRequest(res, errors);
    if (body.name !== undefined) wallet.name = body.name.trim();
    if (body.type !== undefined) wallet.type = body.type;
    const answer = publicWallet(store, wallet);
    announce(req.user, 'walletUpdated', answer);
    res.json(answer);
  });

  app.delete('/wallet/:id', requireUser, (req, res) => {
    const wallet = ownWallet(req, req.params.id);
    if (!wallet) return res.status(404).json({ statusCode: 404, message: 'Wallet not found' });
    const wallets = data(store).wallets;
    wallets.splice(wallets.indexOf(wallet), 1);
    announce(req.user, 'walletDeleted', { walletId: wallet.id });
    res.json({ message: 'Wallet deleted' });
  });
};

// The user's wallet of that id as the server sends it, or null.
function ownPublicWallet(store, userId, id) {
  const wallet = data(store).wallets.find((w) => w.id === id && w.userId === userId);
  return wallet ? publicWallet(store, wallet) : null;
}

// The user's wallets as stored (balances as numbers), for the routes that read them.
function walletsOfUser(store, userId) {
  return data(store).wallets.filter((w) => w.userId === userId);
}

// The icon of a wallet's type, or null.
function walletIcon(store, wallet) {
  const category = CATEGORIES.concat(data(store).customCategories).find((c) => c.id === wallet.type);
  return category ? category.icon ?? null : null;
}

// Adds each delta (walletId -> amount) to the user's wallet of that id, rounded to
// the cent, and announces every changed wallet on the wallet channel.
function moveBalances(store, io, userId, deltas) {
  for (const [id, delta] of deltas) {
    const wallet = data(store).wallets.find((w) => w.id === id && w.userId === userId);
    if (!wallet || delta === 0) continue;
    wallet.montant = Math.round((Number(wallet.montant) + delta) * 100) / 100;
    emitToUser(io, '/wallet', userId, 'walletUpdated', publicWallet(store, wallet));
  }
}

Object.assign(module.exports, { CATEGORIES, DEVISES, ownPublicWallet, walletsOfUser, walletIcon, moveBalances });
