// Builds the HTTP app and the Socket.IO server of the stand-in.
'use strict';
const fs = require('fs');
const path = require('path');
const http = require('http');
const express = require('express');
const { Server } = require('socket.io');
const store = require('./store');
const scripts = require('./scripts');
const sockets = require('./sockets');

function create({ testMode }) {
  const app = express();
  const server = http.createServer(app);
  const io = new Server(server, { cors: { origin: false } });
  const ctx = { io, store, testMode };

  app.use(express.json({ limit: '1mb' }));
  if (testMode) {
    app.use(scripts.middleware);
    app.post('/__test/token', (req, res) => res.json({ token: store.issueToken(Number(req.body.userId)) }));
    app.post('/__test/script', (req, res) => { scripts.add(req.body || {}); res.json({ ok: true }); });
    app.post('/__test/reset', (req, res) => { scripts.clear(); store.reset(); res.json({ ok: true }); });
    // A new account without wallets, signed in: {id, token}.
    app.post('/__test/users', (req, res) => {
      const user = store.addUser(req.body || {});
      res.json({ id: user.id, token: store.issueToken(user.id) });
    });
    sockets.registerTestRoutes(app, io);
  }

  const routesDir = path.join(__dirname, 'routes');
  for (const file of fs.readdirSync(routesDir).sort()) {
    if (file.endsWith('.js')) require(path.join(routesDir, file))(app, ctx);
  }
  sockets.setUp(io, { testMode });

  app.use((req, res) => res.status(404).json({ statusCode: 404, message: 'Not Found' }));
  // eslint-disable-next-line no-unused-vars
  app.use((err, req, res, next) => {
    const status = err.status || err.statusCode || 500;
    res.status(status).json({ statusCode: status, message: status === 500 ? 'Internal server error' : err.message });
  });
  return { app, server, io };
}

module.exports = { create };
