// Keeps the stand-in's data in a file for the run command, so that a restart
// keeps the user's session and records. Tests keep memory only, unless they
// stop and restart the server. Maps, sets and binary blobs are written in a
// tagged form.
'use strict';
const fs = require('fs');
const path = require('path');

function encode(data) {
  return JSON.stringify(data, function replacer(key, value) {
    const raw = this[key];
    if (raw instanceof Map) return { $map: [...raw.entries()] };
    if (raw instanceof Set) return { $set: [...raw] };
    if (Buffer.isBuffer(raw)) return { $buffer: raw.toString('base64') };
    return value;
  });
}

function decode(text) {
  return JSON.parse(text, (key, value) => {
    if (!value || typeof value !== 'object' || Array.isArray(value)) return value;
    if (Array.isArray(value.$map)) return new Map(value.$map);
    if (Array.isArray(value.$set)) return new Set(value.$set);
    if (typeof value.$buffer === 'string') return Buffer.from(value.$buffer, 'base64');
    return value;
  });
}

// Reads the data kept in `file`, or null when there is none. A file that does
// not read is set aside (".unreadable") and the server starts afresh.
function load(file) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT') return null;
    throw error;
  }
  try {
    const data = decode(text);
    if (data && Array.isArray(data.users) && data.sessions instanceof Map && data.collections) return data;
  } catch (error) {
    // Falls through to setting it aside.
  }
  fs.renameSync(file, `${file}.unreadable`);
  console.warn(`Stand-in data in ${file} could not be read; it was set aside and the server starts afresh.`);
  return null;
}

// Writes the data atomically, readable by the user only.
function save(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true, mode: 0o700 });
  const partial = `${file}.partial`;
  fs.writeFileSync(partial, text, { mode: 0o600 });
  fs.renameSync(partial, file);
}

// Loads `file` into the store, then writes the data back whenever it changed
// (checked every `intervalMs`; never when it is 0) and once more when the
// process ends.
function keep(store, file, intervalMs = 1000) {
  const kept = load(file);
  if (kept) store.data = kept;
  let last = encode(store.data);
  const flush = () => {
    const text = encode(store.data);
    if (text === last) return;
    save(file, text);
    last = text;
  };
  save(file, last);
  if (intervalMs <= 0) return flush;
  const timer = setInterval(() => {
    try {
      flush();
    } catch (error) {
      console.warn(`Stand-in data could not be written to ${file}: ${error.message}`);
    }
  }, intervalMs);
  timer.unref();
  return flush;
}

module.exports = { encode, decode, keep };
