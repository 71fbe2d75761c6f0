/*
 * Tests the form field that holds up to three attachments: when it offers to add one, what it
 * reports on removal, how it treats a pick that ends too late, and how it opens each kind of file.
 * The field tells its owner about changes through a callback, and the owner sets the list with
 * setAttachments, so the tests play the owner's part. Several tests change the list while a pick
 * is still running, which is why they start add() first and run its task to the end later.
 */
#include "core/utils/private_directory.h"
#include "features/transactions/widgets/attachment_image_viewer.h"
#include "features/transactions/widgets/attachment_previews.h"
#include "features/transactions/widgets/attachment_tile.h"
#include "features/transactions/widgets/attachments_field.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/widgets/tile_wrap.h"
#include "ui/widgets/zelk_sheet.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The MIME type is always PDF whatever the content, so a test can pass other bytes and get a file
// that only claims to be one. The size matches the bytes written.
LocalAttachment pdf(const QTemporaryDir& dir, const QString& name, const QByteArray& content = "%PDF-1.4\n")
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return {file.fileName(), name, qint64(content.size()), QStringLiteral("application/pdf")};
}

// The add tile is left out, so an index in this list is also the index of the attachment.
QList<AttachmentTile*> fileTiles(const AttachmentsField& field)
{
    QList<AttachmentTile*> tiles;
    for (QWidget* tile : field.tiles()->tiles()) {
        if (auto* t = qobject_cast<AttachmentTile*>(tile))
            tiles.append(t);
    }
    return tiles;
}

bool hasAddTile(const AttachmentsField& field)
{
    // The empty check comes first because last() must not be called on an empty list. The add tile
    // is looked for only at the end, its expected place.
    return !field.tiles()->tiles().isEmpty() &&
           qobject_cast<AddAttachmentTile*>(field.tiles()->tiles().last());
}
} // namespace

TEST(AttachmentsField, OffersAddingOnlyBelowThreeAndRemovesTheRightEntry)
{
    LayerHost host;
    QTemporaryDir dir;
    const QList<LocalAttachment> three{pdf(dir, QStringLiteral("a.pdf")), pdf(dir, QStringLiteral("b.pdf")),
                                       pdf(dir, QStringLiteral("c.pdf"))};
    // Each call of the callback is kept, so the test can check the number of reports as well as
    // their content.
    QList<QList<LocalAttachment>> changes;
    AttachmentsField field(three.mid(0, 2),
                           [&](const QList<LocalAttachment>& list) { changes.append(list); });
    field.setParent(&host.window);
    field.resize(400, 300);
    field.show();
    EXPECT_TRUE(hasAddTile(field));
    EXPECT_EQ(fileTiles(field).size(), 2);

    field.setAttachments(three);
    EXPECT_FALSE(hasAddTile(field)) << "three files is the most";
    // Removing the middle entry shows that the right one goes: a and c must remain, in that order.
    // The single report also means that the setAttachments call above was not reported as a
    // change.
    QTest::mouseClick(fileTiles(field)[1]->removeButton(), Qt::LeftButton);
    ASSERT_EQ(changes.size(), 1);
    ASSERT_EQ(changes[0].size(), 2);
    EXPECT_EQ(changes[0][0].name, QStringLiteral("a.pdf"));
    EXPECT_EQ(changes[0][1].name, QStringLiteral("c.pdf"));
}

TEST(AttachmentsField, APickFinishingAfterTheFormFilledUpChangesNothing)
{
    LayerHost host;
    QTemporaryDir dir;
    const QList<LocalAttachment> three{pdf(dir, QStringLiteral("a.pdf")), pdf(dir, QStringLiteral("b.pdf")),
                                       pdf(dir, QStringLiteral("c.pdf"))};
    int changes = 0;
    AttachmentsField field(three.mid(0, 2), [&](const QList<LocalAttachment>&) { ++changes; });
    field.setParent(&host.window);
    field.show();
    host.platform->fileDialogs->nextOpen = {pdf(dir, QStringLiteral("d.pdf")).path};
    // The order matters: add() starts while two files leave room for a third, and the list fills
    // up before a source is chosen. The room therefore has to be checked again when the pick ends.
    auto task = field.add();
    field.setAttachments(three); // the form changed its list during the pick
    auto* sheet = qobject_cast<ZelkSheet*>(ModalLayer::openOn(&host.window).last());
    QTest::mouseClick(sheet->content()->findChild<SheetOptionRow*>(QStringLiteral("source-2")),
                      Qt::LeftButton);
    runTask(std::move(task));
    // The late file is dropped quietly, with neither a report nor an error.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(field.errorText().isEmpty());
}

