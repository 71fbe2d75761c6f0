// A long history of the demo user, shaped like real use: three years of
// expenses over the eight global categories, incomes, transfers between the
// user's wallets, a few places and receipts. One generator for the test-mode
// seed route and for the benchmarks, which read the exact answer bytes:
//   node src/history_sample.js --count 100000 [--user 1]   prints GET /transaction/user/:id
'use strict';

const DESCRIPTIONS = [
  'Courses au marché', 'Taxi-be ligne 119', 'Loyer', 'Jirama électricité', 'Café "Le Glacier"',
  'Pharmacie Tsaralalana', 'Pain et croissants', 'Carburant Total', 'Abonnement Telma', 'Cinéma Rex',
  'Déjeuner au bureau', 'Restaurant La Varangue', 'Fruits et légumes', 'Réparation moto', 'Consultation médecin',
  'Cadeau anniversaire', 'Livres scolaires', 'Coiffeur', 'Eau Jirama', 'Netflix', 'Spotify', 'Sortie du samedi',
  'Épicerie Shoprite', 'Boulangerie', 'Taxi aéroport', 'Bus Antsirabe', 'Vêtements', 'Chaussures', 'Assurance',
  'Frais de scolarité', 'Gym\tclub', 'Vente en ligne', 'Prime trimestrielle', 'Salaire', 'Intérêts épargne',
  'Remboursement ami', 'Don église', 'Marché de Mahamasina', 'Parking', 'Lessive',
];

const PLACES = [
  { id: 4, name: "Marché d'Analakely", address: 'Antananarivo', latitude: -18.905, longitude: 47.525 },
  { id: 5, name: 'Shoprite Ankorondrano', address: 'Antananarivo', latitude: -18.889, longitude: 47.522 },
];

// Deterministic: the same count gives the same rows on every run.
function sampleRows(userId, count, firstId, now = Date.now()) {
  const rows = [];
  const span = 3 * 365 * 24 * 3600 * 1000;
  let seed = 12345;
  const next = () => { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed; };
  for (let i = 0; i < count; i++) {
    const r = next();
    // Oldest first; the last few are planned (a few days ahead).
    const date = new Date(now - span + Math.floor((span + 5 * 24 * 3600 * 1000) * i / count) - (r % 3600000));
    const kind = r % 20 === 0 ? 'income' : r % 20 === 1 ? 'transfer' : 'expense';
    const walletId = 1 + (r >> 4) % 3;
    const row = {
      id: firstId + i,
      userId,
      typeId: kind === 'income' ? 2 : kind === 'transfer' ? 3 : 1,
      montant: kind === 'income' ? 250000 + (r % 40) * 12500 : 500 + (r % 3977) * 25 + (r % 7 === 0 ? 0.5 : 0),
      description: r % 13 === 0 ? null : DESCRIPTIONS[(r >> 6) % DESCRIPTIONS.length],
      dateTransaction: date.toISOString(),
      dateCreation: date.toISOString(),
      categorieId: kind === 'income' ? 6 + (r >> 8) % 3 : kind === 'expense' ? 1 + (r >> 8) % 5 : null,
      walletId,
      walletReceiverId: kind === 'transfer' ? 1 + walletId % 3 : null,
      fee: kind === 'transfer' && r % 3 === 0 ? 200 : null,
      isFeeInternal: kind === 'transfer' ? r % 2 === 0 : null,
      isFeeExternal: kind === 'transfer' ? r % 2 !== 0 : null,
      recurringId: r % 31 === 0 ? 7 : null,
      placeId: null,
      place: null,
      files: [],
    };
    if (r % 50 === 3) {
      row.place = PLACES[(r >> 10) % PLACES.length];
      row.placeId = row.place.id;
    }
    if (r % 40 === 5) {
      row.files = [{ id: i, originalName: 'recu.jpg', mimeType: 'image/jpeg', size: 20480,
                     dateCreation: row.dateCreation }];
    }
    rows.push(row);
  }
  return rows;
}

module.exports = { sampleRows };

if (require.main === module) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const store = require('./store');
  const { seedHistory, historyAnswer } = require('./routes/transaction');
  const userId = Number(option('--user', 1));
  seedHistory(store, userId, Number(option('--count', 100000)), Date.parse(option('--now', '2026-03-14T12:00:00Z')));
  const user = store.data.users.find((u) => u.id === userId);
  for (const chunk of historyAnswer(store, user)) process.stdout.write(chunk);
}
