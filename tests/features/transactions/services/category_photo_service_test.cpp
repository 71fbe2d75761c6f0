/*
 * Checks how a category photo is uploaded and removed, and how the result reaches the map of photo
 * overrides. The first two tests use an HttpPeer with fixed answers, to look at the multipart
 * request and at failures; the last one runs the same service against StandInServer and reads back
 * what was stored. The service and the overrides both live in the current ProviderContainer, which
 * SetUp replaces, so a test starts with no overrides. The base URL and the token have to be in
 * place before the service is called.
 */
#include "core/network/http_error.h"
#include "core/providers/category_photo_overrides.h"
#include "core/providers/provider_container.h"
#include "features/transactions/services/category_photo_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
// The answer to an upload. Its photoUrl, not the file name that was sent, is what the override
// must hold afterwards.
const QByteArray kCategory =
    R"({"id":12,"value":{"fr":"Chat"},"type":"expense","status":"active","userId":1,)"
    R"("isGlobal":false,"photoUrl":"/uploads/category-photos/12-1.png"})";

class CategoryPhotos : public testing::Test {
  protected:
    void SetUp() override
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    }
    std::shared_ptr<CategoryPhotoService> service() const
    {
        return ProviderContainer::current().read(categoryPhotoServiceProvider);
    }
    // Tells three states apart: an empty outer optional means no entry, a filled outer with an
    // empty inner means the photo was removed, and a filled inner is the new URL.
    std::optional<std::optional<QString>> overrideOf(qint64 id) const
    {
        const CategoryPhotoMap& map = categoryPhotoOverrides().state();
        if (!map.contains(id))
            return std::nullopt;
        return map.value(id);
    }
    // Installed while the fixture is constructed, so the secure storage is there when SetUp writes
    // the token into it.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(CategoryPhotos, TheExtensionDecidesTheFileNameAndType)
{
    HttpPeer peer;
    pointAt(peer.baseUrl());
    peer.on("POST", "/transaction/categories/me/12/photo", HttpPeer::json(201, kCategory));
    // Case is ignored, so PNG becomes category.png. An extension outside the accepted ones, such
    // as gif, or an empty one falls back to category.jpg with image/jpeg.
    const QList<std::tuple<QString, QByteArray, QByteArray>> cases{
        {"PNG", "category.png", "image/png"},    {"jpeg", "category.jpeg", "image/jpeg"},
        {"webp", "category.webp", "image/webp"}, {"gif", "category.jpg", "image/jpeg"},
        {"", "category.jpg", "image/jpeg"},
    };
    for (const auto& [extension, fileName, type] : cases) {
        // A new list per case, so the last fraction belongs to this upload; it has to reach 1.0.
        QList<double> fractions;
        runTask(service()->uploadPhotoBytes(12, "bytes", extension, [&](double f) { fractions.append(f); }));
        const HttpPeer::Request sent = peer.lastRequest();
        ASSERT_EQ(sent.files.size(), 1);
        EXPECT_EQ(sent.files[0].name, "photo");
        EXPECT_EQ(sent.files[0].fileName, fileName) << extension.toStdString();
        EXPECT_EQ(sent.files[0].contentType, type) << extension.toStdString();
        EXPECT_EQ(sent.files[0].content, "bytes");
        EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
        ASSERT_FALSE(fractions.isEmpty());
        EXPECT_DOUBLE_EQ(fractions.last(), 1.0);
    }
    EXPECT_EQ(overrideOf(12), std::optional<QString>(QStringLiteral("/uploads/category-photos/12-1.png")));
}

TEST_F(CategoryPhotos, AFailureLeavesTheOverrideAlone)
{
    HttpPeer peer;
    pointAt(peer.baseUrl());
    categoryPhotoOverrides().set(13, QStringLiteral("/before.png"));
    peer.on("POST", "/transaction/categories/me/13/photo", HttpPeer::json(500, "{}"));
    // The status is a success but the body is an array, not a category object, so the removal ends
    // in an AppException and not in an HttpError.
    peer.on("DELETE", "/transaction/categories/me/13/photo", HttpPeer::json(200, "[]"));
    EXPECT_TRUE(failureOf<HttpError>(service()->uploadPhotoBytes(13, "x", "png", [](double) {})));
    // The server applied the removal but its answer does not read.
    EXPECT_TRUE(failureOf<AppException>(service()->removePhoto(13)));
    EXPECT_EQ(overrideOf(13), std::optional<QString>(QStringLiteral("/before.png")));
}

TEST_F(CategoryPhotos, UploadAndRemoveOnTheServerShowInTheListsAndOverrides)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    pointAt(server.baseUrl());
    const QString token = server.tokenFor(1);
    // Replaces the placeholder token of SetUp, so the service and the direct calls act as the same
    // user.
    platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
    const ServerReply created = server.call("POST", QStringLiteral("/transaction/categories/me"),
                                            {{"name", "Chat"}, {"type", "expense"}}, token);
    ASSERT_EQ(created.status, 201);
    const qint64 id = created.json().object().value(QStringLiteral("id")).toInteger();

    // The length is 12 bytes: the 8-byte PNG signature and the four letters of "rest".
    const QByteArray png("\x89PNG\r\n\x1a\nrest", 12);
    const TransactionCategory withPhoto = runTask(service()->uploadPhotoBytes(id, png, "png", [](double) {}));
    ASSERT_TRUE(withPhoto.photoUrl);
    EXPECT_EQ(overrideOf(id), std::optional<QString>(withPhoto.photoUrl));
    // The file is fetched without a token, and its bytes must come back unchanged.
    EXPECT_EQ(server.call("GET", *withPhoto.photoUrl).body, png);
    const QJsonArray mine =
        server.call("GET", QStringLiteral("/transaction/categories/me"), {}, token).json().array();
    EXPECT_EQ(mine.last().toObject().value(QStringLiteral("photoUrl")).toString(), *withPhoto.photoUrl);

    const TransactionCategory removed = runTask(service()->removePhoto(id));
    EXPECT_FALSE(removed.photoUrl);
    // The entry has to stay, with no URL in it. A missing entry would compare unequal, because
    // std::in_place fills the outer optional and leaves the inner one empty.
    EXPECT_EQ(overrideOf(id), std::optional<std::optional<QString>>(std::in_place));
    // The old URL is still at hand in withPhoto, which shows that the file itself is gone and not
    // just the link to it.
    EXPECT_EQ(server.call("GET", *withPhoto.photoUrl).status, 404);
    // A global category has no photo of its own to change.
    EXPECT_EQ(failureOf<HttpError>(service()->removePhoto(1))->statusCode(), 404);
}
