/*
 * Runs a three-step wizard that creates a budget or edits an existing one: amount, wallets, name
 * and category, then the period, then the alert threshold. The constructor lays out the pages with
 * empty labels, and the refresh functions fill them from the member fields; a change in the
 * categories, the wallets, the hidden-amounts setting or the language runs them again. A choice by
 * the user is written to its field first and drawn afterwards. save() turns the fields into a
 * CreateBudgetDto, waits for the actions notifier and, on success, leaves through close(), which
 * emits finished and pops the page. The coroutines hold a QPointer to the screen across each wait
 * and stop if it has been destroyed meanwhile.
 */
#include "features/budget/screens/create_budget_screen.h"

#include "core/localization/app_locale.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/format_zelk_amount.h"
#include "features/budget/models/create_budget_dto.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_actions.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/screens/widgets/budget_pickers.h"
#include "features/budget/screens/widgets/budget_texts.h"
#include "features/budget/services/budget_notices.h"
#include "features/budget/utils/budget_formats.h"
#include "features/budget/utils/thousands_separator_input_formatter.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/tours/planning_tours.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/utils/everyday_currency.h"
#include "ui/kit/desk_amount_input.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_step_bars.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/wallet_icon.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QStackedWidget>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QColor kAccent(0xFF0A66C2);
const QString kTourId = QStringLiteral("create_budget");
constexpr qreal kSheetWidth = 620;

// The one wizard that attaches the creation tour's anchors.
const CreateBudgetScreen* g_tourOwner = nullptr;

// Labels get their text through here from the refresh functions rather than at construction, so a
// language change only has to run refresh() again.
QString text(const char* key)
{
    return BudgetTexts::text(QString::fromUtf8(key));
}

// A card that can be tapped and shows whether it is the chosen one.
class OptionCard : public DeskHoverable {
  public:
    explicit OptionCard(std::function<void()> onTap) : DeskHoverable(120, nullptr)
    {
        setOnTap(std::move(onTap));
    }
    // update() schedules the repaint; the changed flag alone would not alter what is on screen.
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }

  protected:
    // The whole look comes from two inputs, the chosen flag and the hover level. A chosen card has
    // a 10 % accent fill; an unchosen one goes from 3 % at hover level 0 to 7 % at level 1, in
    // white on a dark theme and black on a light one.
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_selected ? kAccent : (dark ? QColor(255, 255, 255) : QColor(0, 0, 0));
        fill.setAlphaF(m_selected ? 0.10 : (0.03 + 0.04 * hoverLevel()));
        painter.setBrush(fill);
        QColor border = m_selected ? kAccent : (dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30));
        painter.setPen(QPen(border, m_selected ? 1.5 : 1));
        // The pen is centred on the outline, so up to 0.75 px of the 1.5 px border falls outside
        // it; the inset of 1 px keeps that part from being cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }

  private:
    bool m_selected = false;
};

// Keeps the value's own time zone, so the result falls on the same calendar day as the input.
QDateTime startOfDay(const QDateTime& value)
{
    return QDateTime(value.date(), QTime(0, 0), value.timeZone());
}
} // namespace

// The budget passed in decides the mode: with one, its values fill the fields and no tour is
// claimed; without one, the wizard starts from the default period and may own the creation tour.
CreateBudgetScreen::CreateBudgetScreen(std::optional<Budget> budget, QWidget* parent)
    : QWidget(parent), m_budget(std::move(budget))
{
    setObjectName(QStringLiteral("createBudgetScreen"));
    const QDateTime now = BudgetFormats::now();
    m_start = now;
    m_end = now.addDays(30);
    if (m_budget) {
        m_periode = m_budget->periode;
        m_start = m_budget->dateDebut;
        m_end = m_budget->dateFin;
        // A budget stored without a threshold opens at 80 %.
        m_alert = m_budget->alertePercentage ? double(*m_budget->alertePercentage) : 80.0;
        // Only ids are kept at this point. maybePrefill() matches them to wallets and to a
        // category once the categories are loaded.
        m_prefillWallets = m_budget->trackedWalletIds();
        m_prefillCategory = m_budget->categoryId;
    } else {
        // Takes the dates from the same function as the period cards, so that the range agrees
        // with the card marked as chosen from the start.
        std::tie(m_start, m_end) = dateRangeFor(m_periode, now);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);
    column->addWidget(buildHeader());
    m_progress = new DeskStepBars(3, 6);
    m_progress->setObjectName(QStringLiteral("budgetProgress"));
    column->addWidget(m_progress);

    m_body = new QStackedWidget;
    // The order of the pages added to m_body is fixed by refresh(): 0 is the skeleton, 1 the
    // error, 2 the steps. The header, progress bars and bottom bar lie outside it and stay visible
    // in all three states.
    m_body->addWidget(buildSkeleton());
    m_categoriesError = new DeskLabel(QString(), DeskTextStyle(14, 500, DeskTextTone::muted));
    m_categoriesError->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_categoriesError);
    m_pages = new QStackedWidget;
    // A step taller than the window (the period's cards with the custom dates, at 640 px) scrolls.
    for (QWidget* step : {buildStep1(), buildStep2(), buildStep3()})
        m_pages->addWidget(new PlainScrollArea(step));
    m_body->addWidget(m_pages);
    column->addWidget(m_body, 1);
    m_errorLabel = new DeskLabel(QString(), DeskTextStyle(13, 500, DeskTextTone::danger));
    m_errorLabel->setObjectName(QStringLiteral("budgetWizardError"));
    m_errorLabel->setWrap(true);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);
    column->addWidget(buildBottomBar());

    if (m_budget) {
        m_name->setText(m_budget->name);
        m_amount->setText(BudgetFormats::amountForInput(m_budget->montant));
        // setText does not emit textEdited, so onAmountEdited has not run. The previous text and
        // cursor are set by hand, otherwise the formatter would compare the first keystroke with a
        // field it believes empty.
        m_lastAmount = m_amount->text();
        m_lastAmountCursor = int(m_lastAmount.size());
    } else if (!g_tourOwner) {
        // The first creation wizard claims the tour. One opened while that wizard still exists
        // keeps the plain object names, so an anchor name is not carried by two wizards at once.
        g_tourOwner = this;
        m_ownsTour = true;
        // Only the tour's owner carries its anchors.
        m_progress->setObjectName(CreateBudgetTutorialKeys::progress);
        m_main->setObjectName(CreateBudgetTutorialKeys::next);
        // These lookups rely on the object names given in buildStep1, so they must run after the
        // steps are built. If a name is changed there and not here, findChild returns null and the
        // call on it crashes.
        findChild<QWidget*>(QStringLiteral("budgetAmountRow"))
            ->setObjectName(CreateBudgetTutorialKeys::amount);
        m_walletChip->setObjectName(CreateBudgetTutorialKeys::wallets);
        findChild<QWidget*>(QStringLiteral("budgetNameBlock"))->setObjectName(CreateBudgetTutorialKeys::name);
        findChild<QWidget*>(QStringLiteral("budgetCategoryBlock"))
            ->setObjectName(CreateBudgetTutorialKeys::category);
    }

    // Taken after the amount and name of an edited budget are filled in, so that opening a budget
    // and leaving it untouched does not count as unsaved input.
    m_openingTexts = typedTexts();

    auto& container = ProviderContainer::current();
    // The old and new values are ignored because refresh() reads the providers itself; one
    // callback therefore serves all four subscriptions.
    const auto follow = [this](const auto&, const auto&) { refresh(); };
    m_subscriptions.push_back(container.listen(expenseCategoriesProvider, follow));
    m_subscriptions.push_back(container.listen(walletsProvider, follow));
    m_subscriptions.push_back(container.listen(hideAmountsProvider, follow));
    m_subscriptions.push_back(container.listen(localizationProvider, follow));
    // Kept while the wizard is open, so that a save in flight keeps its notifier.
    m_subscriptions.push_back(container.listen(budgetActionsProvider, [](const auto&, const auto&) {}));
    // The labels were created empty and the stack still shows its first page, so one pass is
    // needed before any provider changes.
    refresh();

    // Runs on the next pass of the event loop, after the constructor has returned and the caller
    // has had a chance to place the screen. With this as the context object, Qt drops the call if
    // the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_amount->setFocus();
        if (!m_ownsTour)
            return;
        if (const auto tour = tutorialTourById(kTourId))
            startDetached(TutorialService::instance().maybeShow(this, *tour));
    });
}

