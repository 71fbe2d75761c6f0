/*
 * Takes a transaction's place from the record when it is embedded there, and otherwise searches
 * the user's saved places for the record's place id.
 */
#include "features/transactions/services/transaction_place_lookup.h"

#include "core/providers/provider_container.h"
#include "features/places/services/place_service.h"

QCoro::Task<std::optional<Place>> TransactionPlaceLookup::placeOf(Transaction transaction)
{
    if (transaction.place)
        co_return *transaction.place;
    if (!transaction.placeId)
        co_return std::nullopt;
    const qint64 id = *transaction.placeId;
    QList<Place> places;
    try {
        // The provider is read inside the try, so failing to get the service ends like a failed
        // load.
        const std::shared_ptr<PlaceService> service = ProviderContainer::current().read(placeServiceProvider);
        places = co_await service->mine();
    } catch (...) {
        // Shown without its place; the record keeps it.
        co_return std::nullopt;
    }
    for (const Place& place : places) {
        if (place.id == id)
            co_return place;
    }
    co_return std::nullopt;
}
