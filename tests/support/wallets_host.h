#pragma once
// A shown window signed in as the stand-in server's demo user 1 (wallets 1
// and 2 everyday in MGA, 3 savings), with a fresh provider container; the
// server's data is restored for each test.
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/transactions/services/transaction_api_service.h"
#include "support/layer_host.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/zelk_sheet.h"

#include <QJsonArray>
#include <QJsonObject>

struct WalletsHost : LayerHost {
    StandInServer& server = StandInServer::shared();
    QString token;

    WalletsHost()
    {
        token = signInToStandIn();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        TransactionApiService::clearMemoryCaches();
    }
    ~WalletsHost()
    {
        // Let the closing animations and detached work settle before the container goes.
        QTest::qWait(50);
        ProviderContainer::setCurrent(nullptr);
    }

    // The content of the newest sheet, when it is a T.
    template <typename T> T* sheet() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(&window);
        for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
            if (auto* s = qobject_cast<ZelkSheet*>(*it))
                return qobject_cast<T*>(s->content());
        }
        return nullptr;
    }
    template <typename T> T* waitForSheet(int ms = 5000) const
    {
        T* found = nullptr;
        if (!QTest::qWaitFor([&] { return (found = sheet<T>()) != nullptr; }, ms))
            return nullptr;
        return found;
    }
    QString messageText() const
    {
        FloatingMessageBar* bar = FloatingMessageBar::current(&window);
        return bar ? bar->text() : QString();
    }
    bool messageIsError() const
    {
        FloatingMessageBar* bar = FloatingMessageBar::current(&window);
        return bar && bar->isError();
    }
    QJsonArray serverWallets() const
    {
        return server.call("GET", QStringLiteral("/wallet/user/1"), {}, token).json().array();
    }
    QJsonObject serverWallet(qint64 id) const
    {
        for (const QJsonValue& value : serverWallets()) {
            if (value.toObject().value(QStringLiteral("id")).toInteger() == id)
                return value.toObject();
        }
        return {};
    }
};