// Gives the tour back so that the next creation wizard can claim it. The comparison stops a wizard
// that never owned it from taking it away from the one that does.
CreateBudgetScreen::~CreateBudgetScreen()
{
    if (g_tourOwner == this)
        g_tourOwner = nullptr;
}

// The back arrow goes through previousStep(), so on the first step it leaves the wizard. Both
// labels stay empty until refreshChrome() writes the mode and the step's title.
QWidget* CreateBudgetScreen::buildHeader()
{
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new DeskIconButton(QStringLiteral("arrow_back"), QString(), [this] { previousStep(); }));
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_mode = new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::muted));
    m_title = new DeskLabel(QString(), DeskTextStyle(20, 700));
    column->addWidget(m_mode);
    column->addWidget(m_title);
    line->addWidget(texts, 1);
    return header;
}

// Stands in for the first step while the categories load, with two centred blocks followed by two
// pairs of a short line and a full-width box.
QWidget* CreateBudgetScreen::buildSkeleton()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setSpacing(16);
    column->addWidget(new SkeletonBox(220, 56, 12), 0, Qt::AlignHCenter);
    column->addWidget(new SkeletonBox(260, 36, 18), 0, Qt::AlignHCenter);
    for (int i = 0; i < 2; ++i) {
        column->addWidget(new SkeletonLine(120, 12));
        column->addWidget(new SkeletonBox(std::nullopt, 48, 12));
    }
    column->addStretch();
    return new Skeleton(inner);
}

// The amount and name fields are created once and kept, since rebuilding them would lose text,
// cursor and focus. The wallet and category chips are only given empty slots here, which
// refreshStep1() clears and fills each time.
QWidget* CreateBudgetScreen::buildStep1()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);

    auto* amountRow = new QWidget;
    amountRow->setObjectName(QStringLiteral("budgetAmountRow"));
    auto* amountLine = new QHBoxLayout(amountRow);
    amountLine->setContentsMargins(0, 0, 0, 0);
    amountLine->addStretch();
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("budgetAmount"));
    m_amount->setPlaceholderText(QStringLiteral("0"));
    // This is only a hint to input methods such as on-screen keyboards and does not restrict a
    // physical one. The formatter in onAmountEdited and the parsing in amountValue() deal with
    // whatever is typed.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    deskAmountInput(m_amount, 40, 700);
    // textEdited fires for the user's edits but not for setText, so the handler can write the
    // formatted text back without calling itself again.
    connect(m_amount, &QLineEdit::textEdited, this, &CreateBudgetScreen::onAmountEdited);
    amountLine->addWidget(m_amount);
    m_currency = new DeskLabel(QString(), DeskTextStyle(20, 600));
    amountLine->addWidget(m_currency);
    amountLine->addStretch();
    column->addWidget(amountRow);

    m_walletChip = new QWidget;
    m_walletSlot = new QVBoxLayout(m_walletChip);
    m_walletSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_walletChip, 0, Qt::AlignHCenter);

    auto* nameBlock = new QWidget;
    nameBlock->setObjectName(QStringLiteral("budgetNameBlock"));
    auto* nameColumn = new QVBoxLayout(nameBlock);
    nameColumn->setContentsMargins(0, 8, 0, 0);
    nameColumn->setSpacing(6);
    m_nameLabel = new DeskLabel(QString(), DeskTextStyle(13, 600, DeskTextTone::muted));
    nameColumn->addWidget(m_nameLabel);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("budgetName"));
    m_name->setMinimumHeight(44);
    // The name affects nothing on the page except whether the main button may be used, so the
    // chips need not be rebuilt at each keystroke.
    connect(m_name, &QLineEdit::textEdited, this, [this] { refreshChrome(); });
    nameColumn->addWidget(m_name);
    column->addWidget(nameBlock);

    auto* categoryBlock = new QWidget;
    categoryBlock->setObjectName(QStringLiteral("budgetCategoryBlock"));
    auto* categoryColumn = new QVBoxLayout(categoryBlock);
    categoryColumn->setContentsMargins(0, 8, 0, 0);
    categoryColumn->setSpacing(6);
    m_categoryLabel = new DeskLabel(QString(), DeskTextStyle(13, 600, DeskTextTone::muted));
    categoryColumn->addWidget(m_categoryLabel);
    auto* slot = new QWidget;
    m_categorySlot = new QVBoxLayout(slot);
    m_categorySlot->setContentsMargins(0, 0, 0, 0);
    categoryColumn->addWidget(slot);
    column->addWidget(categoryBlock);
    column->addStretch();
    return page;
}

