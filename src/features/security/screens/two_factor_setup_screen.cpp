/*
 * Guides the user through switching two-factor authentication on: it requests a secret, shows it
 * as a QR code and as text, and sends back a six-digit code to confirm. A stacked layout holds
 * three stages, which requestSetup moves between as the request runs, fails or succeeds. m_setup
 * holds the current secret, and confirm and copySecret do nothing without it. An accepted code
 * opens the backup codes page on top; when that closes, this page pops with a result. m_busy and
 * m_error drive the form through refresh, so call it after changing either.
 */
#include "features/security/screens/two_factor_setup_screen.h"

#include "core/localization/text_tables.h"
#include "core/network/api_providers.h"
#include "core/platform/crash_hooks.h"
#include "core/services/app_lock_service.h"
#include "core/services/auth_service.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/app_exception.h"
#include "core/utils/otp_code_input_formatter.h"
#include "features/security/screens/two_factor_backup_codes_screen.h"
#include "features/security/widgets/security_page_frame.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/app_back_button.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/paste_code_button.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}

DeskLabel* wrapped(const QString& value, const DeskTextStyle& style)
{
    auto* label = new DeskLabel(value, style);
    label->setWrap(true);
    return label;
}

// The picture of a data URL: base64 after its last comma. Null when that is
// not base64 or not an image.
QImage qrImage(const QString& dataUrl)
{
    // Without a comma lastIndexOf gives -1, so the cut starts at 0 and the whole text is tried as
    // base64. With "data:image/png;base64,AAAA" only "AAAA" is left.
    const QByteArray encoded = dataUrl.mid(dataUrl.lastIndexOf(QLatin1Char(',')) + 1).trimmed().toLatin1();
    // The strict option makes a stray character fail the decoding; by default Qt would skip it and
    // return damaged bytes.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    return QImage::fromData(decoded.decoded);
}

// Grey shapes in the order and rough sizes of the ready page, so little moves when it appears. The
// first is 226 wide, which is the 200 pixel picture, its 12 pixel margins and a 1 pixel border on
// both sides: 200 + 24 + 2.
QWidget* placeholders()
{
    auto* shapes = new QWidget;
    auto* column = new QVBoxLayout(shapes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new SkeletonBox(226, 226, 12), 0, Qt::AlignHCenter);
    column->addWidget(new SkeletonLine(260, 14), 0, Qt::AlignHCenter);
    column->addWidget(new SkeletonBox(std::nullopt, 48, 10));
    column->addWidget(new SkeletonLine(300, 14));
    column->addWidget(new SkeletonBox(std::nullopt, 56, 10));
    column->addWidget(new SkeletonBox(std::nullopt, 52, 12));
    column->addStretch(1);
    return new Skeleton(shapes);
}
} // namespace

