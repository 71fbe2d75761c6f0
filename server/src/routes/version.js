'use strict';

module.exports = function register(app) {
  app.post('/version-check', (req, res) => {
    res.json({ codeRetour: 200, messageRetour: 'Version autorisée', data: [] });
  });
};