// The position of a card is its meaning: 0 weekly, 1 monthly, 2 yearly, 3 custom.
// choosePeriodCard() and the arrays in refreshStep2() rely on the same order, so a card can only
// be moved or added by changing all of them together.
QWidget* CreateBudgetScreen::buildStep2()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    m_periodHeading = new DeskLabel(QString(), DeskTextStyle(18, 700));
    m_periodLine = new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted));
    column->addWidget(m_periodHeading);
    column->addWidget(m_periodLine);
    const QStringList icons{QStringLiteral("view_week"), QStringLiteral("calendar_month"),
                            QStringLiteral("calendar_today"), QStringLiteral("edit_calendar")};
    for (int i = 0; i < 4; ++i) {
        auto* card = new OptionCard([this, i] { choosePeriodCard(i); });
        card->setObjectName(QStringLiteral("periodCard%1").arg(i));
        card->setMinimumHeight(60);
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(16, 10, 16, 10);
        line->setSpacing(12);
        line->addWidget(new DeskGlyph(icons.at(i), 22, DeskTextTone::accent));
        auto* texts = new QWidget;
        // Lets clicks and hovering pass through the texts to the card below, which holds the tap
        // action.
        texts->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* textColumn = new QVBoxLayout(texts);
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(2);
        // refreshStep2() finds the labels by their order within the card: the title first, the
        // description second. Another DeskLabel placed before them would receive the wrong text.
        textColumn->addWidget(new DeskLabel(QString(), DeskTextStyle(14, 600)));
        textColumn->addWidget(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted)));
        line->addWidget(texts, 1);
        // This must stay the second glyph of the card, because refreshStep2() shows or hides the
        // glyph at index 1 as the mark of the chosen card.
        line->addWidget(new DeskGlyph(QStringLiteral("check_circle"), 20, DeskTextTone::accent));
        column->addWidget(card);
        m_periodCards.append(card);
    }
    m_customSection = new QWidget;
    auto* custom = new QVBoxLayout(m_customSection);
    custom->setContentsMargins(0, 8, 0, 0);
    custom->setSpacing(8);
    m_customHeading = new DeskLabel(QString(), DeskTextStyle(14, 700));
    custom->addWidget(m_customHeading);
    auto* dates = new QWidget;
    auto* dateLine = new QHBoxLayout(dates);
    dateLine->setContentsMargins(0, 0, 0, 0);
    dateLine->setSpacing(10);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the start date and 1 the end date, here and in refreshStep2(). The picker
        // runs as a detached coroutine, as the tap handler cannot wait for it.
        auto* card = new OptionCard([this, i] { startDetached(selectDate(i == 0)); });
        card->setObjectName(i == 0 ? QStringLiteral("startDateCard") : QStringLiteral("endDateCard"));
        card->setMinimumHeight(56);
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(14, 8, 14, 8);
        cardColumn->setSpacing(2);
        cardColumn->addWidget(new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::muted)));
        cardColumn->addWidget(new DeskLabel(QString(), DeskTextStyle(15, 600)));
        dateLine->addWidget(card, 1);
        m_dateCards.append(card);
    }
    custom->addWidget(dates);
    column->addWidget(m_customSection);
    column->addStretch();
    return page;
}

// Lays out the threshold page; the texts, the badge's colour and the slider's position come from
// refreshStep3(). The end captions are fixed at 50% and 100% to match the range of the slider.
QWidget* CreateBudgetScreen::buildStep3()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    auto* top = new QWidget;
    auto* topLine = new QHBoxLayout(top);
    topLine->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    m_alertHeading = new DeskLabel(QString(), DeskTextStyle(18, 700));
    m_notifyAt = new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted));
    textColumn->addWidget(m_alertHeading);
    textColumn->addWidget(m_notifyAt);
    topLine->addWidget(texts, 1);
    m_badge = new DeskLabel(QString(), DeskTextStyle(22, 700));
    m_badge->setObjectName(QStringLiteral("alertBadge"));
    topLine->addWidget(m_badge);
    column->addWidget(top);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("alertSlider"));
    // Steps of 5 between 50 and 100.
    m_slider->setRange(10, 20);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_slider->signalsBlocked())
            return;
        m_picked = true;
        // The slider counts in fives, so position 17 stores 85. refreshStep3() divides by five
        // again and arrives at the same position.
        m_alert = value * 5;
        refreshStep3();
    });
    column->addWidget(m_slider);
    auto* captions = new QWidget;
    auto* captionLine = new QHBoxLayout(captions);
    captionLine->setContentsMargins(0, 0, 0, 0);
    captionLine->addWidget(new DeskLabel(QStringLiteral("50%"), DeskTextStyle(12, 500, DeskTextTone::muted)));
    captionLine->addStretch();
    m_sliderCaption = new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::muted));
    captionLine->addWidget(m_sliderCaption);
    captionLine->addStretch();
    captionLine->addWidget(
        new DeskLabel(QStringLiteral("100%"), DeskTextStyle(12, 500, DeskTextTone::muted)));
    column->addWidget(captions);
    // The card is used here only for its frame: it gets no tap action and is not marked as chosen.
    auto* info = new OptionCard({});
    info->setOnTap({});
    auto* infoLine = new QHBoxLayout(info);
    infoLine->setContentsMargins(14, 12, 14, 12);
    infoLine->setSpacing(10);
    infoLine->addWidget(new DeskGlyph(QStringLiteral("notifications"), 20, DeskTextTone::accent));
    m_info = new DeskLabel(QString(), DeskTextStyle(13, 400));
    m_info->setWrap(true);
    infoLine->addWidget(m_info, 1);
    column->addWidget(info);
    column->addStretch();
    return page;
}