// The spinner takes m_enable as its parent. Members are initialised in the order of their
// declaration, so the button has to be declared before the spinner.
TwoFactorSetupScreen::TwoFactorSetupScreen(QWidget* parent)
    : QWidget(parent),
      m_authService(std::make_shared<AuthService>(ProviderContainer::current().read(dioProvider),
                                                  ProviderContainer::current().read(apiUrlProvider))),
      m_stages(new QStackedLayout),
      m_failure_label(wrapped(QString(), DeskTextStyle(15, 400, DeskTextTone::muted))),
      m_retry(new DeskButton({.label = text("retry_2"), .icon = QStringLiteral("refresh")})),
      m_qr(new PlainLabel), m_secretText(new PlainLabel), m_secretTile(new QWidget), m_code(new QLineEdit),
      m_errorLabel(wrapped(QString(), DeskTextStyle(12, 400, DeskTextTone::danger))),
      m_paste(new PasteCodeButton(
          [this](const QString& code) {
              // setText does not emit textEdited, so the formatter connected below does not run
              // for this button. The field's limit of six characters and the length check in
              // confirm still apply.
              m_code->setText(code);
              confirm();
          },
          true)),
      m_enable(new DeskButton({.label = text("enable"), .primary = true})),
      m_spinner(new ProgressSpinner(22, Qt::white, 2, m_enable))
{
    setObjectName(QStringLiteral("twoFactorSetupScreen"));
    // Held for the whole life of the screen and given back in the destructor. The two calls must
    // stay paired.
    AppLockService::instance().suppressLock();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setFixedHeight(56);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 20, 0);
    barRow->setSpacing(8);
    barRow->addWidget(new AppBackButton);
    barRow->addWidget(new DeskLabel(text("enable_2fa"), DeskTextStyle(17, 600)), 1);
    column->addWidget(bar);
    // showStage uses the stage's number as an index here, so the pages must be added in the order
    // of the Stage values: requesting, failed, ready.
    column->addLayout(m_stages, 1);

    // Request running: the step-1 text over placeholders shaped like the page.
    auto* waiting = new QWidget;
    waiting->setObjectName(QStringLiteral("setupWaiting"));
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->setContentsMargins(24, 8, 24, 24);
    waitingColumn->setSpacing(16);
    waitingColumn->addWidget(
        wrapped(text("1_scan_this_code_with_google_authenticator_a"), DeskTextStyle(15, 600)));
    waitingColumn->addWidget(placeholders(), 1);
    // Shaped like the ready page, it scrolls as that page does instead of holding the window up.
    m_stages->addWidget(new PlainScrollArea(waiting));

    // Failed: the reason and a retry.
    auto* failed = new QWidget;
    failed->setObjectName(QStringLiteral("setupFailed"));
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->setContentsMargins(32, 24, 32, 24);
    failedColumn->setSpacing(16);
    failedColumn->addStretch(1);
    auto* shield = new PlainLabel(MaterialIcons::glyph(QStringLiteral("shield")));
    shield->setFont(MaterialIcons::font(64));
    shield->setStyleSheet(QStringLiteral("color:#8A8A8A;"));
    failedColumn->addWidget(shield, 0, Qt::AlignHCenter);
    m_failure_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    failedColumn->addWidget(m_failure_label);
    m_retry->setObjectName(QStringLiteral("setupRetry"));
    // The retry runs the same coroutine as the first request, which goes back to the waiting stage
    // by itself.
    m_retry->setOnPressed([this] { startDetached(requestSetup()); });
    failedColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_stages->addWidget(failed);

    // Ready: QR code, key, code field.
    auto* ready = new QWidget;
    ready->setObjectName(QStringLiteral("setupReady"));
    auto* rows = new QVBoxLayout(ready);
    rows->setContentsMargins(24, 8, 24, 24);
    rows->setSpacing(14);
    rows->addWidget(wrapped(text("1_scan_this_code_with_google_authenticator_a"), DeskTextStyle(15, 600)));
    auto* qrTile = new QWidget;
    qrTile->setObjectName(QStringLiteral("qrTile"));
    qrTile->setAttribute(Qt::WA_StyledBackground);
    qrTile->setStyleSheet(
        QStringLiteral("#qrTile{background:white;border:1px solid rgba(0,0,0,0.12);border-radius:12px;}"));
    auto* qrTileLayout = new QVBoxLayout(qrTile);
    qrTileLayout->setContentsMargins(12, 12, 12, 12);
    m_qr->setObjectName(QStringLiteral("qrImage"));
    m_qr->setFixedSize(200, 200);
    m_qr->setAlignment(Qt::AlignCenter);
    qrTileLayout->addWidget(m_qr);
    rows->addWidget(qrTile, 0, Qt::AlignHCenter);
    rows->addWidget(
        wrapped(text("can_t_scan_enter_this_key_manually"), DeskTextStyle(13, 400, DeskTextTone::muted)));
    m_secretTile->setObjectName(QStringLiteral("secretTile"));
    m_secretTile->setAttribute(Qt::WA_StyledBackground);
    m_secretTile->setCursor(Qt::PointingHandCursor);
    m_secretTile->setStyleSheet(
        QStringLiteral("#secretTile{background:rgba(127,127,127,0.12);border-radius:10px;}"));
    // The tile is a plain widget without a click signal, so eventFilter watches it for the release
    // of the mouse button.
    m_secretTile->installEventFilter(this);
    auto* tileRow = new QHBoxLayout(m_secretTile);
    tileRow->setContentsMargins(14, 12, 14, 12);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(15);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_secretText->setObjectName(QStringLiteral("secretText"));
    m_secretText->setFont(mono);
    m_secretText->setWordWrap(true);
    // The text and the icon let mouse events through to the tile; otherwise a click on them would
    // not arrive there as the tile's own event.
    m_secretText->setAttribute(Qt::WA_TransparentForMouseEvents);
    tileRow->addWidget(m_secretText, 1);
    auto* copyIcon = new PlainLabel(MaterialIcons::glyph(QStringLiteral("content_copy")));
    copyIcon->setFont(MaterialIcons::font(18));
    copyIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    tileRow->addWidget(copyIcon);
    rows->addWidget(m_secretTile);
    rows->addWidget(wrapped(text("2_enter_the_6_digit_code_shown_in_the_app"), DeskTextStyle(15, 600)));
    m_code->setObjectName(QStringLiteral("setupCodeField"));
    QFont digits = AppFonts::text(22, 600);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    m_code->setFont(digits);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setPlaceholderText(QStringLiteral("123456"));
    m_code->setMaxLength(6);
    m_code->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    m_code->setMinimumHeight(52);
    rows->addWidget(m_code);
    m_errorLabel->setObjectName(QStringLiteral("setupCodeError"));
    rows->addWidget(m_errorLabel);
    rows->addWidget(m_paste, 0, Qt::AlignHCenter);
    m_enable->setObjectName(QStringLiteral("setupEnable"));
    m_enable->setMinimumHeight(52);
    m_enable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rows->addWidget(m_enable);
    rows->addStretch(1);
    // The spinner lies over the button outside any layout, so refresh shows and places it by hand.
    m_spinner->hide();
    auto* scroll = new QScrollArea;
    scroll->setWidget(ready);
    // Lets the form take the width of the view, so the wrapped labels break to fit it; with the
    // horizontal bar switched off, a wider form would be cut.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stages->addWidget(scroll);

    // Digits only, at most six; a pasted text drops in as the code it holds.
    connect(m_code, &QLineEdit::textEdited, this, [this, previous = QString()](const QString& typed) mutable {
        // The formatter compares the text before the edit with the text after it. The lambda is
        // mutable and keeps the former in its own `previous` from one edit to the next.
        const TextEditingValue formatted = OtpCodeInputFormatter().formatEditUpdate(
            TextEditingValue::withCaret(previous, int(previous.size())),
            TextEditingValue::withCaret(typed, m_code->cursorPosition()));
        // The field is rewritten only when the formatter changed something, so an ordinary digit
        // leaves the caret alone. setText emits no textEdited, so this handler does not call
        // itself.
        if (formatted.text != typed) {
            m_code->setText(formatted.text);
            m_code->setCursorPosition(formatted.selectionEnd);
        }
        previous = formatted.text;
        // The first edit after a rejected code removes the message.
        if (m_error) {
            m_error.reset();
            refresh();
        }
    });
    // Enter and the button both lead to confirm, which holds all the checks.
    connect(m_code, &QLineEdit::returnPressed, this, &TwoFactorSetupScreen::confirm);
    m_enable->setOnPressed([this] { confirm(); });
    refresh();
    startDetached(requestSetup());
}

