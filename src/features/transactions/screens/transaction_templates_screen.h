#pragma once
// The user's template library: a desk table of the templates with their
// type, category, use count and amount, a sheet to create one and a menu to
// delete one. Given `onSelected`, the same screen is the template picker of
// the entry forms. Both load the transaction types and categories, which
// give a template its kind and its category's name.
#include "core/providers/subscription.h"
#include "features/transactions/models/transaction_category.h"
#include "features/transactions/models/transaction_template.h"
#include "features/transactions/models/transaction_type.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class DeskButton;
class DeskEmpty;
class DeskPage;
class DeskRow;
class DesktopTemplatePicker;
class TransactionApiService;
class QVBoxLayout;

class TransactionTemplatesScreen : public QWidget {
    Q_OBJECT
  public:
    using OnSelected = std::function<void(const TransactionTemplate&)>;
    enum class Content { placeholder, error, empty, table };

    explicit TransactionTemplatesScreen(OnSelected onSelected = {},
                                        std::optional<QString> templateType = std::nullopt,
                                        QWidget* parent = nullptr);
    ~TransactionTemplatesScreen() override;

    // Pushes the library on the application's router, as the profile hub opens it.
    static void push();

    // "expense", "income" or "transfer"; "expense" for a type not loaded.
    QString resolveTypeKind(qint64 typeId) const;
    bool isLoadingMetadata() const { return m_metadataLoading; }
    const QList<TransactionType>& types() const { return m_types; }
    const QList<TransactionCategory>& categories() const { return m_categories; }

    // Library mode.
    Content content() const { return m_content; }
    DeskPage* page() const { return m_page; }
    DeskButton* newButton() const { return m_newButton; }
    DeskEmpty* emptyPanel() const { return m_empty; }
    QList<DeskRow*> rows() const { return m_rows; }
    QString subtitleText() const;
    // Picker mode.
    DesktopTemplatePicker* picker() const { return m_picker; }

    QCoro::Task<void> loadMetaData();
    QCoro::Task<void> openCreateSheet();
    QCoro::Task<void> deleteTemplate(QString id);
    // Saves through the shared list and tells the user; what the create sheet's Save runs.
    QCoro::Task<bool> saveTemplate(TransactionTemplate t);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void render();
    void renderLibrary();
    QCoro::Task<void> notify(bool success, QString messageKey);

    OnSelected m_onSelected;
    std::optional<QString> m_templateType;
    std::shared_ptr<TransactionApiService> m_api;
    QList<TransactionType> m_types;
    QList<TransactionCategory> m_categories;
    bool m_metadataLoading = true;
    bool m_deleting = false;

    Content m_content = Content::placeholder;
    DeskPage* m_page = nullptr;
    DeskButton* m_newButton = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_bodyWidget = nullptr;
    DeskEmpty* m_empty = nullptr;
    QList<DeskRow*> m_rows;
    DesktopTemplatePicker* m_picker = nullptr;
    Subscription m_subscription;
};

// Opens the template picker of the kind ("expense" or "income") in a sheet;
// the chosen template, or nothing when the sheet closed without a choice.
QCoro::Task<std::optional<TransactionTemplate>> pickTransactionTemplate(QWidget* context,
                                                                        QString templateType);