// The button has neither label nor action until refreshChrome() sets them for the current step.
// The thin line below it is shown only while a save is running.
QWidget* CreateBudgetScreen::buildBottomBar()
{
    auto* bar = new QWidget;
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    m_stepPill = new DeskLabel(QString(), DeskTextStyle(13, 600, DeskTextTone::muted));
    line->addWidget(m_stepPill);
    auto* mainColumn = new QWidget;
    auto* stack = new QVBoxLayout(mainColumn);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    m_main = new DeskButton({.primary = true});
    m_main->setMinimumHeight(56);
    DeskKeyboard::markMainAction(m_main);
    m_main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stack->addWidget(m_main);
    m_busyLine = new QWidget;
    m_busyLine->setFixedHeight(2);
    // Without this Qt would not paint the palette's Window colour on a plain child widget, and the
    // line would be invisible.
    m_busyLine->setAutoFillBackground(true);
    QPalette accent = m_busyLine->palette();
    accent.setColor(QPalette::Window, kAccent);
    m_busyLine->setPalette(accent);
    m_busyLine->hide();
    stack->addWidget(m_busyLine);
    line->addWidget(mainColumn, 1);
    return bar;
}

// Tells "nothing to use yet" from "nothing there": nullopt means the provider holds no value,
// while an empty list is a loaded list without categories.
std::optional<QList<TransactionCategory>> CreateBudgetScreen::categories() const
{
    const auto value = ProviderContainer::current().read(expenseCategoriesProvider);
    if (!value.hasValue())
        return std::nullopt;
    return value.value();
}

// Both the picker and the prefill draw from this list. A wallet that an edited budget tracks but
// that is marked isEpargne or is no longer active is therefore not selected again.
QList<Wallet> CreateBudgetScreen::offeredWallets() const
{
    QList<Wallet> offered;
    for (const Wallet& w : ProviderContainer::current().read(walletsProvider).wallets) {
        if (!w.isEpargne && w.status == u"active")
            offered.append(w);
    }
    return offered;
}

// Reads everything anew, so it can be called at any time and as often as needed. The value is
// tested before the error, so the steps stay visible as long as there are categories to show.
void CreateBudgetScreen::refresh()
{
    const auto value = ProviderContainer::current().read(expenseCategoriesProvider);
    if (value.hasValue()) {
        m_body->setCurrentIndex(2);
        // If there is something to prefill, this only queues the work, and the queued call runs
        // refresh() again. The step refreshes below may thus draw once without the stored
        // selection.
        maybePrefill();
    } else if (value.hasError()) {
        m_body->setCurrentIndex(1);
    } else {
        m_body->setCurrentIndex(0);
    }
    m_categoriesError->setText(text("error_loading_categories"));
    refreshStep1();
    refreshStep2();
    refreshStep3();
    refreshChrome();
}

// The amount and the name, in a fixed order because the list is compared as a whole with the one
// taken at opening.
QStringList CreateBudgetScreen::typedTexts() const
{
    return {m_amount->text(), m_name->text()};
}

// Texts are compared with their opening values, so typing a 5 and deleting it again leaves nothing
// unsaved. Choices are only flagged, so picking a period and then going back to the first one
// still counts. While a save runs, or once the wizard is closing, the answer is no.
bool CreateBudgetScreen::holdsUnsavedInput() const
{
    if (m_busy || m_closing)
        return false;
    return m_picked || typedTexts() != m_openingTexts;
}

// Restores the stored wallets and category of an edited budget, once, after the categories are
// loaded. For a new budget it gives way as soon as the user has selected a wallet.
void CreateBudgetScreen::maybePrefill()
{
    if (m_prefillDone || (!m_budget && !m_selectedWallets.isEmpty()))
        return;
    const auto loaded = categories();
    if (!loaded)
        return;
    QList<Wallet> found;
    const QList<Wallet> offered = offeredWallets();
    // The outer loop runs over the budget's ids so that its order is kept and not that of the
    // wallet list. The order matters: the first selected wallet gives the currency and the
    // walletId that is saved.
    for (qint64 id : m_prefillWallets) {
        for (const Wallet& w : offered) {
            if (w.id == id)
                found.append(w);
        }
    }
    std::optional<TransactionCategory> category;
    if (m_prefillCategory) {
        for (const TransactionCategory& c : *loaded) {
            if (c.id == *m_prefillCategory) {
                category = c;
                break;
            }
        }
    }
    if (found.isEmpty() && !category) {
        m_prefillDone = true;
        return;
    }
    // Several refreshes may each queue this before the first one runs; the check on m_prefillDone
    // lets one of them apply and makes the rest return. The matches are captured by value, since
    // the locals are gone by then.
    QTimer::singleShot(0, this, [this, found, category] {
        if (m_prefillDone)
            return;
        if (!found.isEmpty())
            m_selectedWallets = found;
        if (category)
            m_category = category;
        // Set before refresh(), which calls maybePrefill() again; that inner call then returns at
        // once and queues nothing.
        m_prefillDone = true;
        refresh();
    });
}