TwoFactorSetupScreen::~TwoFactorSetupScreen()
{
    AppLockService::instance().releaseLockSuppression();
}

QString TwoFactorSetupScreen::failureText() const
{
    return m_failure_label->text();
}

// False while the replacement glyph is shown, since fillReady then leaves the label without a
// pixmap.
bool TwoFactorSetupScreen::showsQrImage() const
{
    return !m_qr->pixmap().isNull();
}

void TwoFactorSetupScreen::showStage(Stage stage)
{
    m_stage = stage;
    m_stages->setCurrentIndex(int(stage));
}

// Fetches a new secret, for the first load and for each retry. Every outcome ends in a stage of
// its own, unless the screen was destroyed during the wait, in which case nothing is touched.
QCoro::Task<void> TwoFactorSetupScreen::requestSetup()
{
    QPointer<TwoFactorSetupScreen> guard(this);
    // Dropping the old secret first means that neither confirm nor copySecret can use it while a
    // new one is on its way.
    m_setup.reset();
    showStage(Stage::Requesting);
    std::shared_ptr<AuthService> service = m_authService;
    std::exception_ptr failure;
    std::optional<TwoFactorSetup> answer;
    try {
        answer = co_await service->setupTwoFactor();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // An answer without a secret is treated as a failure, because there would be no key to type in
    // and nothing to confirm against.
    if (!failure && (!answer || answer->secret.isEmpty()))
        failure = std::make_exception_ptr(AppException(QStringLiteral("setup failed")));
    if (failure) {
        m_failure_label->setText(AppErrorMapper::toUserMessage(
            failure, securityLanguageCode(),
            {QStringLiteral("Unable to prepare 2FA."), QStringLiteral("Impossible de préparer le 2FA.")}));
        showStage(Stage::Failed);
        co_return;
    }
    // fillReady reads m_setup without a check, so it must be set before that call. The stage is
    // switched last, once the page has its content.
    m_setup = std::move(answer);
    fillReady();
    showStage(Stage::Ready);
    // The field takes the focus after its page is in front, so the user can type the code at once.
    m_code->setFocus();
}

// Fills in the picture and the key from m_setup. Both branches set the label's content afresh, so
// a retry after an unreadable picture can still show a good one.
void TwoFactorSetupScreen::fillReady()
{
    const QImage image = qrImage(m_setup->qrCodeDataUrl);
    if (image.isNull()) {
        // The key below still works when the picture cannot be shown.
        m_qr->setPixmap(QPixmap());
        m_qr->setFont(MaterialIcons::font(64));
        m_qr->setStyleSheet(QStringLiteral("color:#B0B0B0;"));
        m_qr->setText(MaterialIcons::glyph(QStringLiteral("qr_code_2")));
    } else {
        m_qr->setText(QString());
        // Scaling without smoothing keeps the edges of the squares hard, which helps a scanner.
        // The aspect ratio is kept: 400 by 400 becomes 200 by 200, and 400 by 200 would become 200
        // by 100.
        m_qr->setPixmap(
            QPixmap::fromImage(image.scaled(200, 200, Qt::KeepAspectRatio, Qt::FastTransformation)));
    }
    m_secretText->setText(m_setup->secret);
}

bool TwoFactorSetupScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release of the left button copies the key, and it is consumed here. Everything else
    // goes on to the base class.
    if (watched == m_secretTile && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        copySecret();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TwoFactorSetupScreen::copySecret()
{
    if (!m_setup)
        return;
    QGuiApplication::clipboard()->setText(m_setup->secret);
    ZelkSnackBar::show(this, text("key_copied"));
}

// Brings the form in line with m_busy and m_error. While busy, the field and paste button are
// disabled and Enable has no handler and no label, leaving its place to the spinner.
void TwoFactorSetupScreen::refresh()
{
    m_code->setEnabled(!m_busy);
    m_paste->setEnabled(!m_busy);
    m_enable->setOnPressed(m_busy ? std::function<void()>() : std::function<void()>([this] { confirm(); }));
    m_enable->setLabel(m_busy ? QString() : text("enable"));
    m_spinner->setVisible(m_busy);
    // Centres the spinner for the button's present size: with a button of 400 by 52 and a spinner
    // of 22 by 22 it goes to x 189, y 15.
    m_spinner->move((m_enable->width() - m_spinner->width()) / 2,
                    (m_enable->height() - m_spinner->height()) / 2);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
}

// Common entry for Enter, the button and a pasted code. A code of another length, such as "12345",
// is ignored without a message, as is a call while one is running or before a secret has arrived.
void TwoFactorSetupScreen::confirm()
{
    const QString code = m_code->text().trimmed();
    if (code.size() != 6 || m_busy || !m_setup)
        return;
    // Set before the coroutine starts, so a second press or Enter cannot send the code twice.
    m_busy = true;
    m_error.reset();
    refresh();
    startDetached(runConfirm(code));
}

QCoro::Task<void> TwoFactorSetupScreen::runConfirm(QString code)
{
    QPointer<TwoFactorSetupScreen> guard(this);
    std::shared_ptr<AuthService> service = m_authService;
    // Copied before the first wait, so the call does not depend on m_setup staying as it is.
    // confirm has made sure that m_setup is filled.
    const QString secret = m_setup->secret;
    try {
        QStringList codes = co_await service->enableTwoFactor(code, secret);
        if (!guard)
            co_return;
        const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
        QVariant result;
        if (router) {
            // The builder holds its own copy of the codes, since the router is the one to call it.
            PageBuilder builder = [codes](const RouteMatch&, Router&) -> QWidget* {
                return new TwoFactorBackupCodesScreen(codes);
            };
            QCoro::Task<QVariant> page =
                router->pushPage(QStringLiteral("settings-page"), std::move(builder));
            // This page stays underneath and busy until the codes page is closed.
            result = co_await std::move(page);
        }
        if (!guard)
            co_return;
        m_busy = false;
        refresh();
        // By now the server has accepted the code, so a missing result, with no router or a page
        // closed without a value, still counts as true. The settings screen reads its status again
        // only on true.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(result.isNull() ? true : result.toBool()));
        co_return;
    } catch (...) {
        if (!guard)
            co_return;
        const QString language = securityLanguageCode();
        // The texts in braces are passed along for errors the mapper has no better words for.
        m_error = AppErrorMapper::toUserMessage(
            std::current_exception(), language,
            {QStringLiteral("Invalid code."), zelkText(true, QStringLiteral("invalid_code"))});
        // clear does not emit textEdited, so the message set just above is not wiped by the edit
        // handler and stays until the user types.
        m_code->clear();
    }
    // Only a failure gets here, as success returned above. The form is enabled again with the
    // message showing, and the same secret can be tried with a new code.
    m_busy = false;
    refresh();
}
