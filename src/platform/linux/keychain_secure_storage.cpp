/*
 * Reads, writes and removes text entries in the system keyring as coroutines. Each method sets up
 * one job for the service, waits for it in run() and then turns the job's error into a result or a
 * thrown SecureStorageError. The key and value are used only before the wait.
 */
#include "platform/linux/keychain_secure_storage.h"

#include <QCoro/QCoroSignal>
#include <QStringDecoder>
#include <qt6keychain/keychain.h>

namespace {
SecureStorageError toError(const QKeychain::Job& job)
{
    using Kind = SecureStorageError::Kind;
    Kind kind = Kind::Other;
    // A missing or refusing keyring counts as Unavailable, anything else as Other.
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::NotImplemented:
        kind = Kind::Unavailable;
        break;
    default:
        break;
    }
    return SecureStorageError(kind, job.errorString().toStdString());
}

template <typename JobT>
QCoro::Task<void> run(JobT* job)
{
    // The caller's unique_ptr owns the job and reads its error after the wait, so the job must not
    // delete itself.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}
} // namespace

KeychainSecureStorage::KeychainSecureStorage(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(const QString& key)
{
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(key);
    co_await run(job.get());
    // A key with no entry is an ordinary result, not an error.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw toError(*job);
    const QByteArray data = job->binaryData();
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Naming QString here makes the decoding run now; hasError() can tell of bad bytes only
    // afterwards.
    QString text = decoder.decode(data);
    if (decoder.hasError())
        throw SecureStorageError(SecureStorageError::Kind::CorruptEntry, "stored entry is not valid text");
    co_return text;
}

QCoro::Task<void> KeychainSecureStorage::write(const QString& key, const QString& value)
{
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setBinaryData(value.toUtf8());
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw toError(*job);
}

QCoro::Task<void> KeychainSecureStorage::remove(const QString& key)
{
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    co_await run(job.get());
    // An entry already gone counts as removed, so a repeated call succeeds.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw toError(*job);
}
