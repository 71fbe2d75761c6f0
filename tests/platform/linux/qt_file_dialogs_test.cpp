// The real file choosers, driven as a user would: where they start, what
// they remember per kind of file, and that they read in the app's language.
#include "core/localization/qt_translations.h"
#include "platform/linux/qt_file_dialogs.h"
#include "support/platform_doubles.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_switch.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct SeenChooser {
    QString folder;
    QString cancelText;
    QString title;
    QSize size;
    QColor cancelFill;
    // Per column of the detailed list once the folder is read: its width, and the width of what it shows.
    QList<QPair<int, int>> columns;
};

// Answers the next chooser with `pick` (cancels it when empty) and tells what it showed;
// with `readFolder`, once its folder is listed.
SeenChooser answerNextChooser(const std::function<void()>& open, const QString& pick, bool readFolder = false)
{
    SeenChooser seen;
    std::function<void()> answer;
    answer = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, answer);
            return;
        }
        seen.folder = dialog->directory().absolutePath();
        seen.title = dialog->windowTitle();
        seen.size = dialog->size();
        if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            details && readFolder) {
            const auto read = [&] { return details->model()->rowCount(details->rootIndex()) > 0; };
            if (QTest::qWaitFor(read, 3000)) {
                QApplication::processEvents();
                for (int column = 0; column < details->header()->count(); ++column) {
                    const QModelIndex cell = details->model()->index(0, column, details->rootIndex());
                    seen.columns.append(
                        {details->header()->sectionSize(column), details->sizeHintForIndex(cell).width()});
                }
            }
        }
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
            QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
            seen.cancelText = cancel->text();
            const QImage shot = cancel->grab().toImage();
            seen.cancelFill = shot.pixelColor(shot.width() / 2, 4);
        }
        if (pick.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(pick);
        static_cast<QDialog*>(dialog)->accept();
    };
    QTimer::singleShot(0, answer);
    open();
    return seen;
}

QString touch(const QString& path)
{
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return path;
}

struct Choosers : testing::Test {
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QtFileDialogs dialogs{platform->preferences};
    const QString home = QDir::homePath();

    void TearDown() override
    {
        QtTranslations::apply(AppLanguage::english);
        for (const char* folder : {"Pictures", "Documents", "Vacances"})
            QDir(home + u'/' + QString::fromLatin1(folder)).removeRecursively();
    }
    QStringList open(FileKind kind, const QString& pick, SeenChooser* seen)
    {
        QStringList picked;
        *seen = answerNextChooser(
            [&] { picked = dialogs.openFiles(QString(), {QStringLiteral("Images (*.jpg)")}, false, kind); },
            pick);
        return picked;
    }
};
} // namespace

TEST_F(Choosers, StartInTheKindsFolderThenWhereTheLastPickOfThatKindWas)
{
    SeenChooser seen;
    // No Pictures folder yet: the home folder, never the working folder.
    open(FileKind::photos, {}, &seen);
    EXPECT_EQ(seen.folder, home);
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("Pictures")));
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("Documents")));
    open(FileKind::photos, {}, &seen);
    EXPECT_EQ(seen.folder, home + QStringLiteral("/Pictures"));
    open(FileKind::documents, {}, &seen);
    EXPECT_EQ(seen.folder, home + QStringLiteral("/Documents"));

    const QString photo = touch(home + QStringLiteral("/Vacances/plage.jpg"));
    EXPECT_EQ(open(FileKind::photos, photo, &seen), QStringList{photo});
    open(FileKind::photos, {}, &seen);
    EXPECT_EQ(seen.folder, home + QStringLiteral("/Vacances"));
    EXPECT_EQ(platform->preferences->getString(FileChooserFolders::key(FileKind::photos)),
              home + QStringLiteral("/Vacances"));
    // Each kind keeps its own folder.
    open(FileKind::documents, {}, &seen);
    EXPECT_EQ(seen.folder, home + QStringLiteral("/Documents"));

    // A remembered folder that has gone: the kind's own folder again.
    QDir(home + QStringLiteral("/Vacances")).removeRecursively();
    open(FileKind::photos, {}, &seen);
    EXPECT_EQ(seen.folder, home + QStringLiteral("/Pictures"));
}

TEST_F(Choosers, ReadInTheAppsLanguage)
{
    SeenChooser seen;
    ASSERT_TRUE(QtTranslations::apply(AppLanguage::french));
    open(FileKind::documents, {}, &seen);
    EXPECT_EQ(seen.cancelText, QStringLiteral("Annuler"));
    QtTranslations::apply(AppLanguage::english);
    open(FileKind::documents, {}, &seen);
    EXPECT_EQ(seen.cancelText, QStringLiteral("Cancel"));
}

// The chooser says what it is for, has room for a folder's columns, and keeps
// Qt's plain buttons over the app's style sheet (whose buttons are filled blue).
TEST_F(Choosers, SayWhatTheyAreForWithRoomAndQtsOwnLook)
{
    ThemeSwitch::apply(AppTheme::theme(false));
    QWidget window;
    window.resize(1200, 800);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SeenChooser seen = answerNextChooser(
        [&] { dialogs.openFiles(QStringLiteral("Choisir une photo"), {}, false, FileKind::photos); }, {});
    EXPECT_EQ(seen.title, QStringLiteral("Choisir une photo"));
    EXPECT_GE(seen.size.width(), 640);
    EXPECT_GE(seen.size.height(), 420);
    const QColor appBlue = AppTheme::theme(false).colorScheme.primary;
    ASSERT_TRUE(seen.cancelFill.isValid());
    EXPECT_LT(std::abs(seen.cancelFill.blue() - seen.cancelFill.red()), 40)
        << "a neutral fill, not the app's " << appBlue.name().toStdString() << ": "
        << seen.cancelFill.name().toStdString();

    seen = answerNextChooser(
        [&] { dialogs.saveFile(QStringLiteral("Exporter mes opérations"), QStringLiteral("zelk.csv"), {}); },
        {});
    EXPECT_EQ(seen.title, QStringLiteral("Exporter mes opérations"));
    EXPECT_GE(seen.size.width(), 640);
    qApp->setStyleSheet(QString());
}

// A folder's names, sizes, kinds and dates are read whole in a chooser of the window's room.
TEST_F(Choosers, ShowTheColumnsOfAFolderWhole)
{
    QWidget window;
    window.resize(1200, 800);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    touch(home + QStringLiteral("/Documents/releve-decembre.pdf"));
    const SeenChooser seen = answerNextChooser(
        [&] { dialogs.openFiles(QStringLiteral("Choisir un PDF"), {}, false, FileKind::documents); }, {},
        true);
    ASSERT_EQ(seen.columns.size(), 4);
    for (int column = 0; column < 4; ++column)
        EXPECT_GE(seen.columns[column].first, seen.columns[column].second) << "column " << column;
}
