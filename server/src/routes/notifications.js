// Server notifications of each user, in French and English. The user comes
// from the token: a foreign user id in the path or query gets 403, another
// user's notification 404. Newest first.
'use strict';
const { requireUser, sameUser } = require('../identity');

function demoNotifications() {
  const at = (minutesAgo) => new Date(Date.now() - minutesAgo * 60000).toISOString();
  return [
    { id: 1, userId: 1, type: 'daily_tip', titleEn: 'Tip of the day', titleFr: 'Astuce du jour',
      messageEn: 'Record each expense as it happens: your balance stays right.',
      messageFr: 'Notez chaque dépense au moment où elle arrive : votre solde reste juste.',
      actionUrl: null, isRead: false, readAt: null, dateCreation: at(30) },
    { id: 2, userId: 1, type: 'budget_alert', titleEn: 'Budget almost spent', titleFr: 'Budget presque épuisé',
      messageEn: 'You have used 85% of your groceries budget.',
      messageFr: 'Vous avez utilisé 85 % de votre budget courses.',
      actionUrl: null, isRead: false, readAt: null, dateCreation: at(180) },
    { id: 3, userId: 1, type: 'transaction_created', titleEn: 'Transaction recorded', titleFr: 'Transaction enregistrée',
      messageEn: 'Your expense of 12,000 MGA was recorded.', messageFr: 'Votre dépense de 12 000 MGA a été enregistrée.',
      actionUrl: '/transactions', isRead: true, readAt: at(1400), dateCreation: at(1440) },
  ];
}

function data(store) {
  return store.collection('notifications', () => ({ nextId: 4, rows: demoNotifications() }));
}

module.exports = function register(app, ctx) {
  const { store, testMode } = ctx;
  const mine = (req) => data(store).rows.filter((n) => n.userId === req.user.id)
    .sort((a, b) => Date.parse(b.dateCreation) - Date.parse(a.dateCreation) || b.id - a.id);
  const own = (req) => data(store).rows.find((n) => String(n.id) === req.params.id && n.userId === req.user.id);
  const notFound = (res) => res.status(404).json({ statusCode: 404, message: 'Notification not found' });

  if (testMode) {
    // Adds a notification for a user: {userId, type, titleEn, ...}; missing texts get defaults.
    app.post('/__test/notifications', (req, res) => {
      const body = req.body || {};
      const d = data(store);
      const row = {
        id: d.nextId++, userId: Number(body.userId), type: body.type || 'daily_tip',
        titleEn: body.titleEn || 'Title', titleFr: body.titleFr || 'Titre',
        messageEn: body.messageEn || 'Message', messageFr: body.messageFr || 'Message',
        actionUrl: body.actionUrl || null, isRead: body.isRead === true,
        readAt: body.isRead === true ? new Date().toISOString() : null,
        dateCreation: body.dateCreation || new Date().toISOString(),
      };
      d.rows.push(row);
      res.status(201).json(row);
    });
  }

  app.get('/notifications/user/:userId', requireUser, sameUser('userId'), (req, res) => res.json(mine(req)));

  app.get('/notifications/user/:userId/unread', requireUser, sameUser('userId'),
    (req, res) => res.json(mine(req).filter((n) => !n.isRead)));

  app.get('/notifications/user/:userId/unread-count', requireUser, sameUser('userId'),
    (req, res) => res.json({ count: mine(req).filter((n) => !n.isRead).length }));

  app.patch('/notifications/user/:userId/read-all', requireUser, sameUser('userId'), (req, res) => {
    const now = new Date().toISOString();
    for (const n of mine(req)) {
      if (!n.isRead) Object.assign(n, { isRead: true, readAt: now });
    }
    res.json({ message: 'All notifications marked as read' });
  });

  app.patch('/notifications/:id/read', requireUser, (req, res) => {
    const n = own(req);
    if (!n) return notFound(res);
    if (!n.isRead) Object.assign(n, { isRead: true, readAt: new Date().toISOString() });
    res.json(n);
  });

  app.delete('/notifications/:id', requireUser, (req, res) => {
    const n = own(req);
    if (!n) return notFound(res);
    const d = data(store);
    d.rows.splice(d.rows.indexOf(n), 1);
    res.json({ message: 'Notification deleted' });
  });
};
