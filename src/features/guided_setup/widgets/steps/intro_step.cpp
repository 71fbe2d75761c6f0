/*
 * Asks for the region, and for a currency when the region is another country, then moves the
 * wizard on. A tap on a card goes to choose, which tells the controller and, except for
 * SetupRegion::other, schedules continueNext; the continue and retry buttons end up there as well.
 * m_continuing is true while m_onNext is running, so a second continue is ignored. render redraws
 * cards, chips, error and actions from a state, and m_state keeps the last one so that the step
 * can redraw itself when only m_continuing changes.
 */
#include "features/guided_setup/widgets/steps/intro_step.h"

#include "core/platform/crash_hooks.h"
#include "core/utils/app_error_mapper.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/utils/setup_texts.h"
#include "features/guided_setup/widgets/setup_motion.h"
#include "features/guided_setup/widgets/setup_section_title.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "features/guided_setup/widgets/setup_text_button.h"
#include "features/guided_setup/widgets/zelk_bubble.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/entrance_reveal.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The radio circle, or the progress ring while loading.
class RegionIndicator : public QWidget {
  public:
    RegionIndicator() : m_spinner(new ProgressSpinner(24, SetupColors::accent(), 2, this))
    {
        setFixedSize(24, 24);
        m_spinner->hide();
    }
    void set(bool selected, bool loading)
    {
        m_selected = selected;
        // The spinner replaces the circle: paintEvent draws nothing while it is visible.
        m_spinner->setVisible(loading);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_spinner->isVisible())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half of the 2 px pen falls outside the path, so the circle is inset by 1 px to fit in
        // the 24 px widget.
        const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_selected) {
            painter.setPen(QPen(SetupColors::accent(), 2));
            painter.setBrush(SetupColors::accent());
            painter.drawEllipse(circle);
            MaterialIcons::paint(painter, circle, QStringLiteral("check"), Qt::white, 16);
        } else {
            painter.setPen(QPen(SetupColors::of(this).border(), 2));
            painter.drawEllipse(circle);
        }
    }

  private:
    ProgressSpinner* m_spinner;
    bool m_selected = false;
};
} // namespace

