// The four live namespaces. A socket authenticates with the token of its
// connect payload and may join only its own user's room.
'use strict';
const store = require('./store');

const NAMESPACES = ['/transaction', '/wallet', '/budget', '/ask-zelk'];

function roomOf(userId) { return `user_${userId}`; }

function setUp(io) {
  for (const name of NAMESPACES) {
    const nsp = io.of(name);
    nsp.use((socket, next) => {
      const auth = socket.handshake.auth || {};
      const user = store.userForToken(auth.token);
      if (!user) return next(new Error('unauthorized'));
      socket.data.user = user;
      next();
    });
    nsp.on('connection', (socket) => {
      const join = (payload, ack) => {
        const userId = Number(typeof payload === 'object' && payload !== null ? payload.userId : payload);
        const ok = userId === socket.data.user.id;
        if (ok) socket.join(roomOf(userId));
        else socket.emit('error', { message: 'Forbidden' });
        if (typeof ack === 'function') ack({ ok });
      };
      socket.on('join', join);
      socket.on('joinRoom', join);
    });
  }
}

// Sends `event` to every socket of `userId` in namespace `name`.
function emitToUser(io, name, userId, event, payload) {
  io.of(name).to(roomOf(userId)).emit(event, payload);
}

module.exports = { NAMESPACES, setUp, emitToUser, roomOf };
