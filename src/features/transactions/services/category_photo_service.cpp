/*
 * Sends or deletes a category's photo through the shared client, reads the updated category from
 * the answer, and records the result as a photo override. Both calls run in that order, so a
 * request or an answer that fails throws before the override is touched.
 */
#include "features/transactions/services/category_photo_service.h"

#include "core/network/api_providers.h"
#include "core/network/http_client.h"
#include "core/providers/provider_container.h"
#include "core/utils/app_exception.h"
#include "features/transactions/utils/category_visuals.h"

const Provider<std::shared_ptr<CategoryPhotoService>> categoryPhotoServiceProvider([](Ref& ref) {
    return std::make_shared<CategoryPhotoService>(ref.watch(dioProvider));
});

namespace {
QString photoPath(qint64 categoryId)
{
    return QStringLiteral("/transaction/categories/me/%1/photo").arg(categoryId);
}

// Compares in lower case and falls back to jpg: "PNG" gives "png", "heic" gives "jpg".
QString acceptedExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    static const QStringList accepted{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("webp")};
    return accepted.contains(lower) ? lower : QStringLiteral("jpg");
}

// Callers get an AppException both for a body that is not an object and for one that fromJson
// rejects with a standard exception, whose message is kept in the text.
TransactionCategory readCategory(const HttpResponse& response)
{
    const QJsonValue body = response.data();
    if (!body.isObject())
        throw AppException(QStringLiteral("The updated category could not be read"));
    try {
        return TransactionCategory::fromJson(body.toObject());
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("The updated category could not be read: ") +
                           QString::fromUtf8(error.what()));
    }
}
} // namespace

CategoryPhotoService::CategoryPhotoService(std::shared_ptr<HttpClient> client) : m_client(std::move(client))
{
}

QCoro::Task<TransactionCategory>
CategoryPhotoService::uploadPhotoBytes(qint64 categoryId, QByteArray bytes, QString extension,
                                       std::function<void(double)> onProgress)
{
    // A copy in the coroutine's own frame keeps the client alive over the wait, even if the
    // service goes away meanwhile.
    const auto client = m_client;
    const QString ext = acceptedExtension(extension);
    // The media type for jpg is image/jpeg; the other accepted extensions already match theirs.
    const QByteArray contentType = ext == u"jpg" ? QByteArray("image/jpeg") : "image/" + ext.toLatin1();
    MultipartForm form;
    form.addBytes(QStringLiteral("photo"), QStringLiteral("category.") + ext, contentType, bytes);

    HttpRequest request;
    request.method = "POST";
    request.path = photoPath(categoryId);
    request.headers.set("Content-Type", "multipart/form-data");
    request.multipart = std::move(form);
    request.onSendProgress = [onProgress = std::move(onProgress)](qint64 sent, qint64 total) {
        // An unknown or zero total is skipped, which also avoids a division by zero; 512 of 2048
        // bytes reports 0.25.
        if (onProgress && total > 0)
            onProgress(double(sent) / double(total));
    };
    const TransactionCategory category = readCategory(co_await client->send(std::move(request)));
    setCategoryPhotoOverride(category.id, category.photoUrl);
    co_return category;
}

QCoro::Task<TransactionCategory> CategoryPhotoService::removePhoto(qint64 categoryId)
{
    const auto client = m_client;
    const TransactionCategory category = readCategory(co_await client->del(photoPath(categoryId)));
    // Sets an empty override whatever photo address the answer holds.
    setCategoryPhotoOverride(category.id, std::nullopt);
    co_return category;
}
