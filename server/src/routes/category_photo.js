// Photos of the user's own categories: a JPEG, PNG or WebP image of at most
// 5 MB, kept in memory and served under /uploads/category-photos. A global or
// another user's category answers 404.
'use strict';
const { requireUser } = require('../identity');
const multipart = require('../account/multipart');
const { categoryRow } = require('./transaction');

const MAX_PHOTO_BYTES = 5 * 1024 * 1024;
const EXTENSIONS = { 'image/jpeg': 'jpg', 'image/png': 'png', 'image/webp': 'webp' };

function customCategories(store) {
  const collection = store.data.collections.transactions;
  return collection ? collection.customCategories : [];
}

module.exports = function register(app, ctx) {
  const { store } = ctx;
  const photos = () => store.collection('categoryPhotos', () => ({ version: 0, byName: new Map() }));
  const own = (req) => customCategories(store).find((c) => c.id === Number(req.params.id) && c.userId === req.user.id);
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Category not found' });
  const answer = (category) => ({ ...categoryRow(category), photoUrl: category.photoUrl || null });
  const forget = (category) => {
    if (category.photoUrl) photos().byName.delete(category.photoUrl.split('/').pop());
    category.photoUrl = null;
  };

  app.post('/transaction/categories/me/:id/photo', requireUser,
    multipart.rawBody(MAX_PHOTO_BYTES + 64 * 1024), (req, res) => {
      const category = own(req);
      if (!category) return notFound(res);
      const part = multipart.parse(req.body, req.get('Content-Type')).find((p) => p.name === 'photo');
      const type = part ? String(part.contentType || '').toLowerCase().split(';')[0].trim() : '';
      if (!part || part.data.length === 0 || !EXTENSIONS[type]) {
        return res.status(400).json({ statusCode: 400, message: 'Invalid photo', error: 'Bad Request' });
      }
      if (part.data.length > MAX_PHOTO_BYTES) {
        return res.status(413).json({ statusCode: 413, message: 'Photo too large' });
      }
      forget(category);
      const name = `${category.id}-${++photos().version}.${EXTENSIONS[type]}`;
      photos().byName.set(name, { type, data: Buffer.from(part.data) });
      category.photoUrl = `/uploads/category-photos/${name}`;
      res.status(201).json(answer(category));
    });

  app.delete('/transaction/categories/me/:id/photo', requireUser, (req, res) => {
    const category = own(req);
    if (!category) return notFound(res);
    forget(category);
    res.json(answer(category));
  });

  app.get('/uploads/category-photos/:name', (req, res) => {
    const photo = photos().byName.get(req.params.name);
    if (!photo) return res.status(404).json({ statusCode: 404, message: 'Not Found' });
    res.type(photo.type).send(photo.data);
  });
};
