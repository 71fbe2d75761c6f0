// The user's saved places, and the map-data lookups made for them. The user
// comes from the token; another user's place answers 404. The map data is a
// small fixed list around Antananarivo: the stand-in never calls outside.
'use strict';
const { requireUser } = require('../identity');

const OSM_PLACES = [
  { osmId: 'node/4100001', name: 'Supermarché Analakely', kind: 'supermarket', address: 'Rue Rainitovo, Analakely', latitude: -18.9064, longitude: 47.5259 },
  { osmId: 'node/4100002', name: 'Boulangerie du Lac', kind: 'bakery', address: 'Route du Lac, Anosy', latitude: -18.9142, longitude: 47.5198 },
  { osmId: 'node/4100003', name: 'Pharmacie Ambohijatovo', kind: 'pharmacy', address: 'Rue Ravoninahitriniarivo, Ambohijatovo', latitude: -18.9105, longitude: 47.5262 },
  { osmId: 'node/4100004', name: 'Café de la Gare', kind: 'cafe', address: 'Avenue de l\'Indépendance, Soarano', latitude: -18.9012, longitude: 47.5215 },
  { osmId: 'node/4100005', name: 'Station Tsaralalana', kind: 'fuel', address: 'Rue Indira Gandhi, Tsaralalana', latitude: -18.9043, longitude: 47.5228 },
  { osmId: 'node/4100006', name: 'Marché d\'Isotry', kind: 'marketplace', address: 'Isotry', latitude: -18.9089, longitude: 47.5121 },
  { osmId: 'node/4100007', name: 'Restaurant Le Rova', kind: 'restaurant', address: 'Haute-Ville', latitude: -18.9236, longitude: 47.5312 },
  { osmId: 'node/4100008', name: 'Clinique des Sœurs', kind: 'clinic', address: 'Ankadifotsy', latitude: -18.8995, longitude: 47.5334 },
  { osmId: 'way/4100009', name: 'Centre commercial Ankorondrano', kind: 'mall', address: 'Route des Hydrocarbures, Ankorondrano', latitude: -18.8790, longitude: 47.5240 },
  { osmId: 'node/4100010', name: 'Parc de Tsimbazaza', kind: 'zoo', address: 'Tsimbazaza', latitude: -18.9300, longitude: 47.5270 },
  { osmId: 'node/4100011', name: 'Kiosque Behoririka', kind: 'kiosk', address: null, latitude: -18.8971, longitude: 47.5197 },
  { osmId: 'node/4100012', name: 'Épicerie Ivandry', kind: 'convenience', address: 'Ivandry', latitude: -18.8788, longitude: 47.5081 },
];

// The expense category the server associates with a map-data kind.
const KIND_CATEGORIES = {
  restaurant: 1, fast_food: 1, cafe: 1, bakery: 1, supermarket: 1, convenience: 1, marketplace: 1,
  fuel: 2, pharmacy: 4, clinic: 4, hospital: 4, doctors: 4, dentist: 4, cinema: 5, nightclub: 5,
};

const NEARBY_METRES = 1500;
const REVERSE_NAME_METRES = 40;
const REVERSE_ADDRESS_METRES = 1000;

function data(store) {
  return store.collection('places', () => ({ nextId: 1, rows: [] }));
}

const fold = (text) => String(text || '').normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
const isLatitude = (v) => typeof v === 'number' && Number.isFinite(v) && v >= -90 && v <= 90;
const isLongitude = (v) => typeof v === 'number' && Number.isFinite(v) && v >= -180 && v <= 180;

// Degrees from a query value; null when missing or not a coordinate.
function coordinate(value, check) {
  if (typeof value !== 'string' || value.trim() === '') return null;
  const number = Number(value);
  return check(number) ? number : null;
}

// The position of the query: both coordinates, or none.
function positionOf(query) {
  const lat = coordinate(query.lat, isLatitude);
  const lng = coordinate(query.lng, isLongitude);
  return lat === null || lng === null ? null : { lat, lng };
}

function metresBetween(a, b) {
  const rad = (d) => (d * Math.PI) / 180;
  const dLat = rad(b.lat - a.lat);
  const dLng = rad(b.lng - a.lng);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(dLng / 2) ** 2;
  return 2 * 6371000 * Math.asin(Math.sqrt(h));
}

const at = (row) => ({ lat: row.latitude, lng: row.longitude });
const withDistance = (row, position) => (position ? { ...row, distance: Math.round(metresBetween(position, at(row))) } : row);
const matches = (row, q, extra = []) => [row.name, row.address, ...extra].some((v) => fold(v).includes(fold(q)));

// Uses come from the user's transactions that carry the place.
function usesOf(store, place) {
  const shared = store.data.collections.transactions;
  const rows = shared && Array.isArray(shared.rows) ? shared.rows : [];
  return rows.filter((r) => r.placeId === place.id && r.userId === place.userId);
}

