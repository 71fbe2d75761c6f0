#pragma once
// The place of a saved transaction, for the screens that show it: the place
// the record embeds, else the user's saved place with the record's place id.
// A record answered without its place (an older server, a cached row) would
// otherwise show no place and, edited, lose it.
#include "features/transactions/models/transaction.h"

#include <QCoro/QCoroTask>
#include <optional>

class TransactionPlaceLookup {
  public:
    // Nothing when the record has no place id, the place is no longer among
    // the user's places, or they cannot be read: the screen then shows no place.
    static QCoro::Task<std::optional<Place>> placeOf(Transaction transaction);
};
