// The reference lists of registration and the profile editor: countries, the
// regions of a country, "how did you hear about us" and money goals. Public:
// registration reads them before any session exists.
'use strict';

const CREATED = '2025-01-01T00:00:00.000Z';

const COUNTRIES = [
  { id: 1, name: 'Madagascar', code: 'MG' },
  { id: 2, name: 'France', code: 'FR' },
  { id: 3, name: 'Sénégal', code: 'SN' },
  { id: 4, name: "Côte d'Ivoire", code: 'CI' },
  { id: 5, name: 'Canada', code: 'CA' },
];

const STATES = [
  { id: 1, name: 'Analamanga', idCountry: 1 },
  { id: 2, name: 'Atsinanana', idCountry: 1 },
  { id: 3, name: 'Boeny', idCountry: 1 },
  { id: 4, name: 'Vakinankaratra', idCountry: 1 },
  { id: 10, name: 'Île-de-France', idCountry: 2 },
  { id: 11, name: 'Auvergne-Rhône-Alpes', idCountry: 2 },
  { id: 20, name: 'Dakar', idCountry: 3 },
  { id: 30, name: 'Abidjan', idCountry: 4 },
  { id: 40, name: 'Québec', idCountry: 5 },
  { id: 41, name: 'Ontario', idCountry: 5 },
];

const HEAR_ABOUT = [
  { id: 1, code: 'friends_family', value: { fr: 'Amis ou famille', en: 'Friends or family' } },
  { id: 2, code: 'instagram', value: { fr: 'Instagram', en: 'Instagram' } },
  { id: 3, code: 'tiktok', value: { fr: 'TikTok', en: 'TikTok' } },
  { id: 4, code: 'facebook', value: { fr: 'Facebook', en: 'Facebook' } },
  { id: 5, code: 'search', value: { fr: 'Moteur de recherche', en: 'Search engine' } },
  { id: 6, code: 'app_store', value: { fr: 'App Store', en: 'App Store' } },
  { id: 7, code: 'play_store', value: { fr: 'Google Play', en: 'Google Play' } },
  { id: 8, code: 'press', value: { fr: 'Presse', en: 'Press' } },
  { id: 9, code: 'other', value: { fr: 'Autre', en: 'Other' } },
];

const GOALS = [
  { id: 1, value: { fr: 'Suivre mes dépenses', en: 'Track my spending' } },
  { id: 2, value: { fr: 'Épargner davantage', en: 'Save more' } },
  { id: 3, value: { fr: 'Tenir un budget', en: 'Stick to a budget' } },
  { id: 4, value: { fr: 'Rembourser mes dettes', en: 'Pay off debts' } },
];

const row = (entry) => ({ ...entry, dateCreation: CREATED, status: 'active' });

module.exports = function register(app) {
  app.get('/auth/countries', (req, res) => res.json(COUNTRIES.map(row)));
  app.get('/auth/states/:countryId', (req, res) => {
    const countryId = Number(req.params.countryId);
    if (!Number.isInteger(countryId)) return res.status(400).json({ statusCode: 400, message: 'Invalid country' });
    res.json(STATES.filter((s) => s.idCountry === countryId).map(row));
  });
  app.get('/auth/hear-about-options', (req, res) => res.json(HEAR_ABOUT.map(row)));
  app.get('/auth/goals-options', (req, res) => res.json(GOALS.map(row)));
};
module.exports.COUNTRIES = COUNTRIES;
module.exports.STATES = STATES;
module.exports.HEAR_ABOUT = HEAR_ABOUT;
module.exports.GOALS = GOALS;
