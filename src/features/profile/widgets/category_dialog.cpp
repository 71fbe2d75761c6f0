/*
 * Builds the dialog around one shared record, m_choice, which is updated at once as the user
 * works: typing sets its name, the photo steps set its photo or its removal flag, and
 * refreshPreview() redraws from it. Closing pops only true or false through the PageNavigator, so
 * the opener must keep its own pointer to the record to read the result. A photo goes through
 * choosePhoto(), applyPhotoAction() and acceptCrop() in that order; the first two are coroutines
 * and check that the dialog still exists before they touch it again after a wait.
 */
#include "features/profile/widgets/category_dialog.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "features/profile/utils/photo_picker.h"
#include "features/transactions/utils/category_visuals.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/photo_crop_screen.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kErrorRed(0xFFE53935);

// Each row closes the sheet with its PhotoAction as a plain int, the type choosePhoto() asks
// showZelkSheet for, so the two must change together. The removal row is there only when there is
// a photo to remove.
QWidget* photoSheet(bool french, bool hasPhoto)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("photoActionsSheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    struct Row {
        int action;
        const char* icon;
        const char* key;
    };
    QList<Row> rows{{CategoryDialog::Gallery, "photo_library", "choose_a_photo"},
                    {CategoryDialog::Camera, "photo_camera", "take_a_photo"}};
    if (hasPhoto)
        rows.append({CategoryDialog::Remove, "delete", "remove_photo"});
    for (const Row& row : rows) {
        auto* option = new DeskSettingsRow({.icon = QString::fromLatin1(row.icon),
                                            .title = zelkText(french, QString::fromLatin1(row.key)),
                                            .danger = row.action == CategoryDialog::Remove});
        option->setObjectName(QStringLiteral("photo-action-%1").arg(row.action));
        // The action is copied into the handler because the list of rows is local and gone by the
        // time a row is tapped.
        option->setOnTap([option, action = row.action] {
            if (PageNavigator* navigator = PageNavigator::of(option))
                navigator->pop(QVariant::fromValue(action));
        });
        column->addWidget(option);
    }
    return content;
}

// The camera badge over the preview.
class CameraBadge : public QWidget {
  public:
    explicit CameraBadge(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(22, 22);
        // Mouse presses pass through the badge, so a click on it can still reach the dialog as a
        // click on the preview.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override;
};
} // namespace

#include "ui/theme/material_icons.h"

void CameraBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0xFF0A66C2));
    // The pen is 2 wide and centred on the outline, so the inset of 1 keeps it whole: a circle 20
    // wide plus 1 on either side fills the badge's 22.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    MaterialIcons::paint(p, rect(), QStringLiteral("photo_camera"), Qt::white, 12);
}

