/*
 * Answers location questions through Qt's default position source, created afresh for each call
 * that needs one. currentPosition() waits on a single timer that an answer, an error or the time
 * limit brings to its end, then returns the fix or throws. The other queries do not wait, and take
 * a missing source as disabled or as no position.
 */
#include "platform/linux/qt_location_services.h"

#include "core/utils/app_exception.h"

#include <QCoro/QCoroTimer>
#include <QGeoPositionInfoSource>
#include <QTimer>
#include <memory>

namespace {
std::unique_ptr<QGeoPositionInfoSource> defaultSource()
{
    return std::unique_ptr<QGeoPositionInfoSource>(QGeoPositionInfoSource::createDefaultSource(nullptr));
}

std::optional<GeoPosition> positionOf(const QGeoPositionInfo& info)
{
    // Both checks are needed: a fix without a valid coordinate counts as none.
    if (!info.isValid() || !info.coordinate().isValid())
        return std::nullopt;
    return GeoPosition{info.coordinate().latitude(), info.coordinate().longitude()};
}
} // namespace

QCoro::Task<bool> QtLocationServices::isServiceEnabled()
{
    const auto source = defaultSource();
    co_return source && source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

QCoro::Task<LocationPermission> QtLocationServices::checkPermission()
{
    // A fixed answer: neither the system nor the user is asked here.
    co_return LocationPermission::whileInUse;
}

QCoro::Task<LocationPermission> QtLocationServices::requestPermission()
{
    co_return LocationPermission::whileInUse;
}

QCoro::Task<GeoPosition> QtLocationServices::currentPosition(std::chrono::milliseconds timeout)
{
    const auto source = defaultSource();
    if (!source)
        throw AppException(QStringLiteral("No position source"));
    source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);

    // One timer ends the wait: at once on an answer, else a little after the
    // source's own limit in case it never reports.
    QTimer done;
    done.setSingleShot(true);
    std::optional<GeoPosition> fix;
    // The handlers write to this coroutine's locals; with the timer as context, the connections
    // end with it.
    QObject::connect(source.get(), &QGeoPositionInfoSource::positionUpdated, &done,
                     [&](const QGeoPositionInfo& info) {
                         fix = positionOf(info);
                         done.start(0);
                     });
    // An error sets no fix, which leads to the exception below.
    QObject::connect(source.get(), &QGeoPositionInfoSource::errorOccurred, &done,
                     [&](QGeoPositionInfoSource::Error) { done.start(0); });
    source->requestUpdate(int(timeout.count()));
    // With a timeout of 10000 ms the source's limit is 10 s and this ends the wait at 11 s; a
    // later start(0) replaces it.
    done.start(timeout + std::chrono::seconds(1));
    // The timer itself, not its private timeout signal, is awaited.
    co_await done;
    if (!fix)
        throw AppException(QStringLiteral("No position within the time limit"));
    co_return *fix;
}

QCoro::Task<std::optional<GeoPosition>> QtLocationServices::lastKnownPosition()
{
    const auto source = defaultSource();
    // An invalid last position gives none, just as a missing source does.
    co_return source ? positionOf(source->lastKnownPosition()) : std::nullopt;
}
