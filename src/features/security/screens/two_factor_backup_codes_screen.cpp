/*
 * Shows a list of backup codes and holds the user on the page until a box is ticked. The
 * constructor builds the whole column, one label per code, and connects the box to m_saved. Each
 * change of the box runs refresh, which gives Continue its handler or takes it away again. On
 * show, the page also registers a guard on the router that refuses to pop. The true passed to
 * PageNavigator becomes the result for whoever pushed the page.
 */
#include "features/security/screens/two_factor_backup_codes_screen.h"

#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}
} // namespace

TwoFactorBackupCodesScreen::TwoFactorBackupCodesScreen(QStringList codes, QWidget* parent)
    : QWidget(parent), m_codes(std::move(codes)),
      m_copy(new DeskButton({.label = text("copy_all_codes"), .icon = QStringLiteral("content_copy")})),
      m_box(new QCheckBox(text("i_ve_saved_these_codes_somewhere_safe"))),
      m_continue(new DeskButton({.label = text("continue"), .primary = true}))
{
    setObjectName(QStringLiteral("twoFactorBackupCodesScreen"));
    // The page scrolls as a whole in a short window; the codes are always shown together.
    auto* body = new QWidget;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // The layout of this widget holds just the scroll area; everything below goes into body, so it
    // all scrolls together.
    page->addWidget(new PlainScrollArea(body));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 32, 32, 24);
    column->setSpacing(0);
    auto* key = new PlainLabel(MaterialIcons::glyph(QStringLiteral("vpn_key")));
    key->setFont(MaterialIcons::font(40));
    key->setStyleSheet(QStringLiteral("color:#007AFF;"));
    column->addWidget(key, 0, Qt::AlignLeft);
    column->addSpacing(12);
    column->addWidget(new DeskLabel(text("your_backup_codes"), DeskTextStyle(22, 700)));
    column->addSpacing(8);
    auto* explanation = new DeskLabel(text("keep_them_somewhere_safe_each_works_only_onc"),
                                      DeskTextStyle(14, 400, DeskTextTone::muted));
    explanation->setWrap(true);
    column->addWidget(explanation);
    column->addSpacing(16);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("backupCodesBox"));
    list->setAttribute(Qt::WA_StyledBackground);
    // The selector must match the object name set above. Naming the box keeps the background off
    // the code labels inside it.
    list->setStyleSheet(
        QStringLiteral("#backupCodesBox{border-radius:12px;background:rgba(127,127,127,0.10);}"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(12);
    // A fixed-width face keeps every figure the same width.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    for (const QString& code : m_codes) {
        auto* label = new PlainLabel(code);
        label->setObjectName(QStringLiteral("backupCode"));
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        // Lets the user select a single code with the mouse, besides copying them all.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows->addWidget(label);
    }
    column->addWidget(list);
    column->addSpacing(16);
    m_copy->setObjectName(QStringLiteral("copyAllCodes"));
    m_copy->setOnPressed([this] { copyAll(); });
    column->addWidget(m_copy);
    column->addSpacing(12);
    m_box->setObjectName(QStringLiteral("codesSavedBox"));
    column->addWidget(m_box);
    column->addSpacing(12);
    m_continue->setObjectName(QStringLiteral("backupCodesContinue"));
    m_continue->setMinimumHeight(52);
    m_continue->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_copy->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_continue);
    column->addStretch(1);
    connect(m_box, &QCheckBox::stateChanged, this, [this](int state) {
        // A partial state counts as not ticked.
        m_saved = state == Qt::Checked;
        refresh();
    });
    // m_saved starts false, so this first call leaves Continue without a handler until the box is
    // ticked.
    refresh();
}

void TwoFactorBackupCodesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Neither Escape nor a back action leaves the page: only Continue does.
    if (!m_guarded) {
        // m_guarded keeps later shows from registering the guard again. Without a router the flag
        // stays false, so the next show tries once more.
        if (const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider)) {
            router->setPopGuard(this, [] { return false; });
            m_guarded = true;
        }
    }
}

void TwoFactorBackupCodesScreen::copyAll()
{
    // One code per line with no line break after the last: three codes give three lines and two
    // breaks.
    QGuiApplication::clipboard()->setText(m_codes.join(QLatin1Char('\n')));
    ZelkSnackBar::show(this, text("codes_copied"));
}

void TwoFactorBackupCodesScreen::refresh()
{
    // An empty function means a press has nothing to run. Unticking the box comes through here too
    // and withdraws the handler, so Continue follows the current state of the box and not the
    // first tick.
    m_continue->setOnPressed(m_saved ? std::function<void()>([this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(true));
    })
                                     : std::function<void()>());
}
