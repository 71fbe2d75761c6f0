#pragma once
// Photos of the user's own categories: upload a cropped photo and remove it.
// Either change shows at once in every category icon of the run.
#include "core/providers/provider.h"
#include "features/transactions/models/transaction_category.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

class HttpClient;

class CategoryPhotoService {
  public:
    // Over the shared client (base URL, token, device headers, 30 s time-outs).
    explicit CategoryPhotoService(std::shared_ptr<HttpClient> client);

    // Sends the bytes as one part "photo" named "category.<ext>"; an extension
    // other than jpg, jpeg, png or webp goes as jpg. `onProgress` hears the
    // fraction sent whenever the total is known. Failures (HttpError, or
    // AppException for an unreadable answer) leave the icons as they were.
    QCoro::Task<TransactionCategory> uploadPhotoBytes(qint64 categoryId, QByteArray bytes, QString extension,
                                                      std::function<void(double)> onProgress);
    QCoro::Task<TransactionCategory> removePhoto(qint64 categoryId);

  private:
    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<CategoryPhotoService>> categoryPhotoServiceProvider;
