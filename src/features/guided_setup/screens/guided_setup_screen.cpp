/*
 * Shows the guided setup as a card with a top bar and one page at a time, redrawn from the state
 * of the guided setup controller. Each state change reaches render(), which updates the current
 * page in place or, when the step differs, has showStep() build a new one and animate the swap.
 * Answers live in the controller rather than in the pages, so a page can be thrown away and
 * rebuilt at will. The back button, the router's pop guard and the later button lead into back()
 * and later(), which end in leave() once the user really goes.
 */
#include "features/guided_setup/screens/guided_setup_screen.h"

#include "core/localization/app_language.h"
#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/widgets/setup_motion.h"
#include "features/guided_setup/widgets/setup_progress_bar.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "features/guided_setup/widgets/setup_text_button.h"
#include "features/guided_setup/widgets/steps/amounts_step.h"
#include "features/guided_setup/widgets/steps/cash_step.h"
#include "features/guided_setup/widgets/steps/done_step.h"
#include "features/guided_setup/widgets/steps/intro_step.h"
#include "features/guided_setup/widgets/steps/recap_step.h"
#include "features/guided_setup/widgets/steps/savings_step.h"
#include "features/guided_setup/widgets/steps/select_step.h"
#include "ui/kit/desk_glass.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/glass_route.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/page_navigator.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// The outgoing page during a swap: its snapshot, fading and sliding away.
class LeavingPage : public QWidget {
  public:
    LeavingPage(const QPixmap& shot, QWidget* parent) : QWidget(parent), m_shot(shot)
    {
        // The snapshot lies on top of the new page during the swap, so clicks have to fall through
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Horizontal shift in pixels, negative to the left; the animation writes it and opacity
    // directly and must call update() afterwards.
    qreal offset = 0;
    qreal opacity = 1;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(opacity);
        painter.drawPixmap(QPointF(offset, 0), m_shot);
    }

  private:
    QPixmap m_shot;
};

// Keeps the room of a widget while it is hidden, so the top bar does not move.
void keepRoom(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}
} // namespace

GuidedSetupScreen::GuidedSetupScreen(bool embedded, QWidget* parent)
    : QWidget(parent), m_embedded(embedded), m_card(new DeskGlass(20, this)), m_stage(new QWidget)
{
    setObjectName(QStringLiteral("guidedSetupScreen"));
    ProviderContainer& container = ProviderContainer::current();
    // Subscribe before fetching the notifier: the provider is disposed when nobody listens, so
    // this subscription keeps the controller's session alive for the screen.
    m_subscription = container.listen(
        guidedSetupProvider,
        [this](const GuidedSetupState& previous, const GuidedSetupState& next) { render(previous, next); });
    m_controller = container.notifier(guidedSetupProvider);
    // Pages receive their language when they are constructed, so a language change rebuilds the
    // current page, without a swap animation.
    m_languageSubscription = container.listen(
        localizationProvider, [this](const auto&, const auto&) { showStep(controller().state(), false); });

    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(14);
    m_back = new SetupSurface(12, [](const SetupColors& colors) {
        return SetupSurface::Look{colors.card(), colors.border(), 1, false};
    });
    m_back->setObjectName(QStringLiteral("setupBack"));
    m_back->setFixedSize(34, 34);
    auto* arrow = new QHBoxLayout(m_back);
    arrow->setContentsMargins(0, 0, 0, 0);
    arrow->addWidget(new DeskGlyph(QStringLiteral("arrow_back"), 16, DeskTextTone::text), 0, Qt::AlignCenter);
    m_back->setOnTap([this] { back(); });
    keepRoom(m_back);
    row->addWidget(m_back);
    m_progress = new SetupProgressBar(QColor(0xFF0A66C2), 450);
    keepRoom(m_progress);
    row->addWidget(m_progress, 1);
    m_later = new SetupTextButton(QString());
    m_later->setObjectName(QStringLiteral("setupLater"));
    keepRoom(m_later);
    connect(m_later, &QAbstractButton::clicked, this, [this] { startDetached(later()); });
    row->addWidget(m_later);
    column->addWidget(bar);
    column->addWidget(m_stage, 1);
    // The stage has no layout for its pages; the event filter resizes the current page along with
    // it.
    m_stage->installEventFilter(this);
    m_card->setChild(inside);

    // A back request never closes the page by itself.
    container.read(routerProvider)->setPopGuard(this, [self = QPointer<GuidedSetupScreen>(this)] {
        if (self) {
            // On the last page there is nothing to go back to, so a back request there leaves the
            // wizard.
            if (self->controller().state().step == SetupStep::done)
                self->leave();
            else
                self->back();
        }
        return false;
    });
    // Comes last because it fills the stage and the top bar, which must all exist by now.
    showStep(controller().state(), false);
}