// Draws the currency and builds both chips anew from the selected wallets and category. The texts
// of the chips are also kept in fields, for walletChipText() and categoryChipText().
void CreateBudgetScreen::refreshStep1()
{
    const bool french = BudgetTexts::isFrench();
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    m_currency->setText(currencyText());
    // The currency is muted as long as the amount shows only its placeholder, and takes the normal
    // text tone with the first character typed.
    DeskTextStyle currencyStyle(20, 600,
                                m_amount->text().isEmpty() ? DeskTextTone::muted : DeskTextTone::text);
    m_currency->setTextStyle(currencyStyle);

    clearLayout(m_walletSlot);
    const QList<Wallet> offered = offeredWallets();
    m_noWallets = offered.isEmpty();
    if (m_noWallets) {
        auto* box = new DeskLabel(text("no_wallets_available"), DeskTextStyle(13, 500, DeskTextTone::muted));
        box->setWrap(true);
        box->setAlignment(Qt::AlignCenter);
        m_walletChipText = box->text();
        m_walletSlot->addWidget(box);
        box->show();
    } else {
        auto* chip = new OptionCard([this] { startDetached(showWalletPicker()); });
        chip->setObjectName(QStringLiteral("walletChip"));
        auto* line = new QHBoxLayout(chip);
        line->setContentsMargins(14, 8, 14, 8);
        line->setSpacing(8);
        if (m_selectedWallets.isEmpty()) {
            line->addWidget(
                new DeskGlyph(QStringLiteral("account_balance_wallet"), 14, DeskTextTone::accent));
            m_walletChipText = text("select_wallet");
        } else {
            line->addWidget(new WalletIcon(m_selectedWallets.first().iconKey(), 12, kAccent));
            double total = 0;
            for (const Wallet& w : m_selectedWallets)
                total += w.montant;
            // Joins the wallets' label, their total and the currency of the first one. Two wallets
            // A and B holding 100 and 50 give "A + B · " followed by the formatted 150 and the
            // currency; the total goes through maskAmount, which is told whether amounts are
            // hidden.
            m_walletChipText = selectedWalletsLabel(m_selectedWallets, french) + QStringLiteral(" · ") +
                               maskAmount(formatZelkAmount(m_selectedWallets.first().devise, total), hidden) +
                               u' ' + m_selectedWallets.first().devise;
        }
        auto* label = new DeskLabel(m_walletChipText, DeskTextStyle(13, 600));
        // Clicks on the text have to reach the chip, which is what opens the picker.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(label);
        line->addWidget(new DeskGlyph(QStringLiteral("expand_more"), 18, DeskTextTone::muted));
        m_walletSlot->addWidget(chip);
        // Qt shows a widget added to the layout of a visible parent only on a later pass of the
        // event loop; this makes the new chip visible at once.
        chip->show();
        // Drawn anew, it would come last in the Tab order; it comes where it shows.
        QWidget::setTabOrder(m_amount, chip);
    }

    m_nameLabel->setText(text("budget_name"));
    m_name->setPlaceholderText(text("enter_budget_name"));
    m_categoryLabel->setText(text("choose_category"));

    clearLayout(m_categorySlot);
    auto* chip = new OptionCard([this] { startDetached(showCategoryPicker()); });
    chip->setObjectName(QStringLiteral("categoryChip"));
    chip->setMinimumHeight(44);
    auto* line = new QHBoxLayout(chip);
    line->setContentsMargins(14, 8, 14, 8);
    line->setSpacing(10);
    if (m_category) {
        const CategoryVisual visual = budgetCategoryVisual(*m_category);
        line->addWidget(new CategoryIcon({.visual = visual, .size = 20, .glyphSize = 16, .radius = 4}));
        // The name is looked up in the current language, then in English; if both are empty the
        // chip falls back to the prompt for choosing a category.
        QString name = m_category->value.value(BudgetTexts::languageCode());
        if (name.isEmpty())
            name = m_category->value.value(QStringLiteral("en"));
        m_categoryChipText = name.isEmpty() ? text("select_category") : name;
    } else {
        line->addWidget(new DeskGlyph(QStringLiteral("category"), 16, DeskTextTone::accent));
        m_categoryChipText = text("select_category");
    }
    auto* label = new DeskLabel(
        m_categoryChipText, DeskTextStyle(14, 500, m_category ? DeskTextTone::text : DeskTextTone::muted));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label, 1);
    line->addWidget(new DeskGlyph(QStringLiteral("expand_more"), 18, DeskTextTone::muted));
    m_categorySlot->addWidget(chip);
    chip->show();
    // The new category chip needs its place in the Tab order as well, right after the name field.
    QWidget::setTabOrder(m_name, chip);
}

// Updates the cards in place, finding their labels and glyphs by position. Exactly one card is
// marked: the custom one while m_customDates is set, otherwise the one matching m_periode.
void CreateBudgetScreen::refreshStep2()
{
    const bool french = BudgetTexts::isFrench();
    m_periodHeading->setText(text("budget_period"));
    m_periodLine->setText(text("how_often_reset"));
    const char* labels[] = {"weekly", "monthly", "yearly", "custom"};
    const char* descriptions[] = {"weekly_desc", "monthly_desc", "yearly_desc", "custom_desc"};
    const BudgetPeriode values[] = {BudgetPeriode::weekly, BudgetPeriode::monthly, BudgetPeriode::yearly};
    for (int i = 0; i < m_periodCards.size(); ++i) {
        auto* card = static_cast<OptionCard*>(m_periodCards.at(i));
        // Index 3 has to be handled first, because values holds only the three preset periods and
        // values[3] would read past its end.
        const bool selected = i == 3 ? m_customDates : (!m_customDates && m_periode == values[i]);
        card->setSelected(selected);
        const auto texts = card->findChildren<DeskLabel*>();
        if (texts.size() >= 2) {
            texts.at(0)->setText(text(labels[i]));
            texts.at(1)->setText(text(descriptions[i]));
        }
        const auto glyphs = card->findChildren<DeskGlyph*>();
        if (glyphs.size() >= 2)
            glyphs.at(1)->setVisible(selected);
    }
    m_customSection->setVisible(m_customDates);
    m_customHeading->setText(text("custom_period"));
    for (int i = 0; i < m_dateCards.size(); ++i) {
        const auto texts = m_dateCards.at(i)->findChildren<DeskLabel*>();
        if (texts.size() >= 2) {
            texts.at(0)->setText(text(i == 0 ? "from_date" : "to_date"));
            texts.at(1)->setText(formatDate((i == 0 ? m_start : m_end).date(), french));
        }
    }
}

