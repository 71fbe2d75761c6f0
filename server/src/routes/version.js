'use strict';

// Versions older than the minimum are refused with an update link; the others
// may run. Failures (status, delay, dropped answer) come from test scripts.
const MINIMUM_VERSION = process.env.ZELK_MINIMUM_VERSION || '1.0.0';
const UPDATE_LINK = 'https://zelk.example/update';
const KNOWN_OS = ['macos'];

function parseVersion(text) {
  const parts = String(text).split('.').map((p) => Number.parseInt(p, 10));
  return parts.every((p) => Number.isInteger(p) && p >= 0) ? parts : null;
}

function isOlder(version, minimum) {
  for (let i = 0; i < Math.max(version.length, minimum.length); i += 1) {
    const a = version[i] || 0;
    const b = minimum[i] || 0;
    if (a !== b) return a < b;
  }
  return false;
}

module.exports = function register(app) {
  app.post('/version-check', (req, res) => {
    const { codeVersion, os, language } = req.body || {};
    const version = typeof codeVersion === 'string' ? parseVersion(codeVersion) : null;
    if (!version || !KNOWN_OS.includes(os)) {
      res.status(400).json({ statusCode: 400, message: 'codeVersion and os are required' });
      return;
    }
    const english = language === 'eng';
    if (isOlder(version, parseVersion(MINIMUM_VERSION))) {
      res.json({
        codeRetour: 426,
        messageRetour: english ? 'A new version is required.' : 'Une nouvelle version est requise.',
        data: [{ linkToUpdate: UPDATE_LINK }],
      });
      return;
    }
    res.json({ codeRetour: 200, messageRetour: english ? 'Version allowed' : 'Version autorisée', data: [] });
  });
};