GuidedSetupScreen::~GuidedSetupScreen() = default;

QCoro::Task<void> GuidedSetupScreen::openEmbedded()
{
    // Built before the co_await: neither a temporary nor the router is held across it.
    QCoro::Task<QVariant> opened = desktopGlassRoute(*ProviderContainer::current().read(routerProvider),
                                                     [] { return new GuidedSetupScreen(true); });
    co_await std::move(opened);
}

QSize GuidedSetupScreen::cardSizeFor(QSize window)
{
    const int width = std::min(kMaxCardWidth, window.width() - 48);
    // The lower bound of 480 yields to the window: at a height of 800 the card gets 688, at 1000
    // it stops at 760, and at 500 the 430 is raised to 480 and then cut to 476.
    const int height =
        std::min({qRound(std::clamp(0.86 * window.height(), 480.0, 760.0)), window.height() - 24});
    // A window smaller than the margins would give negative sizes, so they end at zero.
    return {std::max(0, width), std::max(0, height)};
}

void GuidedSetupScreen::resizeEvent(QResizeEvent*)
{
    const QSize card = cardSizeFor(size());
    // Centred in the height less 24, which puts the card 12 pixels above the true middle: with a
    // window of 800 and a card of 688 there are 44 pixels above and 68 below.
    const int y = std::max(0, (height() - 24 - card.height()) / 2);
    m_card->setGeometry((width() - card.width()) / 2, y, card.width(), card.height());
}

bool GuidedSetupScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stage && event->type() == QEvent::Resize && m_step)
        m_step->setGeometry(m_stage->rect());
    return QWidget::eventFilter(watched, event);
}

QWidget* GuidedSetupScreen::backButton() const
{
    return m_back;
}

QString GuidedSetupScreen::lang() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

// Rebuilds the page only when the step changed; otherwise the same widgets stay, so focus and
// scroll position are not lost to every state change.
void GuidedSetupScreen::render(const GuidedSetupState& previous, const GuidedSetupState& state)
{
    Q_UNUSED(previous);
    if (state.step != m_shown || !m_step) {
        showStep(state, true);
        return;
    }
    m_step->render(state);
    renderTopBar(state);
}

void GuidedSetupScreen::renderTopBar(const GuidedSetupState& state)
{
    // Every language other than English gets the French texts.
    const bool french = lang() != u"en";
    m_back->setToolTip(zelkText(french, QStringLiteral("back_2")));
    m_later->setText(zelkText(french, QStringLiteral("later")));
    const bool done = state.step == SetupStep::done;
    // While wallets are being created neither going back nor leaving is offered, as both would
    // interrupt the run.
    const bool canGoBack = state.step != SetupStep::intro && !done && !state.creating;
    m_back->setVisible(canGoBack);
    m_back->setEnabled(canGoBack);
    m_progress->setVisible(!done);
    // Never empty: 4 % on the first page.
    m_progress->setValue(0.04 + 0.96 * state.progress());
    m_later->setVisible(!done);
    m_later->setEnabled(!done && !state.creating);
}