class IntroStep::RegionCard : public SetupSurface {
  public:
    RegionCard(SetupRegion region, const QString& code, const QString& title, const QString& subtitle,
               std::function<void()> onTap)
        : SetupSurface(20, SetupSurface::card), region(region), m_indicator(new RegionIndicator)
    {
        setObjectName(QStringLiteral("regionCard"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(14);
        auto* circle = new SetupSurface(23, SetupSurface::field);
        circle->setFixedSize(46, 46);
        auto* inCircle = new QHBoxLayout(circle);
        inCircle->setContentsMargins(0, 0, 0, 0);
        // A region without a code, as the third card is, shows a glyph instead of letters.
        if (code.isEmpty())
            inCircle->addWidget(new DeskGlyph(QStringLiteral("public"), 24, DeskTextTone::accent), 0,
                                Qt::AlignCenter);
        else
            inCircle->addWidget(new DeskLabel(code, DeskTextStyle(15, 800, DeskTextTone::accent, {}, 0.5)), 0,
                                Qt::AlignCenter);
        row->addWidget(circle);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskLabel(title, DeskTextStyle(16, 700)));
        texts->addWidget(new DeskLabel(subtitle, DeskTextStyle(13, 400, DeskTextTone::muted)));
        row->addLayout(texts, 1);
        row->addWidget(m_indicator);
        setOnTap(std::move(onTap));
    }
    void set(bool selected, bool loading)
    {
        this->selected = selected;
        DeskKeyboard::markSelectedChoice(this, selected);
        setLook(selected ? SetupSurface::selected : SetupSurface::card);
        // m_indicator is kept as a plain QWidget, and the cast holds because the constructor puts
        // a RegionIndicator there and nothing replaces it.
        static_cast<RegionIndicator*>(m_indicator)->set(selected, loading);
    }
    SetupRegion region;
    bool selected = false;

  private:
    QWidget* m_indicator;
};

IntroStep::IntroStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupNext onNext,
                     QWidget* parent)
    : SetupStepView(std::move(setup), std::move(lang), parent), m_onNext(std::move(onNext))
{
    setObjectName(QStringLiteral("introStep"));
    auto* bubbles = new QWidget;
    auto* bubbleColumn = new QVBoxLayout(bubbles);
    bubbleColumn->setContentsMargins(0, 0, 0, 0);
    bubbleColumn->setSpacing(12);
    // No name is known yet, so the greeting starts without one; render sets it again from
    // state.firstName.
    m_greeting = new ZelkBubble({.text = text("i_ll_set_up_your_wallets_in_1_minute_just_te"),
                                 .title = SetupTexts::greeting(std::nullopt, this->lang())});
    bubbleColumn->addWidget(m_greeting);
    bubbleColumn->addWidget(new ZelkBubble(
        {.text = text("where_do_you_live"), .delay = std::chrono::milliseconds(900), .showAvatar = false}));
    setBubble(bubbles);

    m_cards = {new RegionCard(SetupRegion::madagascar, QStringLiteral("MG"), QStringLiteral("Madagascar"),
                              text("amounts_in_mga"), [this] { choose(SetupRegion::madagascar); }),
               new RegionCard(SetupRegion::europe, QStringLiteral("FR"), QStringLiteral("France / Europe"),
                              text("amounts_in_eur"), [this] { choose(SetupRegion::europe); }),
               new RegionCard(SetupRegion::other, QString(), text("another_country"),
                              text("i_ll_pick_my_currency"), [this] { choose(SetupRegion::other); })};
    // One choice among the regions: the step opens on the chosen card, else the first; the arrows move.
    auto* regions = new QWidget;
    auto* regionRows = new QVBoxLayout(regions);
    regionRows->setContentsMargins(0, 0, 0, 0);
    regionRows->setSpacing(10);
    DeskKeyboard::markChoiceList(regions, false);
    for (RegionCard* card : m_cards) {
        // All cards share one delay and come in together, 200 ms after the second bubble's own
        // delay of 900.
        auto* reveal =
            new EntranceReveal(card, {.delayMs = 1100, .durationMs = 300, .slideFrom = QPointF(0, 0.15)});
        regionRows->addWidget(reveal);
        SetupMotion::play(reveal);
    }
    content()->addWidget(regions);

    m_currencyBlock = new QWidget;
    auto* currency = new QVBoxLayout(m_currencyBlock);
    currency->setContentsMargins(0, 18, 0, 0);
    currency->setSpacing(10);
    currency->addWidget(new SetupSectionTitle(text("your_main_currency")));
    m_chips = new QWidget;
    new FlowLayout(8, Qt::AlignLeft, m_chips);
    DeskKeyboard::markChoiceList(m_chips, false);
    currency->addWidget(m_chips);
    // render shows this block only for SetupRegion::other, and fills the chips at that time.
    m_currencyBlock->hide();
    content()->addWidget(m_currencyBlock);

    m_errorCard = new SetupSurface(18, [](const SetupColors& colors) {
        return SetupSurface::Look{withOpacity(SetupColors::error(), colors.dark ? 0.16 : 0.07), QColor(), 0,
                                  false};
    });
    m_errorCard->setObjectName(QStringLiteral("setupLoadError"));
    auto* errorRow = new QHBoxLayout(m_errorCard);
    errorRow->setContentsMargins(14, 12, 10, 12);
    errorRow->setSpacing(12);
    auto* wifi = new DeskGlyph(QStringLiteral("wifi_off"), 22, DeskTextTone::danger);
    wifi->setColor(SetupColors::error());
    errorRow->addWidget(wifi);
    m_errorMessage = new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::text, {}, 0, 1.35));
    m_errorMessage->setWrap(true);
    errorRow->addWidget(m_errorMessage, 1);
    auto* retryButton = new SetupTextButton(text("try_again"), 14, 700);
    retryButton->setObjectName(QStringLiteral("setupRetry"));
    retryButton->setColor(SetupColors::accent());
    connect(retryButton, &QAbstractButton::clicked, this, &IntroStep::retry);
    errorRow->addWidget(retryButton);
    content()->addSpacing(18);
    content()->addWidget(m_errorCard);
    m_errorCard->hide();
}

