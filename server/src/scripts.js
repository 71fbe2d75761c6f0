// Test mode only: the next answer of a route can be delayed, dropped, or
// replaced by a given status and raw body; with "successStatus" the route runs
// and its success answer goes out with that status instead (204 without body).
// Rules of a route are served in the order they were added; with "replace"
// a rule first drops the route's earlier rules.
'use strict';

let rules = [];

function add(rule) {
  const method = (rule.method || 'GET').toUpperCase();
  if (rule.replace) rules = rules.filter((r) => r.method !== method || r.path !== rule.path);
  rules.push({ times: 1, ...rule, method });
}

function clear() { rules = []; }

function withSuccessStatus(res, status, next) {
  const json = res.json.bind(res);
  res.json = (body) => {
    if (res.statusCode >= 200 && res.statusCode < 300) {
      res.status(status);
      if (status === 204) return res.end();
    }
    return json(body);
  };
  next();
}

function middleware(req, res, next) {
  const index = rules.findIndex((r) => r.method === req.method && r.path === req.path);
  if (index < 0) return next();
  const rule = rules[index];
  if (--rule.times <= 0) rules.splice(index, 1);
  setTimeout(() => {
    if (rule.drop) return req.socket.destroy();
    if (rule.successStatus !== undefined) return withSuccessStatus(res, rule.successStatus, next);
    if (rule.status === undefined && rule.body === undefined) return next();
    res.status(rule.status || 200).type('application/json').send(rule.body === undefined ? '' : rule.body);
  }, rule.delayMs || 0);
}

module.exports = { add, clear, middleware };
