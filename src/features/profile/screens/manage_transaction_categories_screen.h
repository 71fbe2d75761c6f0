#pragma once
// The user's own categories and the application's, one transaction type at a
// time: create a custom category, rename it, give it a photo, change or
// remove the photo. The application's categories are read-only; after every
// change the category lists of the other screens reload.
#include "features/profile/widgets/category_dialog.h"
#include "features/transactions/models/transaction_category.h"
#include "ui/widgets/cropped_photo.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class DeskButton;
class DeskPage;
class DeskSegmented;
class QVBoxLayout;

class ManageTransactionCategoriesScreen : public QWidget {
    Q_OBJECT
  public:
    explicit ManageTransactionCategoriesScreen(QWidget* parent = nullptr);
    ~ManageTransactionCategoriesScreen() override;

    QCoro::Task<void> loadCategories(bool showStructureLoading = true);
    // Create (no category) or rename; completes once the change and the reload are done.
    QCoro::Task<void> showCategoryDialog(std::optional<TransactionCategory> category = std::nullopt);
    void setSelectedType(const QString& type);

    // The subtitle's counts: "1 personnelle · 1 proposée par Zelk" / "1 custom · 1 from Zelk".
    static QString countsText(bool french, int custom, int global);
    // The message of a failed photo change.
    static QString photoErrorMessage(const std::exception_ptr& error, bool french, bool upload);

    QString selectedType() const { return m_type; }
    bool isLoadingStructure() const { return m_structureLoading; }
    bool isSaving() const { return m_saving; }
    std::optional<qint64> photoBusyId() const { return m_photoBusyId; }
    std::optional<double> photoProgress() const { return m_photoProgress; }
    QList<TransactionCategory> categories() const { return m_categories; }
    DeskPage* page() const { return m_page; }
    DeskButton* newButton() const { return m_new; }
    DeskSegmented* typeControl() const { return m_segmented; }
    // The tile of category `id` (object name "category-<id>"), or null.
    QWidget* tile(qint64 id) const;

  private:
    // The photo goes, and the lists reload, whether or not the page is still shown.
    static QCoro::Task<void> applyPhotoChange(QPointer<ManageTransactionCategoriesScreen> screen,
                                              TransactionCategory saved, bool french,
                                              std::optional<CroppedPhoto> photo);
    void showPhotoChange(const TransactionCategory& saved, bool upload);
    static void refreshCategoryProviders();
    void render();
    QWidget* buildTile(const TransactionCategory& category);
    bool isFrench() const;
    QString text(const QString& key) const;

    QString m_type = QStringLiteral("expense");
    bool m_structureLoading = true;
    bool m_saving = false;
    quint64 m_loadTicket = 0;
    QList<TransactionCategory> m_categories;
    std::optional<qint64> m_photoBusyId;
    std::optional<double> m_photoProgress;

    DeskPage* m_page;
    DeskSegmented* m_segmented;
    DeskButton* m_new;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
};
