// Starts the stand-in server on 127.0.0.1 and prints its port.
//   node src/index.js [--port N] [--test-mode] [--data-file PATH]
// With --data-file the data is kept in that file across restarts; in test mode it
// is written only when the server stops, for the tests that stop and restart it.
'use strict';
const { create } = require('./app');
const store = require('./store');
const persistence = require('./persistence');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const port = Number(option('--port', process.env.PORT || 8787));
const testMode = args.includes('--test-mode');
const dataFile = option('--data-file', null);
const flush = dataFile ? persistence.keep(store, dataFile, testMode ? 0 : 1000) : () => {};

const { server } = create({ testMode });
server.listen(port, '127.0.0.1', () => {
  console.log(`ZELK_SERVER_PORT=${server.address().port}`);
  if (!testMode) {
    console.log(`Demo account: ${store.demo.email} / ${store.demo.password}`);
    if (dataFile) console.log(`Data kept in ${dataFile} (delete it to start afresh)`);
    const second = store.twoFactorDemo;
    console.log(`Demo account with two-factor sign-in: ${second.email} / ${second.password}`
      + ` (authenticator key ${second.secret}; the code to type is also printed here at each sign-in)`);
  }
});

const stop = () => {
  try {
    flush();
  } finally {
    process.exit(0);
  }
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