// Draws the threshold from m_alert, which may hold a value that the slider itself cannot reach.
void CreateBudgetScreen::refreshStep3()
{
    m_alertHeading->setText(text("alert_threshold"));
    m_notifyAt->setText(text("notify_at"));
    m_badge->setText(alertBadgeText());
    m_badge->setTextStyle(DeskTextStyle(22, 700, DeskTextTone::text, alertColor()));
    // The slider shows a stored value outside its range at the nearest end.
    const int position = std::clamp(int(std::lround(m_alert / 5.0)), 10, 20);
    // Signals are blocked so that showing a value does not change it. A stored 73 gives
    // round(14.6) = 15, the position for 75; unblocked, the handler would write 75 to m_alert and
    // mark the wizard as edited, though the user touched nothing.
    m_slider->blockSignals(true);
    m_slider->setValue(position);
    m_slider->blockSignals(false);
    // Colours the filled part of the slider like the badge, so both change together when a
    // threshold is crossed.
    m_slider->setStyleSheet(
        QStringLiteral("QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }")
            .arg(alertColor().name()));
    m_sliderCaption->setText(text("of_budget_used"));
    m_info->setText(text("get_notified_threshold"));
}

// Updates the frame around the steps: header, progress, main button and error. It must follow each
// change to the step, to m_busy, to m_error or to a field that canProceed() looks at, or the
// button shows an outdated state.
void CreateBudgetScreen::refreshChrome()
{
    m_mode->setText(modeText());
    m_title->setText(stepTitle());
    m_progress->setStep(m_step);
    m_stepPill->setText(stepPill());
    // Being busy is tested before the step, because a save runs on the last step and its label has
    // to replace the usual one.
    if (m_busy)
        m_main->setLabel(text("creating"));
    else if (m_step == 2)
        m_main->setLabel(text("create_budget"));
    else
        m_main->setLabel(text("continue_button") + QStringLiteral(" →"));
    m_busyLine->setVisible(m_busy);
    const bool enabled = !m_busy && canProceed();
    // While the step is incomplete or a save runs, the button gets an empty function and so has
    // nothing to call. nextStep() tests the same conditions again.
    m_main->setOnPressed(enabled ? std::function<void()>([this] { nextStep(); }) : std::function<void()>());
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
}

QString CreateBudgetScreen::modeText() const
{
    return text(isEditing() ? "edit_budget" : "new_budget");
}

// m_step indexes the array directly; goTo() keeps it between 0 and 2.
QString CreateBudgetScreen::stepTitle() const
{
    const char* keys[] = {"set_amount", "budget_period", "alert_settings"};
    return text(keys[m_step]);
}

QString CreateBudgetScreen::stepPill() const
{
    return QStringLiteral("%1 / 3").arg(m_step + 1);
}

// The first selected wallet decides. Before one is selected, the currency comes from
// everydayCurrency over the whole wallet list, including wallets that the picker does not offer.
QString CreateBudgetScreen::currencyText() const
{
    if (!m_selectedWallets.isEmpty())
        return m_selectedWallets.first().devise;
    return everydayCurrency(ProviderContainer::current().read(walletsProvider).wallets);
}

// Returns what the last refreshStep1() wrote, not a text worked out from the current selection.
QString CreateBudgetScreen::walletChipText() const
{
    return m_walletChipText;
}

QString CreateBudgetScreen::categoryChipText() const
{
    return m_categoryChipText;
}

bool CreateBudgetScreen::showsNoWallets() const
{
    return m_noWallets;
}

// Cuts off decimals just as save() does, so the badge shows the number that will be stored.
QString CreateBudgetScreen::alertBadgeText() const
{
    return QString::number(qint64(m_alert)) + u'%';
}

// The thresholds include their lower bound: 65 is green, 70 to below 90 orange, 90 and above red.
QColor CreateBudgetScreen::alertColor() const
{
    if (m_alert >= 90)
        return QColor(0xFFEF4444);
    if (m_alert >= 70)
        return QColor(0xFFF59E0B);
    return QColor(0xFF22C55E);
}

QString CreateBudgetScreen::errorText() const
{
    return m_error;
}

// 0 while the categories load, 1 after an error, 2 when the steps are shown.
int CreateBudgetScreen::bodyState() const
{
    return m_body->currentIndex();
}

// Removes the spaces that group the thousands before parsing, so "12 500" gives 12500. An empty or
// unreadable text gives nullopt rather than 0.
std::optional<double> CreateBudgetScreen::amountValue() const
{
    QString cleaned = m_amount->text();
    cleaned.remove(u' ');
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Only the first step can hold the user back: it needs an amount above 0, a wallet, a name that is
// not just spaces, and a category. The period and the threshold have values from the start, so the
// later steps let the user through.
bool CreateBudgetScreen::canProceed() const
{
    if (m_step > 0)
        return true;
    const auto amount = amountValue();
    return amount && *amount > 0 && !m_selectedWallets.isEmpty() && !m_name->text().trimmed().isEmpty() &&
           m_category.has_value();
}

// The formatter compares the text and cursor before the edit with those after it. Both are stored
// again at the end, since the next edit needs them as its starting point.
void CreateBudgetScreen::onAmountEdited(const QString& edited)
{
    const auto result = ThousandsSeparatorInputFormatter::formatEditUpdate(
        {m_lastAmount, m_lastAmountCursor}, {edited, m_amount->cursorPosition()});
    if (result.text != edited)
        m_amount->setText(result.text);
    // This has to come after setText, which moves the cursor to the end; in the other order,
    // typing in the middle of a number would throw the cursor out of place.
    m_amount->setCursorPosition(result.cursor);
    m_lastAmount = result.text;
    m_lastAmountCursor = result.cursor;
    refreshStep1();
    refreshChrome();
}

// The clamp keeps m_step valid as an index for the pages and for the titles in stepTitle(). The
// page and the frame change together here, so steps should not be switched by setting m_step
// directly.
void CreateBudgetScreen::goTo(int step)
{
    m_step = std::clamp(step, 0, 2);
    m_pages->setCurrentIndex(m_step);
    refreshChrome();
}

// The action of the main button on each step: it moves forward on the first two and starts the
// save on the last. The save is detached, and its progress shows through m_busy.
void CreateBudgetScreen::nextStep()
{
    if (m_busy || !canProceed())
        return;
    if (m_step == 2) {
        startDetached(save());
        return;
    }
    goTo(m_step + 1);
}

// From the first step this leaves the wizard and reports that nothing was saved. Going back from a
// later step keeps what was entered there.
void CreateBudgetScreen::previousStep()
{
    if (m_step == 0) {
        close(false);
        return;
    }
    goTo(m_step - 1);
}

// A preset replaces both dates with its own range, so dates picked under custom are lost. Custom
// leaves the current dates as its starting point: chosen after monthly, it opens with the first
// and last day of the month.
void CreateBudgetScreen::choosePeriodCard(int card)
{
    m_picked = true;
    if (card == 3) {
        m_customDates = true;
    } else {
        const BudgetPeriode values[] = {BudgetPeriode::weekly, BudgetPeriode::monthly, BudgetPeriode::yearly};
        m_customDates = false;
        m_periode = values[std::clamp(card, 0, 2)];
        std::tie(m_start, m_end) = dateRangeFor(m_periode, BudgetFormats::now());
    }
    refreshStep2();
}

// Weekly runs from now and not from the start of the week, while the other two cover the whole
// calendar period. On 10 February 2024, weekly gives 10 to 17 February, monthly 1 to 29 February,
// yearly 1 January to 31 December. Monthly and yearly ends are midnight at the start of the last
// day; save() passes on only the dates.
std::pair<QDateTime, QDateTime> CreateBudgetScreen::dateRangeFor(BudgetPeriode periode, const QDateTime& now)
{
    const QTimeZone zone = now.timeZone();
    const QDate today = now.date();
    switch (periode) {
    case BudgetPeriode::weekly:
        return {now, now.addDays(7)};
    case BudgetPeriode::yearly:
        return {QDateTime(QDate(today.year(), 1, 1), QTime(0, 0), zone),
                QDateTime(QDate(today.year(), 12, 31), QTime(0, 0), zone)};
    case BudgetPeriode::monthly:
    default:
        return {QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0), zone),
                QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), QTime(0, 0), zone)};
    }
}