function publicPlace(store, place, position) {
  const uses = usesOf(store, place);
  const last = uses.map((r) => r.dateTransaction || r.dateCreation).filter(Boolean).sort().pop() || null;
  return withDistance({
    id: place.id, userId: place.userId, name: place.name, address: place.address, latitude: place.latitude,
    longitude: place.longitude, osmId: place.osmId, categoryId: place.categoryId, useCount: uses.length,
    lastUsedAt: last ? new Date(last).toISOString() : null, dateCreation: place.dateCreation,
  }, position);
}

function badRequest(res, message) {
  return res.status(400).json({ statusCode: 400, message, error: 'Bad Request' });
}

const byDistance = (a, b) => a.distance - b.distance;
const byRecentUse = (a, b) => (b.lastUsedAt || '').localeCompare(a.lastUsedAt || '')
  || b.useCount - a.useCount || b.id - a.id;

module.exports = function register(app, ctx) {
  const { store } = ctx;
  const own = (req) => data(store).rows.find((p) => String(p.id) === req.params.id && p.userId === req.user.id);
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Place not found' });
  const mine = (req) => data(store).rows.filter((p) => p.userId === req.user.id);

  app.get('/places', requireUser, (req, res) => {
    const q = typeof req.query.q === 'string' ? req.query.q.trim() : '';
    const position = positionOf(req.query);
    const rows = mine(req).filter((p) => !q || matches(p, q)).map((p) => publicPlace(store, p, position));
    res.json(rows.sort(position ? byDistance : byRecentUse));
  });

  app.get('/places/search', requireUser, (req, res) => {
    if (typeof req.query.q !== 'string') return badRequest(res, 'q is required');
    const q = req.query.q.trim();
    const position = positionOf(req.query);
    const hits = q.length < 2 ? [] : OSM_PLACES.filter((p) => matches(p, q, [p.kind])).map((p) => withDistance(p, position));
    res.json(position ? hits.sort(byDistance) : hits);
  });

  app.get('/places/nearby', requireUser, (req, res) => {
    const position = positionOf(req.query);
    if (!position) return badRequest(res, 'lat and lng are required');
    const close = (row) => row.distance <= NEARBY_METRES;
    res.json({
      mine: mine(req).map((p) => publicPlace(store, p, position)).filter(close).sort(byDistance),
      around: OSM_PLACES.map((p) => withDistance(p, position)).filter(close).sort(byDistance),
    });
  });

  app.get('/places/reverse', requireUser, (req, res) => {
    const position = positionOf(req.query);
    if (!position) return badRequest(res, 'lat and lng are required');
    const nearest = OSM_PLACES.map((p) => withDistance(p, position)).sort(byDistance)[0];
    res.json({
      name: nearest.distance <= REVERSE_NAME_METRES ? nearest.name : null,
      address: nearest.distance <= REVERSE_ADDRESS_METRES ? nearest.address : null,
    });
  });

  app.post('/places', requireUser, (req, res) => {
    const body = req.body || {};
    const errors = [];
    if (typeof body.name !== 'string') errors.push('name is invalid');
    if (body.address !== undefined && body.address !== null && typeof body.address !== 'string') errors.push('address is invalid');
    if (!isLatitude(body.latitude)) errors.push('latitude is invalid');
    if (!isLongitude(body.longitude)) errors.push('longitude is invalid');
    if (body.osmId !== undefined && body.osmId !== null && (typeof body.osmId !== 'string' || body.osmId === '')) errors.push('osmId is invalid');
    if (errors.length) return badRequest(res, errors);

    // Saving a map-data object twice gives back the place saved the first time.
    const osmId = body.osmId || null;
    const existing = osmId && mine(req).find((p) => p.osmId === osmId);
    if (existing) return res.status(200).json(publicPlace(store, existing));
    const hit = osmId && OSM_PLACES.find((p) => p.osmId === osmId);
    const address = typeof body.address === 'string' && body.address.trim() ? body.address.trim() : null;
    const place = {
      id: data(store).nextId++, userId: req.user.id, name: body.name.trim(), address,
      latitude: body.latitude, longitude: body.longitude, osmId,
      categoryId: (hit && KIND_CATEGORIES[hit.kind]) || null, dateCreation: new Date().toISOString(),
    };
    data(store).rows.push(place);
    res.status(201).json(publicPlace(store, place));
  });

  app.patch('/places/:id', requireUser, (req, res) => {
    const place = own(req);
    if (!place) return notFound(res);
    const name = (req.body || {}).name;
    if (typeof name !== 'string') return badRequest(res, ['name is invalid']);
    place.name = name.trim();
    res.json(publicPlace(store, place));
  });

  app.delete('/places/:id', requireUser, (req, res) => {
    const place = own(req);
    if (!place) return notFound(res);
    const rows = data(store).rows;
    rows.splice(rows.indexOf(place), 1);
    res.json({ message: 'Place deleted' });
  });
};

// A transaction's place as the server embeds it: the owner's saved place, or null.
function savedPlace(store, userId, id) {
  const place = id == null ? null : data(store).rows.find((p) => p.id === id && p.userId === userId);
  return place ? publicPlace(store, place) : null;
}

module.exports.savedPlace = savedPlace;
