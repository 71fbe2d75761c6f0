// The user of a request comes from its bearer token, never from ids it names:
// any user id in the path, query or body that differs gets 403.
'use strict';
const store = require('./store');

function bearer(req) {
  const header = req.headers.authorization || '';
  const match = /^Bearer\s+(.+)$/i.exec(header);
  return match ? match[1].trim() : null;
}

function requireUser(req, res, next) {
  const user = store.userForToken(bearer(req));
  if (!user) return res.status(401).json({ statusCode: 401, message: 'Unauthorized' });
  req.user = user;
  for (const source of [req.query, req.body || {}]) {
    if (source.userId !== undefined && Number(source.userId) !== user.id) {
      return res.status(403).json({ statusCode: 403, message: 'Forbidden' });
    }
  }
  next();
}

// For routes whose path names the user: `param` holds the user id.
function sameUser(param) {
  return (req, res, next) => {
    if (Number(req.params[param]) !== req.user.id) {
      return res.status(403).json({ statusCode: 403, message: 'Forbidden' });
    }
    next();
  };
}

module.exports = { bearer, requireUser, sameUser };