// Without a category the dialog creates one and selectedType gives the preview its type; with one
// it edits, and the category's own type is used. The choice must not be null: its name is
// overwritten here, while its photo and removal flag are taken as they come.
CategoryDialog::CategoryDialog(std::optional<TransactionCategory> category, QString selectedType,
                               std::shared_ptr<CategoryDialogChoice> choice, QWidget* parent)
    : QWidget(parent), m_category(std::move(category)), m_selectedType(std::move(selectedType)),
      m_choice(std::move(choice)), m_title(new DeskLabel({}, DeskTextStyle(18, 700))),
      m_previewBox(new QWidget),
      m_error(new DeskLabel({}, DeskTextStyle(13, 400, DeskTextTone::text, kErrorRed))), m_name(new QLineEdit)
{
    setObjectName(QStringLiteral("categoryDialog"));
    const bool fr = isFrench();
    m_currentPhotoUrl = m_category ? categoryPhotoUrlFor(m_category) : std::nullopt;
    m_choice->name =
        m_category ? m_category->getName(fr ? QStringLiteral("fr") : QStringLiteral("en")) : QString();
    // Kept apart from the record, whose name changes with the typing, so that holdsUnsavedInput()
    // has something to compare with.
    m_openingName = m_choice->name;
    m_title->setText(zelkText(fr, m_category ? QStringLiteral("edit_custom_category")
                                             : QStringLiteral("add_custom_category")));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);
    column->addWidget(m_title);

    auto* photoRow = new QHBoxLayout;
    photoRow->setSpacing(14);
    m_previewBox->setFixedSize(64, 64);
    m_previewBox->setAccessibleName(zelkText(fr, QStringLiteral("category_photo")));
    m_previewBox->setCursor(Qt::PointingHandCursor);
    // The box needs its layout before the first refreshPreview(), which puts the icon into it.
    new QHBoxLayout(m_previewBox);
    m_previewBox->layout()->setContentsMargins(0, 0, 0, 0);
    photoRow->addWidget(m_previewBox);
    auto* photoTexts = new QVBoxLayout;
    photoTexts->setSpacing(4);
    photoTexts->addWidget(
        new DeskLabel(zelkText(fr, QStringLiteral("photo_optional")), DeskTextStyle(14, 700)));
    auto* photoButton = new QPushButton;
    photoButton->setObjectName(QStringLiteral("photoButton"));
    photoButton->setFlat(true);
    photoButton->setCursor(Qt::PointingHandCursor);
    photoButton->setStyleSheet(QStringLiteral(
        "QPushButton{color:#0A66C2;background:transparent;border:none;text-align:left;padding:0;}"));
    connect(photoButton, &QPushButton::clicked, this, [this] { startDetached(choosePhoto()); });
    // Must be set before refreshPreview() runs, as that writes the button's text without a null
    // check.
    m_photoButton = photoButton;
    photoTexts->addWidget(photoButton, 0, Qt::AlignLeft);
    photoRow->addLayout(photoTexts, 1);
    column->addLayout(photoRow);
    m_error->setObjectName(QStringLiteral("photoError"));
    m_error->setWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    column->addWidget(new DeskLabel(zelkText(fr, QStringLiteral("category_name")), DeskTextStyle(13, 600)));
    m_name->setObjectName(QStringLiteral("categoryNameField"));
    m_name->setPlaceholderText(zelkText(fr, QStringLiteral("category_name_hint")));
    m_name->setMaxLength(60);
    // Filled before textChanged is connected, so the opening text does not run the typing handler;
    // the call at the end of the constructor draws the first preview.
    m_name->setText(m_choice->name);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& typed) {
        m_choice->name = typed;
        refreshPreview();
    });
    column->addWidget(m_name);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel = new DeskButton({.label = zelkText(fr, QStringLiteral("cancel")), .onPressed = [this] {
                                       if (PageNavigator* navigator = PageNavigator::of(this))
                                           navigator->pop(QVariant::fromValue(false));
                                   }});
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Shared by the confirm button and by Enter in the name field, so both close the dialog in the
    // same way.
    auto confirmAction = [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(true));
    };
    auto* confirm =
        new DeskButton({.label = zelkText(fr, m_category ? QStringLiteral("save") : QStringLiteral("create")),
                        .onPressed = confirmAction,
                        .primary = true});
    confirm->setObjectName(QStringLiteral("confirmButton"));
    connect(m_name, &QLineEdit::returnPressed, this, confirmAction);
    m_cancel = cancel;
    m_confirm = confirm;
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    column->addLayout(buttons);
    refreshPreview();
    // Queued, so the focus is requested from the event loop after the constructor has returned,
    // not while the dialog is still being built.
    QMetaObject::invokeMethod(m_name, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

bool CategoryDialog::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

// A picked photo wins over the removal flag. A category with a stored photo starts at true, gives
// false once the photo is removed, and true again when another is picked.
bool CategoryDialog::hasPhoto() const
{
    return m_choice->photo.has_value() || (m_currentPhotoUrl.has_value() && !m_choice->removePhoto);
}

// The name is compared with the opening one, not tracked as touched: "Food" typed into "Foods" and
// back again counts as unchanged.
bool CategoryDialog::holdsUnsavedInput() const
{
    return m_name->text() != m_openingName || m_choice->photo.has_value() || m_choice->removePhoto;
}

// Asks whether the label would show if the dialog did, so the answer is also right before the
// dialog is on screen.
QString CategoryDialog::photoError() const
{
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

QString CategoryDialog::titleText() const
{
    return m_title->text();
}

// Takes a key of the text tables, not a finished sentence; an empty key clears the message and
// hides its line.
void CategoryDialog::setPhotoError(const QString& key)
{
    m_error->setText(key.isEmpty() ? QString() : zelkText(isFrench(), key));
    m_error->setVisible(!key.isEmpty());
}

// Rebuilds the preview and the photo button's text from the record. It has to be called after each
// change to the name, the photo or the removal flag, since nothing else brings the two up to date.
void CategoryDialog::refreshPreview()
{
    const bool fr = isFrench();
    m_photoButton->setText(
        zelkText(fr, hasPhoto() ? QStringLiteral("change_photo") : QStringLiteral("add_a_photo")));
    if (m_preview) {
        m_preview->deleteLater();
        m_preview = nullptr;
    }
    QWidget* child = nullptr;
    // A provisional category: the typed name under both languages drives the initial or keyword icon.
    TransactionCategory provisional;
    provisional.id = m_category ? m_category->id : -1;
    // Trimmed for the preview only: "  Gym " is drawn as "Gym", but the record keeps the spaces.
    // With a blank field an edited category shows its stored names, and a new one has no name at
    // all.
    const QString typed = m_choice->name.trimmed();
    if (!typed.isEmpty())
        provisional.value = {{QStringLiteral("fr"), typed}, {QStringLiteral("en"), typed}};
    else if (m_category)
        provisional.value = m_category->value;
    provisional.type = m_category ? m_category->type : m_selectedType;
    provisional.status = QStringLiteral("active");
    provisional.isGlobal = false;
    // The stored photo counts only while it is neither removed nor replaced; otherwise the visual
    // is worked out without it.
    if (!m_choice->removePhoto && !m_choice->photo)
        provisional.photoUrl = m_currentPhotoUrl;
    if (m_choice->photo) {
        // The picked photo, drawn in place of the visual.
        class Picture : public QWidget {
          public:
            explicit Picture(QImage image) : m_image(std::move(image)) { setFixedSize(64, 64); }

          protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.setRenderHint(QPainter::Antialiasing);
                QPainterPath clip;
                // The same radius as the CategoryIcon below; change both together.
                clip.addRoundedRect(QRectF(rect()), 14, 14);
                p.setClipPath(clip);
                p.drawImage(rect(), m_image);
            }

          private:
            QImage m_image;
        };
        child = new Picture(QImage::fromData(m_choice->photo->bytes));
    }
    m_preview = new CategoryIcon(
        {.visual = categoryVisualFor(provisional), .size = 64, .radius = 14, .child = child});
    m_preview->setObjectName(QStringLiteral("categoryPreview"));
    m_previewBox->layout()->addWidget(m_preview);
    // A newly added child lies above its siblings, so the badge is raised again after each
    // rebuild. It is created on the first call and found by its name from then on.
    if (QWidget* badge =
            m_previewBox->findChild<QWidget*>(QStringLiteral("cameraBadge"), Qt::FindDirectChildrenOnly))
        badge->raise();
    else {
        auto* created = new CameraBadge(m_previewBox);
        created->setObjectName(QStringLiteral("cameraBadge"));
        created->move(44, 44);
        created->raise();
    }
}

void CategoryDialog::mousePressEvent(QMouseEvent* event)
{
    // A click on the dialog's background takes the focus from the field;
    // a click on the preview opens the photo sheet.
    if (m_previewBox->geometry().contains(
            m_previewBox->parentWidget()->mapFrom(this, event->position().toPoint()))) {
        // Not awaited: the coroutine goes on by itself while the press handler returns, leaving
        // the field's focus alone.
        startDetached(choosePhoto());
        return;
    }
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// The limit itself is still accepted: 3,145,728 bytes pass and 3,145,729 are refused. A refusal
// leaves the earlier photo, the removal flag and the preview as they were.
void CategoryDialog::acceptCrop(const CroppedPhoto& photo)
{
    if (photo.bytes.size() > kMaxPhotoBytes) {
        setPhotoError(QStringLiteral("photo_too_large_3_mb_maximum"));
        return;
    }
    m_choice->photo = photo;
    // A picked photo cancels an earlier removal, so the opener does not read both from the record.
    m_choice->removePhoto = false;
    setPhotoError({});
    refreshPreview();
}

QCoro::Task<void> CategoryDialog::choosePhoto()
{
    QPointer<CategoryDialog> guard(this);
    const bool fr = isFrench();
    const bool withPhoto = hasPhoto();
    // The builder holds copies and no pointer to the dialog; whether there is a photo is settled
    // before the sheet opens.
    std::function<QWidget*()> builder = [fr, withPhoto] { return photoSheet(fr, withPhoto); };
    const std::optional<int> action = co_await showZelkSheet<int>(std::move(builder), this);
    // A sheet closed without a choice gives no action and changes nothing. The guard comes first
    // because the dialog may have been destroyed during the wait.
    if (!guard || !action)
        co_return;
    co_await applyPhotoAction(*action);
}

QCoro::Task<void> CategoryDialog::applyPhotoAction(int action)
{
    QPointer<CategoryDialog> guard(this);
    if (action == Remove) {
        // Drops a picked photo as well as the stored one, so removing a replacement does not bring
        // the category's old photo back.
        m_choice->photo.reset();
        m_choice->removePhoto = true;
        setPhotoError({});
        refreshPreview();
        co_return;
    }
    // Whatever is neither Remove nor Camera is treated as the gallery.
    const PhotoSource source = action == Camera ? PhotoSource::camera : PhotoSource::gallery;
    const PhotoPick picked = PhotoPicker::pick(source, 1600, 90);
    if (!picked || !guard)
        co_return;
    // The result holds either a text key for the error line or the image; the key must be handled
    // first, as std::get below throws if there is no image.
    if (const QString* failure = std::get_if<QString>(&*picked)) {
        setPhotoError(*failure);
        co_return;
    }
    const QByteArray bytes = std::get<PickedImage>(*picked).bytes;
    const std::optional<CroppedPhoto> crop = co_await PhotoCropScreen::open(this, bytes);
    // Leaving the crop screen without a result keeps the earlier choice.
    if (!guard || !crop)
        co_return;
    acceptCrop(*crop);
}