SetupStepView* GuidedSetupScreen::stepView(const GuidedSetupState& state)
{
    const QString language = lang();
    // The page may call this after the screen is gone, hence the QPointer. Captures belong to the
    // lambda object and not to the coroutine frame, so code added after the co_await must not rely
    // on self.
    const SetupNext onNext = [self = QPointer<GuidedSetupScreen>(this)]() -> QCoro::Task<void> {
        if (self)
            co_await self->next();
    };
    switch (state.step) {
    case SetupStep::intro:
        return new IntroStep(m_controller, language, onNext);
    case SetupStep::cash:
        return new CashStep(m_controller, language, onNext, state);
    case SetupStep::mobileMoney:
        return new SelectStep(m_controller, language, SetupGroup::mobileMoney, onNext);
    case SetupStep::mobileMoneyAmounts:
        return new AmountsStep(m_controller, language, SetupGroup::mobileMoney, onNext);
    case SetupStep::banks:
        return new SelectStep(m_controller, language, SetupGroup::bank, onNext);
    case SetupStep::bankAmounts:
        return new AmountsStep(m_controller, language, SetupGroup::bank, onNext);
    case SetupStep::others:
        return new SelectStep(m_controller, language, SetupGroup::other, onNext);
    case SetupStep::otherAmounts:
        return new AmountsStep(m_controller, language, SetupGroup::other, onNext);
    case SetupStep::savings:
        return new SavingsStep(m_controller, language, onNext);
    case SetupStep::recap:
        return new RecapStep(
            m_controller, language,
            [this] {
                // Jumps to the second page of the current path, or to the intro when the path has
                // fewer than two pages.
                const QList<SetupStep> steps = controller().state().steps();
                controller().goTo(steps.size() >= 2 ? steps.at(1) : SetupStep::intro);
            },
            [this] { startDetached(later()); });
    case SetupStep::done:
        return new DoneStep(
            m_controller, language, m_embedded, [this] { leave(); }, state);
    }
    // Reached only if the step matches no case; leaving out a default lets the compiler warn about
    // a new step that is not handled.
    return new IntroStep(m_controller, language, onNext);
}

void GuidedSetupScreen::showStep(const GuidedSetupState& state, bool animate)
{
    QPointer<SetupStepView> old = m_step;
    QPixmap shot;
    // The picture has to be taken while the old page is still visible. Without one, on the first
    // page, a language change or reduced motion, the pages swap at once.
    if (old && animate && old->isVisible() && !SetupMotion::reduced())
        shot = old->grab();
    m_shown = state.step;
    m_step = stepView(state);
    m_step->setParent(m_stage);
    m_step->setGeometry(m_stage->rect());
    m_step->render(state);
    m_step->show();
    if (old) {
        // Hidden immediately but deleted later, since this call can come from a handler of the old
        // page that is still running.
        old->hide();
        old->deleteLater();
    }
    renderTopBar(state);
    if (shot.isNull())
        return;
    // Forward: the new page comes from the right, the old one leaves to the left.
    const qreal direction = state.forward ? 1 : -1;
    auto* leaving = new LeavingPage(shot, m_stage);
    leaving->setGeometry(m_stage->rect());
    leaving->show();
    leaving->raise();
    // The page takes ownership of the effect, which stays only for the length of the swap.
    auto* fade = new QGraphicsOpacityEffect(m_step);
    m_step->setGraphicsEffect(fade);
    // Child of the snapshot, so the animation and its connections end together with it.
    auto* swap = new QVariantAnimation(leaving);
    swap->setStartValue(0.0);
    swap->setEndValue(1.0);
    swap->setDuration(kSwapMs);
    // Another step change during the swap can delete this page while the animation is still
    // running.
    const QPointer<SetupStepView> incoming = m_step;
    const int width = m_stage->width();
    // The new page arrives fast and settles while the old one starts slowly. Going forward on a
    // stage 800 wide, the new page moves from 144 to 0 and the old one from 0 to -144; halfway, in
    // is 0.875 and out 0.125, so they stand at 18 and -18.
    connect(swap, &QVariantAnimation::valueChanged, leaving, [=](const QVariant& value) {
        const qreal t = value.toReal();
        const qreal in = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        const qreal out = QEasingCurve(QEasingCurve::InCubic).valueForProgress(t);
        leaving->offset = -direction * 0.18 * width * out;
        leaving->opacity = 1 - out;
        leaving->update();
        if (incoming) {
            incoming->move(qRound(direction * 0.18 * width * (1 - in)), 0);
            if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(incoming->graphicsEffect()))
                effect->setOpacity(in);
        }
    });
    connect(swap, &QVariantAnimation::finished, leaving, [leaving, incoming] {
        if (incoming) {
            // Removing the effect also deletes it, and the page paints directly again.
            incoming->setGraphicsEffect(nullptr);
            incoming->move(0, 0);
        }
        leaving->deleteLater();
    });
    swap->start();
}

