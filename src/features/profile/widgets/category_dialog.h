#pragma once
// The dialog that creates or renames a custom category: a photo control (the
// picked photo or the category's visual, with the photo sheet behind it), the
// name field and the two buttons. What the user chose lives in a shared
// record, read by the opener once the dialog has closed.
#include "features/transactions/models/transaction_category.h"
#include "ui/kit/unsaved_input.h"
#include "ui/widgets/cropped_photo.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class DeskLabel;
class QLineEdit;
class QAbstractButton;
class CategoryIcon;

struct CategoryDialogChoice {
    QString name;
    std::optional<CroppedPhoto> photo;
    bool removePhoto = false;
};

class CategoryDialog : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    // Above this a cropped photo is refused in the dialog.
    static constexpr qint64 kMaxPhotoBytes = 3'145'728;
    enum PhotoAction { Gallery = 1, Camera = 2, Remove = 3 };

    CategoryDialog(std::optional<TransactionCategory> category, QString selectedType,
                   std::shared_ptr<CategoryDialogChoice> choice, QWidget* parent = nullptr);

    // Whether the dialog has a photo now (picked, or the category's unless removed).
    bool hasPhoto() const;
    // A name typed, or a photo picked or removed, and not confirmed.
    bool holdsUnsavedInput() const override;
    // Takes a cropped photo as the dialog would after the crop screen.
    void acceptCrop(const CroppedPhoto& photo);
    // Runs the photo sheet and the chosen action.
    QCoro::Task<void> choosePhoto();
    // Runs one photo action as if chosen in the sheet.
    QCoro::Task<void> applyPhotoAction(int action);

    QLineEdit* nameField() const { return m_name; }
    QAbstractButton* confirmButton() const { return m_confirm; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QAbstractButton* photoButton() const { return m_photoButton; }
    QString photoError() const;
    QString titleText() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void refreshPreview();
    void setPhotoError(const QString& key);
    bool isFrench() const;

    std::optional<TransactionCategory> m_category;
    QString m_selectedType;
    std::shared_ptr<CategoryDialogChoice> m_choice;
    std::optional<QString> m_currentPhotoUrl;
    QString m_openingName;
    DeskLabel* m_title;
    QWidget* m_previewBox;
    CategoryIcon* m_preview = nullptr;
    QAbstractButton* m_photoButton;
    DeskLabel* m_error;
    QLineEdit* m_name;
    QAbstractButton* m_cancel;
    QAbstractButton* m_confirm;
};
