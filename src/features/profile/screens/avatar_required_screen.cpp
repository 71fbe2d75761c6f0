/*
 * Asks for a profile photo and uploads it as soon as it is picked. The avatar and the two photo
 * buttons lead to pickImage, which keeps the bytes, shows them and starts upload(). m_uploading
 * locks the page while an upload runs. A failure unlocks it and shows a message, while success
 * hands over to onUploaded. Both the chooser and the upload can outlast the page, so a QPointer
 * tells whether it is still there afterwards.
 */
#include "features/profile/screens/avatar_required_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/services/auth_service_providers.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/app_exception.h"
#include "features/profile/utils/photo_picker.h"
#include "features/profile/widgets/profile_avatar.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPhotoSide = 512;
constexpr int kPhotoQuality = 85;
const QColor kBrandBlue(0xFF0A66C2);

// The later button passes an empty icon name and gets no icon. The camera icon is white because
// that button is filled with blue; the other one sits on a transparent button.
QPushButton* actionButton(const QString& objectName, const QString& icon)
{
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(52);
    button->setFont(AppFonts::text(16, 600));
    if (!icon.isEmpty())
        button->setIcon(
            MaterialIcons::icon(icon, objectName == u"takePhotoButton" ? Qt::white : kBrandBlue, 20));
    return button;
}
} // namespace

AvatarRequiredScreen::AvatarRequiredScreen(std::function<void()> onUploaded, std::function<void()> onLater,
                                           QWidget* parent)
    : QWidget(parent), m_onUploaded(std::move(onUploaded)), m_onLater(std::move(onLater)),
      m_avatar(new ProfileAvatar(120)), m_title(new PlainLabel), m_explanation(new PlainLabel),
      m_error(new PlainLabel),
      m_camera(actionButton(QStringLiteral("takePhotoButton"), QStringLiteral("photo_camera"))),
      m_gallery(actionButton(QStringLiteral("chooseFromGalleryButton"), QStringLiteral("photo_library"))),
      m_later(actionButton(QStringLiteral("laterButton"), QString()))
{
    setObjectName(QStringLiteral("avatarRequiredScreen"));
    // A page in front of the routes: it opens with the focus on taking the photo.
    DeskKeyboard::markScope(this, true);
    DeskKeyboard::markMainAction(m_camera);
    m_title->setFont(AppFonts::text(24, 700));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_explanation->setFont(AppFonts::text(15, 400));
    m_explanation->setAlignment(Qt::AlignCenter);
    m_explanation->setWordWrap(true);
    m_error->setObjectName(QStringLiteral("avatarError"));
    m_error->setFont(AppFonts::text(14, 500));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    // Hidden until there is a message, so the empty label takes no room between the rows.
    m_error->hide();

    auto* column = new QWidget;
    column->setMaximumWidth(420);
    auto* rows = new QVBoxLayout(column);
    rows->setSpacing(14);
    // This stretch and the one at the end share the spare height, which keeps the rows in the
    // middle of the page.
    rows->addStretch();
    rows->addWidget(m_avatar, 0, Qt::AlignHCenter);
    rows->addSpacing(10);
    rows->addWidget(m_title);
    rows->addWidget(m_explanation);
    rows->addWidget(m_error);
    rows->addSpacing(10);
    rows->addWidget(m_camera);
    rows->addWidget(m_gallery);
    rows->addWidget(m_later);
    rows->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(column);

    connect(m_avatar, &ProfileAvatar::clicked, this, [this] { pickImage(PhotoSource::gallery); });
    connect(m_camera, &QPushButton::clicked, this, [this] { pickImage(PhotoSource::camera); });
    connect(m_gallery, &QPushButton::clicked, this, [this] { pickImage(PhotoSource::gallery); });
    connect(m_later, &QPushButton::clicked, this, [this] {
        // Leaving is refused while an upload runs, and an unset callback makes the button do
        // nothing.
        if (!m_uploading && m_onLater)
            m_onLater();
    });
    retranslate();
    restyle();
}

QString AvatarRequiredScreen::text(const QString& key) const
{
    // Any language other than French gets the non-French text.
    return zelkText(ProviderContainer::current().read(localizationProvider) == AppLanguage::french, key);
}

void AvatarRequiredScreen::pickImage(PhotoSource source)
{
    // A second pick during an upload would replace m_picked and the preview while the first photo
    // is being sent.
    if (m_uploading)
        return;
    // The chooser runs its own loop: the page may be gone when it returns.
    QPointer<AvatarRequiredScreen> guard(this);
    const PhotoPick picked = PhotoPicker::pick(source, kPhotoSide, kPhotoQuality);
    // A chooser that returns nothing changes nothing: the earlier photo and message stay. The
    // guard must be tested before any member is used.
    if (!picked || !guard)
        return;
    // The pick holds either a text key that names the failure or the image itself; the key is
    // translated before it is shown.
    if (const QString* failure = std::get_if<QString>(&*picked)) {
        setErrorText(text(*failure));
        return;
    }
    const PickedImage& image = std::get<PickedImage>(*picked);
    // The bytes stay in the page, since the upload task reads them after this method's local pick
    // is gone.
    m_picked = image.bytes;
    m_pickedPng = image.isPng;
    // The preview appears before the upload and stays if that fails.
    m_avatar->setImage(QImage::fromData(m_picked));
    setErrorText(QString());
    // The click handler does not wait: upload() goes on by itself and reports its own errors.
    startDetached(upload());
}

