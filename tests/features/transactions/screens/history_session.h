#pragma once
// A signed-in demo user of the stand-in server (user 1: wallets 1 "Espèces",
// 2 "Mobile Money", 3 "Épargne", all MGA), a shown window, a fresh container
// and the test clock at 14 March 2026, 10:00 in Antananarivo.
#include "core/providers/provider_container.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "support/layer_host.h"
#include "support/routed_window.h"
#include "support/run_task.h"
#include "support/scoped_time_zone.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

struct HistorySession {
    ScopedTimeZone zone{"Indian/Antananarivo"};
    LayerHost host;
    const StandInServer& server = StandInServer::shared();
    QString token;
    std::shared_ptr<Router> router;
    RouterView* view = nullptr;

    HistorySession()
    {
        token = signInToStandIn();
        TransactionApiService::clearMemoryCaches();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    ~HistorySession()
    {
        delete view;
        router.reset();
        ProviderContainer::setCurrent(nullptr);
    }

    // Shows `page` as the first page of a router, so that pages can be pushed
    // over it; a page shown before goes with its router.
    template <typename Page> Page* show(std::function<Page*()> build)
    {
        delete view;
        view = nullptr;
        router = underTestRouter(std::move(build));
        view = fillWithRouterView(&host.window, router);
        return qobject_cast<Page*>(view->currentPage());
    }

    void loadWallets()
    {
        WalletService service;
        const QList<Wallet> wallets = runTask(service.getUserWallets(1));
        ProviderContainer::current().notifier(walletsProvider)->setWallets(wallets);
    }

    // Creates a row on the server; `localDate` is a wall time in Antananarivo.
    qint64 add(double montant, const QString& localDate, qint64 walletId, std::optional<qint64> categorieId,
               const QString& description = {}, qint64 typeId = 1, QJsonObject extra = {})
    {
        QJsonObject body{{"typeId", typeId},
                         {"montant", montant},
                         {"walletId", walletId},
                         {"dateTransaction", localDate + QStringLiteral("+03:00")}};
        if (categorieId)
            body.insert(QStringLiteral("categorieId"), *categorieId);
        if (!description.isEmpty())
            body.insert(QStringLiteral("description"), description);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body.insert(it.key(), it.value());
        const ServerReply reply = server.call("POST", QStringLiteral("/transaction"), body, token);
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return reply.json().object().value(QStringLiteral("id")).toInteger();
    }

    QJsonObject stored(qint64 id) const
    {
        const ServerReply reply = server.call("GET", QStringLiteral("/transaction/user/1"), {}, token);
        for (const QJsonValue& row : reply.json().array()) {
            if (row.toObject().value(QStringLiteral("id")).toInteger() == id)
                return row.toObject();
        }
        return {};
    }
};
