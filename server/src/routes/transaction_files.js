// Attachments of transactions: a photo or a PDF, three per transaction, 10 MB
// each, 300 MB per user; the bytes stay in memory. Errors carry the machine
// codes that the client explains (FILE_TOO_LARGE, FILE_TYPE_NOT_ALLOWED,
// TOO_MANY_FILES, FILE_QUOTA_EXCEEDED). Another user's transaction answers 404.
'use strict';
const { requireUser } = require('../identity');
const multipart = require('../account/multipart');

const MAX_FILE_BYTES = 10 * 1024 * 1024;
const MAX_FILES = 3;
const QUOTA_BYTES = 300 * 1024 * 1024;
const ALLOWED_TYPES = ['image/jpeg', 'image/png', 'image/webp', 'image/heic', 'application/pdf'];

// The rows of the transaction routes, read without creating their collection.
function transactionRows(store) {
  const collection = store.data.collections.transactions;
  return collection ? collection.rows : [];
}

function error(res, status, code) {
  return res.status(status).json({ statusCode: status, message: [code], error: 'Bad Request' });
}

module.exports = function register(app, ctx) {
  const { store } = ctx;
  // fileId -> { userId, transactionId, data }
  const blobs = () => store.collection('transactionFileBlobs', () => ({ nextId: 1, byId: new Map() }));
  const ownRow = (req) => transactionRows(store).find((r) => r.id === Number(req.params.id) && r.userId === req.user.id);
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Transaction not found' });
  const usedBytes = (userId) => {
    let total = 0;
    for (const blob of blobs().byId.values()) if (blob.userId === userId) total += blob.data.length;
    return total;
  };

  app.get('/transaction/:id/files', requireUser, (req, res) => {
    const row = ownRow(req);
    if (!row) return notFound(res);
    res.json(row.files || []);
  });

  app.post('/transaction/:id/files', requireUser,
    multipart.rawBody(MAX_FILE_BYTES + 64 * 1024), (req, res) => {
      const row = ownRow(req);
      if (!row) return notFound(res);
      const part = multipart.parse(req.body, req.get('Content-Type')).find((p) => p.name === 'file');
      if (!part || !part.fileName) return error(res, 400, 'FILE_REQUIRED');
      if (part.data.length > MAX_FILE_BYTES) return error(res, 413, 'FILE_TOO_LARGE');
      const mimeType = String(part.contentType || '').toLowerCase().split(';')[0].trim();
      if (!ALLOWED_TYPES.includes(mimeType)) return error(res, 400, 'FILE_TYPE_NOT_ALLOWED');
      row.files = row.files || [];
      if (row.files.length >= MAX_FILES) return error(res, 400, 'TOO_MANY_FILES');
      if (usedBytes(req.user.id) + part.data.length > QUOTA_BYTES) return error(res, 400, 'FILE_QUOTA_EXCEEDED');
      const id = blobs().nextId++;
      blobs().byId.set(id, { userId: req.user.id, transactionId: row.id, data: Buffer.from(part.data) });
      const file = {
        id, originalName: part.fileName, mimeType, size: part.data.length, dateCreation: new Date().toISOString(),
      };
      row.files.push(file);
      res.status(201).json(file);
    });

  app.get('/transaction/:id/files/:fileId', requireUser, (req, res) => {
    const row = ownRow(req);
    if (!row) return notFound(res);
    const file = (row.files || []).find((f) => f.id === Number(req.params.fileId));
    const blob = file && blobs().byId.get(file.id);
    if (!blob) return res.status(404).json({ statusCode: 404, message: 'File not found' });
    res.type(file.mimeType).send(blob.data);
  });

  app.delete('/transaction/:id/files/:fileId', requireUser, (req, res) => {
    const row = ownRow(req);
    if (!row) return notFound(res);
    const fileId = Number(req.params.fileId);
    const index = (row.files || []).findIndex((f) => f.id === fileId);
    if (index < 0) return res.status(404).json({ statusCode: 404, message: 'File not found' });
    row.files.splice(index, 1);
    blobs().byId.delete(fileId);
    res.json({ message: 'File deleted' });
  });
};