// Pads day and month to two digits: 5 March 2024 is 05/03/2024 in French and 03/05/2024 otherwise.
QString CreateBudgetScreen::formatDate(const QDate& date, bool french)
{
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0'));
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0'));
    const QString year = QString::number(date.year());
    return french ? day + u'/' + month + u'/' + year : month + u'/' + day + u'/' + year;
}

// One or two wallets are named, as in "A + B"; from three on only the number is given, as in "3
// wallets". An empty list gives an empty text.
QString CreateBudgetScreen::selectedWalletsLabel(const QList<Wallet>& wallets, bool french)
{
    if (wallets.size() <= 2) {
        QStringList names;
        for (const Wallet& w : wallets)
            names.append(w.name);
        return names.join(QStringLiteral(" + "));
    }
    return QString::number(wallets.size()) +
           (french ? QStringLiteral(" portefeuilles") : QStringLiteral(" wallets"));
}

// The builder and the code after the wait work on copies of the offered wallets and the selected
// ids, so the choice is matched against the same list the user saw, even if the wallets change
// while the sheet is open.
QCoro::Task<void> CreateBudgetScreen::showWalletPicker()
{
    QPointer<CreateBudgetScreen> guard(this);
    const QList<Wallet> offered = offeredWallets();
    QList<qint64> selected;
    for (const Wallet& w : m_selectedWallets)
        selected.append(w.id);
    const std::function<QWidget*()> builder = [offered, selected] {
        return new BudgetWalletPicker(offered, selected);
    };
    const std::optional<QList<qint64>> chosen =
        co_await showZelkSheet<QList<qint64>>(builder, this, {.maxWidth = 460});
    // No result means the sheet was left without a choice, and the selection stays as it was.
    if (!guard || !chosen)
        co_return;
    QList<Wallet> wallets;
    // Follows the order of the returned ids, because the first wallet sets the currency shown and
    // the walletId saved.
    for (qint64 id : *chosen) {
        for (const Wallet& w : offered) {
            if (w.id == id)
                wallets.append(w);
        }
    }
    m_selectedWallets = wallets;
    m_picked = true;
    refreshStep1();
    refreshChrome();
}

// Does nothing while no categories are available. The sheet returns just an id, which is looked up
// in the same copy of the list that was given to the picker.
QCoro::Task<void> CreateBudgetScreen::showCategoryPicker()
{
    QPointer<CreateBudgetScreen> guard(this);
    const auto loaded = categories();
    if (!loaded)
        co_return;
    const QList<TransactionCategory> list = *loaded;
    std::optional<qint64> selected;
    if (m_category)
        selected = m_category->id;
    const std::function<QWidget*()> builder = [list, selected] {
        return new BudgetCategoryPicker(list, selected);
    };
    const std::optional<qint64> chosen = co_await showZelkSheet<qint64>(builder, this, {.maxWidth = 460});
    if (!guard || !chosen)
        co_return;
    for (const TransactionCategory& c : list) {
        if (c.id == *chosen)
            m_category = c;
    }
    m_picked = true;
    refreshStep1();
    refreshChrome();
}

// Serves both dates. The start may lie between one year ago and 1825 days from today; the end has
// the same upper limit but cannot go before the day of the start.
QCoro::Task<void> CreateBudgetScreen::selectDate(bool start)
{
    QPointer<CreateBudgetScreen> guard(this);
    const QDateTime now = BudgetFormats::now();
    const QDateTime today = startOfDay(now);
    const QDateTime last = today.addDays(1825);
    QDateTime first;
    if (start) {
        // The same day a year ago; an impossible day (29 February) rolls over.
        const QDate oneYearAgo =
            QDate(today.date().year() - 1, today.date().month(), 1).addDays(today.date().day() - 1);
        first = QDateTime(oneYearAgo, QTime(0, 0), today.timeZone());
    } else {
        first = startOfDay(m_start);
    }
    // The day shown first must lie within the bounds. An edited budget that began two years ago,
    // for instance, opens the start picker at the day one year ago; m_start itself changes only if
    // the user picks a day.
    QDateTime initial = startOfDay(start ? m_start : m_end);
    if (initial.date() < first.date())
        initial = first;
    else if (initial.date() > last.date())
        initial = last;
    const QString title =
        start ? BudgetTexts::pair(QStringLiteral("Début du budget"), QStringLiteral("Budget start"))
              : BudgetTexts::pair(QStringLiteral("Fin du budget"), QStringLiteral("Budget end"));
    std::optional<QDate> rangeStart;
    if (!start)
        rangeStart = m_start.date();
    const std::optional<QDateTime> picked =
        co_await showCalendarPickerDialog(this, first, initial, last, title, rangeStart);
    if (!guard || !picked)
        co_return;
    m_picked = true;
    if (start) {
        m_start = *picked;
        // Moving the start past the end would leave a reversed range, so the end follows to 30
        // days after it. With 1 to 31 March, a new start on 10 April gives an end on 10 May; a
        // start equal to the end is left alone.
        if (m_end < m_start)
            m_end = m_start.addDays(30);
    } else {
        m_end = *picked;
    }
    refreshStep2();
}