// A picked photo is sent as a copy of its own: taken out of the field, or picked when the field has filled
// up meanwhile, the copy goes; the user's own file stays.
TEST(AttachmentsField, APickedPhotosCopyGoesWithItsRemovalOrWhenItFindsNoRoom)
{
    LayerHost host;
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString original = dir.filePath(QStringLiteral("ticket.png"));
    ASSERT_TRUE(image.save(original, "PNG"));
    QList<LocalAttachment> held;
    AttachmentsField field({}, [&](const QList<LocalAttachment>& list) { held = list; });
    field.setParent(&host.window);
    field.show();
    // Returns the task unfinished, with the source already chosen, so the caller decides whether
    // the field changes before the pick ends.
    const auto pickPhoto = [&] {
        host.platform->fileDialogs->nextOpen = {original};
        auto task = field.add();
        auto* sheet = qobject_cast<ZelkSheet*>(ModalLayer::openOn(&host.window).last());
        QTest::mouseClick(sheet->content()->findChild<SheetOptionRow*>(QStringLiteral("source-1")),
                          Qt::LeftButton);
        return task;
    };
    runTask(pickPhoto());
    ASSERT_EQ(held.size(), 1);
    const QString copy = held.first().path;
    ASSERT_TRUE(QFileInfo::exists(copy));
    // The reported list is handed back as an owner would do, and its tile then gives the remove
    // button to click.
    field.setAttachments(held);
    QTest::mouseClick(fileTiles(field).first()->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(held.isEmpty());
    // The folder made for the copy has to go as well, not just the file in it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path()));
    EXPECT_TRUE(QFileInfo::exists(original));

    const QList<LocalAttachment> three{pdf(dir, QStringLiteral("a.pdf")), pdf(dir, QStringLiteral("b.pdf")),
                                       pdf(dir, QStringLiteral("c.pdf"))};
    // The copy from a late pick is never reported, so its path is unknown. Comparing the folder's
    // entries before and after shows whether one was left behind.
    const QDir picked(PrivateDirectory::transactionFiles() + QStringLiteral("/picked"));
    const QStringList before = picked.entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    auto late = pickPhoto();
    field.setAttachments(three); // the form filled up during the pick
    // Emptied so that any report from the late pick would show.
    held.clear();
    runTask(std::move(late));
    EXPECT_TRUE(held.isEmpty());
    EXPECT_EQ(picked.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    for (const LocalAttachment& file : three)
        EXPECT_TRUE(QFileInfo::exists(file.path));
}

TEST(AttachmentsField, OpensPhotosInTheViewerAndOnlyRealPdfsOutside)
{
    LayerHost host;
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("p.jpg")), "JPEG"));
    const LocalAttachment photo{dir.filePath(QStringLiteral("p.jpg")), QStringLiteral("p.jpg"), 100,
                                QStringLiteral("image/jpeg")};
    // Name and MIME type both say PDF, so only the content can give this file away.
    const LocalAttachment fake = pdf(dir, QStringLiteral("fake.pdf"), "MZ not a pdf");
    const LocalAttachment real = pdf(dir, QStringLiteral("real.pdf"));
    AttachmentsField field({photo, fake, real}, {});
    field.setParent(&host.window);
    field.show();

    field.open(0);
    auto* viewer = qobject_cast<AttachmentImageViewer*>(ModalLayer::openOn(&host.window).last());
    ASSERT_NE(viewer, nullptr);
    // The photo loads asynchronously, so the state is read only once it has left loading.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return viewer->state() != AttachmentImageViewer::State::loading; }, 5000));
    EXPECT_EQ(viewer->state(), AttachmentImageViewer::State::shown);
    QTest::mouseClick(viewer->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(ModalLayer::openOn(&host.window).isEmpty());

    field.open(1);
    EXPECT_EQ(field.errorText(), QStringLiteral("Impossible d'ouvrir ce fichier."));
    // Opening a good file also clears the error left by the one before.
    field.open(2);
    EXPECT_TRUE(field.errorText().isEmpty());
    // The list holds the real PDF alone, so neither the photo nor the fake was passed to the
    // outside opener.
    EXPECT_EQ(host.platform->urlLauncher->openedFiles, QStringList{real.path});
}