// Writes the photo to a file, sends it, deletes the file, then reports. Errors raised inside the
// try block, including the missing user id, end in the same message path below.
QCoro::Task<void> AvatarRequiredScreen::upload()
{
    // With no photo there is nothing to send, and a running upload must end before another starts.
    if (m_picked.isEmpty() || m_uploading)
        co_return;
    QPointer<AvatarRequiredScreen> guard(this);
    // Read before the first wait, so an error message comes in the language in use when the upload
    // began.
    const QString language = appLanguageCode(ProviderContainer::current().read(localizationProvider));
    setUploading(true);
    setErrorText(QString());
    // Stays empty until the file is written, which tells the cleanup whether there is something to
    // delete.
    QString written;
    std::exception_ptr failure;
    try {
        const auto storage = ProviderContainer::current().read(authStorageServiceProvider);
        const std::optional<qint64> userId = co_await storage->getUserId();
        if (!userId)
            throw AppException(QStringLiteral("User not logged in"));
        written = PhotoPicker::writeAvatarFile(m_picked, m_pickedPng);
        const auto service = ProviderContainer::current().read(authServiceProvider);
        // The id and the path are locals of the coroutine, so they last until the awaited upload
        // has finished.
        const qint64 id = *userId;
        const QString path = written;
        co_await service->uploadAvatar(id, path);
    } catch (...) {
        // The exception is kept rather than handled here, so that the file is deleted on success
        // and on failure alike.
        failure = std::current_exception();
    }
    // The file only carried the upload.
    if (!written.isEmpty())
        QFile::remove(written);
    // Everything below touches members, so a page destroyed during the upload ends here without a
    // callback or a message.
    if (!guard)
        co_return;
    // The page stays locked after a success, so no second upload can start from it. Nothing
    // touches a member after the callback, which may close the page.
    if (!failure) {
        if (m_onUploaded)
            m_onUploaded();
        co_return;
    }
    // The controls come back before the message, so the user can pick a photo again.
    setUploading(false);
    setErrorText(
        AppErrorMapper::toUserMessage(failure, language,
                                      {QStringLiteral("Unable to upload the photo. Try again."),
                                       QStringLiteral("Impossible d'envoyer la photo. Réessayez.")}));
}

// Sets the flag and the controls together, so that the checks on m_uploading and what the user can
// click agree.
void AvatarRequiredScreen::setUploading(bool uploading)
{
    m_uploading = uploading;
    m_avatar->setBusy(uploading);
    m_avatar->setEnabled(!uploading);
    m_camera->setEnabled(!uploading);
    m_gallery->setEnabled(!uploading);
    m_later->setEnabled(!uploading);
}

// An empty message hides the label, which also closes the space it took in the column.
void AvatarRequiredScreen::setErrorText(const QString& message)
{
    m_errorText = message;
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

bool AvatarRequiredScreen::event(QEvent* event)
{
    // A theme change reaches the page as one of these events. restyle sets style sheets on the
    // child widgets and not on the page, so it does not send the page a new StyleChange.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
    return QWidget::event(event);
}

void AvatarRequiredScreen::retranslate()
{
    m_title->setText(text(QStringLiteral("add_a_profile_photo")));
    m_explanation->setText(text(QStringLiteral("a_photo_is_required_to_continue_to_your_acco")));
    m_camera->setText(text(QStringLiteral("take_a_photo")));
    m_gallery->setText(text(QStringLiteral("choose_from_gallery")));
    m_later->setText(text(QStringLiteral("later")));
}

// The colours are fixed inside the style sheets and do not follow the palette, so they must be
// written again for each theme.
void AvatarRequiredScreen::restyle()
{
    const bool dark = AppTheme::isDark(this);
    const QString foreground = dark ? QStringLiteral("white") : QStringLiteral("#111827");
    const QString muted = dark ? QStringLiteral("#9CA3AF") : QStringLiteral("#6B7280");
    m_title->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(foreground));
    m_explanation->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(muted));
    m_error->setStyleSheet(QStringLiteral("color:#E53935;background:transparent;"));
    // No vertical padding of the theme's buttons: in 52 px with a border, it cut the descenders ("image").
    m_camera->setStyleSheet(
        QStringLiteral("QPushButton{background:#0A66C2;color:white;border:none;border-radius:12px;"
                       "padding:0 16px;}"
                       "QPushButton:disabled{background:rgba(10,102,194,110);}"));
    // The one colour fills both %1 places below, the text and the border.
    const QString ink = DeskPalette::accentText(dark).name();
    m_gallery->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;border:1.5px solid "
                                            "%1;border-radius:12px;padding:0 16px;}"
                                            "QPushButton:disabled{color:rgba(10,102,194,110);"
                                            "border-color:rgba(10,102,194,110);}")
                                 .arg(ink));
    m_later->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;color:%1;border:none;}").arg(muted));
}

// Paints the full area, since the page lies in front of the routes and they would otherwise show
// through.
void AvatarRequiredScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::isDark(this) ? QColor(Qt::black) : QColor(Qt::white));
}