// Collects the fields, waits for the create or update call, then either shows the error and lets
// the user try again, or announces the result and closes. After the wait, no member may be used
// before the guard has been checked.
QCoro::Task<void> CreateBudgetScreen::save()
{
    if (m_busy)
        co_return;
    // Tested before m_busy is set, so that returning here leaves the wizard usable.
    if (m_selectedWallets.isEmpty() || !m_category) {
        goTo(0); // the first step lost its selection: let the user pick again
        co_return;
    }
    // Set before the first wait, so a second press during the save finds it and returns without
    // sending the budget twice.
    m_busy = true;
    m_error.clear();
    refreshChrome();

    CreateBudgetDto dto;
    dto.name = m_name->text().trimmed();
    // The first wallet is sent twice on purpose of the format: alone as walletId and again as the
    // head of walletIds.
    dto.walletId = m_selectedWallets.first().id;
    for (const Wallet& w : m_selectedWallets)
        dto.walletIds.append(w.id);
    dto.categoryId = m_category->id;
    dto.montant = amountValue().value_or(0);
    dto.periode = m_periode;
    dto.dateDebut = m_start.date();
    dto.dateFin = m_end.date();
    // Takes m_alert and not the slider's position, so an untouched 73 is saved as 73 even though
    // the slider stands at 75.
    dto.alertePourcentage = qint64(m_alert);
    const QDateTime now = BudgetFormats::now();
    // Qt gives the offset in seconds, so two hours ahead of UTC is 7200; offsetText turns that
    // into the text the DTO carries.
    dto.timezone = CreateBudgetDto::offsetText(now.offsetFromUtc());

    const bool editing = isEditing();
    const QString code = BudgetTexts::languageCode();
    // Read before the wait, so that the success message names the currency selected when the save
    // began, even if the selection changes meanwhile.
    const QString currency = currencyText();
    QPointer<CreateBudgetScreen> guard(this);
    auto& container = ProviderContainer::current();
    const auto actions = container.notifier(budgetActionsProvider);
    // The exception is kept and handled after the try block, so that success and failure both pass
    // the guard check before touching the screen.
    std::exception_ptr failure;
    try {
        if (editing) {
            const QString id = QString::number(m_budget->id);
            co_await actions->updateBudget(id, dto);
        } else {
            co_await actions->createBudget(dto);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // If the screen was destroyed during the wait, everything below is left out: the messages, the
    // refresh of the budgets and the closing.
    if (!guard)
        co_return;
    const auto notices = ProviderContainer::current().read(budgetNoticesProvider);
    if (failure) {
        // Frees the main button again while the fields keep their content, so the user can retry.
        // The message appears in the wizard and as a notification.
        m_busy = false;
        m_error = AppErrorMapper::toUserMessage(
            failure, code,
            editing ? ErrorFallback{QStringLiteral("Unable to update budget. Please try again."),
                                    QStringLiteral("Impossible de modifier le budget. Veuillez réessayer.")}
                    : ErrorFallback{QStringLiteral("Unable to create budget. Please try again."),
                                    QStringLiteral("Impossible de créer le budget. Veuillez réessayer.")});
        notices->showBudgetErrorNotification(
            m_error, text(editing ? "error_updating_budget" : "error_creating_budget"));
        refreshChrome();
        co_return;
    }
    // An update is confirmed by a snack bar on the window, a creation by a notification that sums
    // up name, amount and period.
    if (editing) {
        ZelkSnackBar::show(window(), text("budget_updated"), ZelkSnackBar::Tone::Success);
    } else {
        // Within the sentence the period reads in lower case: "(mensuel)".
        const QLocale locale = appLocale(BudgetTexts::isFrench());
        const QString body =
            text("budget_created_message")
                .replace(QStringLiteral("{name}"), dto.name)
                .replace(QStringLiteral("{amount}"), formatZelkAmount(currency, dto.montant))
                .replace(QStringLiteral("{currency}"), currency)
                .replace(QStringLiteral("{period}"),
                         locale.toLower(BudgetFormats::periodName(dto.periode, BudgetTexts::isFrench())));
        notices->showBudgetSuccessNotification(body, text("budget_created_successfully"));
    }
    // Both calls come before close(), so the list of active budgets is already marked for
    // reloading when the wizard reports that it has finished.
    ProviderContainer::current().read(budgetLiveSyncProvider)->refreshSoon();
    ProviderContainer::current().invalidate(activeBudgetsProvider);
    // m_busy stays set on this path, so the main button cannot start another save while the page
    // is leaving.
    close(true);
}

// The single way out for both saving and giving up. A second call returns at once; otherwise it
// could pop the page underneath.
void CreateBudgetScreen::close(bool saved)
{
    if (m_closing)
        return;
    // Set before the signal, so that a slot asking holdsUnsavedInput() or calling close() already
    // sees the wizard as closing.
    m_closing = true;
    emit finished(saved);
    // Only a saved budget passes a value back; giving up pops with an empty QVariant.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(saved ? QVariant(true) : QVariant());
}

// Opens the wizard in a sheet and returns true only if a budget was saved. A missing context, or a
// sheet left without a result, gives false. The budget is taken and captured by value, as the
// coroutine may outlive the caller's copy.
QCoro::Task<bool> openCreateBudgetScreen(QWidget* context, std::optional<Budget> budget)
{
    if (!context)
        co_return false;
    std::function<QWidget*()> builder = [budget] { return new CreateBudgetScreen(budget); };
    const std::optional<bool> saved = co_await showZelkSheet<bool>(
        std::move(builder), context, {.maxWidth = kSheetWidth, .maxHeight = 9999});
    co_return saved.value_or(false);
}
