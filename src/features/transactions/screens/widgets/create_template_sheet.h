#pragma once
// The sheet that saves a new template: a name, an optional description and
// amount, a type and, when the type offers some, a category. Save sends it
// once (repeat clicks wait for the answer) and closes the sheet with true on
// success; an amount that does not read as a number is refused under its field.
#include "features/transactions/models/transaction_category.h"
#include "features/transactions/models/transaction_template.h"
#include "features/transactions/models/transaction_type.h"
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class DeskButton;
class DeskLabel;
class FilledTextField;
class QComboBox;

class CreateTemplateSheet : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    struct Spec {
        QList<TransactionType> types = {};
        QList<TransactionCategory> categories = {};
        // "expense", "income" or "transfer" of a type id.
        std::function<QString(qint64)> kindOf = {};
        // Saves and tells the user; true when the template was saved.
        std::function<QCoro::Task<bool>(TransactionTemplate)> save = {};
    };

    explicit CreateTemplateSheet(Spec spec, QWidget* parent = nullptr);

    std::optional<qint64> chosenType() const { return m_type; }
    std::optional<qint64> chosenCategory() const { return m_category; }
    void chooseType(qint64 typeId);
    void chooseCategory(std::optional<qint64> categoryId);
    // The categories the category list offers for the chosen type.
    QList<TransactionCategory> offeredCategories() const;
    bool isSaving() const { return m_saving; }
    // A text typed, or a type or category other than the sheet's first, and not saved.
    bool holdsUnsavedInput() const override;

    FilledTextField* nameField() const { return m_name; }
    FilledTextField* descriptionField() const { return m_description; }
    FilledTextField* amountField() const { return m_amount; }
    QComboBox* typeBox() const { return m_typeBox; }
    QComboBox* categoryBox() const { return m_categoryBox; }
    DeskButton* saveButton() const { return m_saveButton; }
    DeskButton* cancelButton() const { return m_cancelButton; }

    QCoro::Task<void> save();

  private:
    void refresh();
    QVariantList input() const;

    Spec m_spec;
    std::optional<qint64> m_type;
    std::optional<qint64> m_category;
    bool m_saving = false;
    bool m_refreshing = false;
    QVariantList m_openingInput;

    DeskLabel* m_title;
    FilledTextField* m_name;
    FilledTextField* m_description;
    FilledTextField* m_amount;
    QWidget* m_typeRow;
    DeskLabel* m_typeLabel;
    QComboBox* m_typeBox;
    QWidget* m_categoryRow;
    DeskLabel* m_categoryLabel;
    QComboBox* m_categoryBox;
    DeskButton* m_cancelButton;
    DeskButton* m_saveButton;
};