void IntroStep::render(const GuidedSetupState& state)
{
    m_state = state;
    m_greeting->setTitle(SetupTexts::greeting(state.firstName, lang()));
    // Loading alone does not count as busy: a load that runs before the user continues shows no
    // spinner.
    const bool busy = m_continuing && state.loading;
    const bool errorShown = state.region && state.loadError;
    for (RegionCard* card : m_cards) {
        const bool selected = state.region == card->region;
        // The ring appears on the chosen card, but not for SetupRegion::other, where the loading
        // shows through the actions alone.
        card->set(selected, selected && busy && card->region != SetupRegion::other);
    }
    const bool other = state.region == SetupRegion::other;
    m_currencyBlock->setVisible(other);
    // The chips are rebuilt only when the list or the default has changed. Picking another
    // currency changes the default, so that rebuilds them too; a render for another reason leaves
    // them alone.
    if (other && (m_chipsShown != state.devises || m_chipsDefault != state.defaultDevise)) {
        m_chipsShown = state.devises;
        m_chipsDefault = state.defaultDevise;
        QLayout* flow = m_chips->layout();
        // The chip picked keeps the keyboard's focus once redrawn.
        clearLayout(flow);
        for (const QString& code : state.devises) {
            const bool chosen = code == state.defaultDevise;
            // chosen is captured by value, so a chip keeps its look for life; a new choice shows
            // through new chips.
            auto* chip = new SetupSurface(12, [chosen](const SetupColors& colors) {
                if (chosen)
                    return SetupSurface::Look{SetupColors::accent(), QColor(), 0, false};
                return SetupSurface::Look{colors.card(), colors.border(), 1, false};
            });
            chip->setObjectName(QStringLiteral("deviseChoice"));
            DeskKeyboard::markSelectedChoice(chip, chosen);
            chip->setProperty("code", code);
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(14, 8, 14, 8);
            row->addWidget(new DeskLabel(
                code, DeskTextStyle(14, 700, DeskTextTone::text, chosen ? QColor(Qt::white) : QColor())));
            chip->setOnTap([this, code] { controller().setDefaultDevise(code); });
            flow->addWidget(chip);
        }
    }
    m_errorCard->setVisible(errorShown);
    if (errorShown)
        m_errorMessage->setText(AppErrorMapper::toUserMessage(state.loadError, lang()));
    // Without a region or with an error on show, the spec stays empty and offers no continue; then
    // the cards or the retry button lead on.
    SetupActions::Spec actions;
    // A region already chosen (the sign-up's country) waits for a continue too.
    if (state.region && !errorShown) {
        actions.primaryLabel = text("continue");
        actions.onPrimary = [this] { continueNext(); };
        actions.loading = busy;
    }
    this->actions()->set(actions);
}

void IntroStep::choose(SetupRegion region)
{
    controller().chooseRegion(region);
    // Another country still needs a currency, so this path waits for the continue button.
    if (region == SetupRegion::other)
        return;
    // The step is the timer's context, so Qt drops the call if the step is destroyed first. Two
    // quick taps leave two timers; the checks in continueNext stop the second while the first is
    // at work or once the wizard has moved on.
    QTimer::singleShot(kAutoContinueMs, this, [this] { continueNext(); });
}

void IntroStep::continueNext()
{
    // A delayed continue may arrive after the wizard moved on.
    if (m_continuing || controller().state().step != SetupStep::intro)
        return;
    // Set before render, which needs it to work out busy.
    m_continuing = true;
    render(m_state);
    // The coroutine takes its values as parameters because those are copied into its frame;
    // captures would live in the temporary lambda, which is gone after this statement, while the
    // task may still be suspended.
    startDetached([](QPointer<IntroStep> self, SetupNext next) -> QCoro::Task<void> {
        co_await next();
        // The step may have been destroyed during the wait, and then no member may be touched.
        if (!self)
            co_return;
        // If the wizard stays on this page, for instance after a failed load, clearing the flag
        // lets the user continue again and takes the spinner away. m_state may have been replaced
        // by a render during the wait.
        self->m_continuing = false;
        self->render(self->m_state);
    }(QPointer<IntroStep>(this), m_onNext));
}

void IntroStep::retry()
{
    // Starts the load again, then takes the same path as the continue button. If a continue is
    // already running, continueNext returns at once and only the load is restarted.
    controller().retryLoad();
    continueNext();
}
