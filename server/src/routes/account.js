'use strict';
const { requireUser, sameUser } = require('../identity');

function publicUser(user) {
  const { password, ...rest } = user;
  return rest;
}

module.exports = function register(app) {
  app.get('/auth/user/:id', requireUser, sameUser('id'), (req, res) => {
    res.json(publicUser(req.user));
  });
};
module.exports.publicUser = publicUser;