QCoro::Task<void> GuidedSetupScreen::next()
{
    // Taking the focus away first lets a field that commits its text on focus loss do so before
    // the page changes.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The local copy keeps the controller alive until the step is finished, even if the screen is
    // destroyed meanwhile.
    const std::shared_ptr<GuidedSetupController> controller = m_controller;
    co_await controller->next();
}

void GuidedSetupScreen::back()
{
    const GuidedSetupState& state = controller().state();
    // Repeated here although the button is disabled in these cases, because the pop guard also
    // calls this method.
    if (state.creating || state.step == SetupStep::done)
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // When the controller reports that it did not go back, the request counts as wanting to leave.
    if (!controller().back())
        startDetached(later());
}

QCoro::Task<void> GuidedSetupScreen::later()
{
    if (controller().state().creating || m_leaving)
        co_return;
    const QList<SetupEntry>& entries = controller().state().entries;
    // One entry not yet created is enough to ask; with no entries, or with all of them created,
    // the user leaves without a question.
    const bool unsaved = std::any_of(entries.cbegin(), entries.cend(), [](const SetupEntry& entry) {
        return entry.status != SetupEntryStatus::created;
    });
    QPointer<GuidedSetupScreen> self(this);
    if (unsaved) {
        const bool confirmed = co_await confirmLeave();
        // The screen can vanish while the dialog is open, so self is tested before any member is
        // touched again.
        if (!self || !confirmed)
            co_return;
    }
    // A second request may have left the wizard while this one was waiting for its answer.
    if (self->m_leaving)
        co_return;
    const std::shared_ptr<GuidedSetupController> controller = m_controller;
    // The skip is recorded before the screen closes, with the controller held by the local pointer
    // throughout.
    co_await controller->markSkipped();
    if (self)
        self->leave();
}

QCoro::Task<bool> GuidedSetupScreen::confirmLeave()
{
    const bool french = lang() != u"en";
    const ConfirmDialog::Spec spec{
        .title = zelkText(french, QStringLiteral("finish_later")),
        .message = zelkText(french, QStringLiteral("your_answers_won_t_be_saved_i_ll_offer_the_s")),
        .cancel = zelkText(french, QStringLiteral("keep_going")),
        .confirm = zelkText(french, QStringLiteral("later"))};
    // spec is a local of this coroutine and therefore lives until the dialog has been answered.
    QCoro::Task<bool> asking = showConfirmDialog(this, spec);
    co_return co_await std::move(asking);
}

void GuidedSetupScreen::leave()
{
    if (m_leaving)
        return;
    // Set before the router is called and not reset here, so repeated or nested requests navigate
    // only once.
    m_leaving = true;
    ProviderContainer& container = ProviderContainer::current();
    const std::shared_ptr<Router> router = container.read(routerProvider);
    if (m_embedded) {
        router->pop();
        return;
    }
    // An embedded wizard just closes its route; otherwise the first tab is selected before going
    // to the home page, so that it opens there.
    container.notifier(selectedBottomNavIndexProvider)->set(0);
    router->go(QStringLiteral("/"));
}
