// The four live namespaces. A socket authenticates with the token of its
// connect payload and may join only its own user's room; events go to rooms.
'use strict';
const store = require('./store');

const NAMESPACES = ['/transaction', '/wallet', '/budget', '/ask-zelk'];
// Test mode only: a namespace that answers what the client sends.
const ECHO_NAMESPACE = '/test-echo';
const HEARTBEAT_DEFAULTS = { pingInterval: 25000, pingTimeout: 20000 };

function roomOf(userId) { return `user_${userId}`; }

function authenticate(socket, next) {
  const auth = socket.handshake.auth || {};
  const user = store.userForToken(auth.token);
  if (!user) return next(new Error('unauthorized'));
  socket.data.user = user;
  next();
}

// "joinUserRoom" carries the user id; the assistant's "join" carries {userId}.
// A join for another user than the token's is refused.
function handleRoomJoins(socket) {
  const join = (payload, ack) => {
    const userId = Number(typeof payload === 'object' && payload !== null ? payload.userId : payload);
    const ok = userId === socket.data.user.id;
    if (ok) {
      socket.data.joins = (socket.data.joins || 0) + 1;
      socket.join(roomOf(userId));
      socket.emit('roomJoined', { userId });
    }
    if (typeof ack === 'function') ack(ok ? { ok } : { ok, message: 'Forbidden' });
  };
  socket.on('joinUserRoom', join);
  socket.on('join', join);
}

function setUp(io, { testMode = false } = {}) {
  for (const name of NAMESPACES) {
    const nsp = io.of(name);
    nsp.use(authenticate);
    nsp.on('connection', handleRoomJoins);
  }
  if (testMode) setUpEcho(io);
}

function setUpEcho(io) {
  const nsp = io.of(ECHO_NAMESPACE);
  nsp.use(authenticate);
  nsp.on('connection', (socket) => {
    handleRoomJoins(socket);
    // With an acknowledgement the arguments come back in it, else as an "echo" event.
    socket.on('echo', (...args) => {
      const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
      if (ack) ack(...args);
      else socket.emit('echo', ...args);
    });
    socket.on('handshake', (ack) => {
      if (typeof ack === 'function') ack({ auth: socket.handshake.auth, headers: socket.handshake.headers });
    });
    socket.on('disconnectMe', () => socket.disconnect());
  });
}

// Sends `event` to every socket of `userId` in namespace `name`.
function emitToUser(io, name, userId, event, payload) {
  io.of(name).to(roomOf(userId)).emit(event, payload);
}

// Test mode only: emit to a room, count sockets, their room joins and Authorization headers,
// drop every connection as a restart would, change the heartbeat, or make a user's links fall silent.
function registerTestRoutes(app, io) {
  app.post('/__test/sockets/emit', (req, res) => {
    const { nsp, userId, event, payload } = req.body || {};
    emitToUser(io, nsp, Number(userId), event, payload);
    res.json({ ok: true });
  });

  app.get('/__test/sockets', (req, res) => {
    const nsp = io.of(String(req.query.nsp || '/'));
    const rooms = {};
    for (const [room, members] of nsp.adapter.rooms) {
      if (room.startsWith('user_')) rooms[room] = members.size;
    }
    let joins = 0;
    const authorizations = [];
    for (const socket of nsp.sockets.values()) {
      joins += socket.data.joins || 0;
      authorizations.push(socket.handshake.headers.authorization || null);
    }
    res.json({ count: nsp.sockets.size, engineClients: io.engine.clientsCount, rooms, joins, authorizations });
  });

  app.post('/__test/sockets/restart', (req, res) => {
    const downMs = Number((req.body || {}).downMs || 0);
    if (downMs > 0) {
      io.engine.opts.allowRequest = (request, callback) => callback('restarting', false);
      setTimeout(() => { delete io.engine.opts.allowRequest; }, downMs);
    }
    for (const client of Object.values(io.engine.clients)) client.close(true);
    res.json({ ok: true });
  });

  app.post('/__test/sockets/heartbeat', (req, res) => {
    const body = req.body || {};
    io.engine.opts.pingInterval = Number(body.pingInterval) || HEARTBEAT_DEFAULTS.pingInterval;
    io.engine.opts.pingTimeout = Number(body.pingTimeout) || HEARTBEAT_DEFAULTS.pingTimeout;
    res.json({ ok: true });
  });

  app.post('/__test/sockets/silence', (req, res) => {
    const { nsp, userId } = req.body || {};
    const namespace = io.of(String(nsp));
    const ids = namespace.adapter.rooms.get(roomOf(Number(userId))) || new Set();
    const sockets = [...ids].map((id) => namespace.sockets.get(id)).filter(Boolean);
    for (const socket of sockets) {
      // The engine socket stops pinging and stops expecting pongs, but stays open.
      const engine = socket.conn;
      clearTimeout(engine.pingIntervalTimer);
      clearTimeout(engine.pingTimeoutTimer);
      engine.pingIntervalTimer = null;
      engine.pingTimeoutTimer = null;
      engine.schedulePing = () => {};
      engine.resetPingTimeout = () => {};
    }
    res.json({ silenced: sockets.length });
  });
}

module.exports = { NAMESPACES, ECHO_NAMESPACE, setUp, emitToUser, roomOf, registerTestRoutes };
