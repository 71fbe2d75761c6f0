#include "features/goals/screens/goal_form_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_navigation.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_allocation_sheet.h"
#include "features/goals/widgets/goal_amount_field.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/utils/everyday_currency.h"
#include "ui/kit/desk_amount_label.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_step_bars.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/modal_layer.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace GoalUi;

namespace {
constexpr double kTolerance = 0.001;

struct KindText {
    GoalKind kind;
    const char* labelFr;
    const char* labelEn;
    const char* exampleFr;
    const char* exampleEn;
};

const QList<KindText>& kindTexts()
{
    static const QList<KindText> texts{
        {GoalKind::Savings, "Épargner", "Save up", "Ex. : Épargne juin 2027, rentrée scolaire",
         "E.g. June 2027 savings, back to school"},
        {GoalKind::Purchase, "Acheter quelque chose", "Buy something",
         "Ex. : Moniteur 32 pouces, téléphone, moto", "E.g. 32-inch monitor, phone, motorbike"},
        {GoalKind::Project, "Projet", "Project", "Ex. : Mariage, voyage à Nosy Be, construction",
         "E.g. Wedding, trip to Nosy Be, building a house"},
        {GoalKind::Emergency, "Fonds d'urgence", "Emergency fund", "Ex. : 3 mois de dépenses de côté, santé",
         "E.g. 3 months of expenses set aside, health"},
        {GoalKind::Other, "Autre", "Other", "Ex. : Cadeau, cotisation familiale",
         "E.g. Gift, family contribution"},
    };
    return texts;
}

const KindText& kindText(GoalKind kind)
{
    for (const KindText& text : kindTexts()) {
        if (text.kind == kind)
            return text;
    }
    return kindTexts().last();
}

QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Enter or Space on a card or tile that has the keys does what a click does.
bool pressesTap(const QKeyEvent* event)
{
    const int key = event->key();
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

// A rounded tappable card on the settings fill, with an optional coloured border.
class ChoiceCard : public QWidget {
  public:
    ChoiceCard(std::function<void()> onTap, qreal radius, std::optional<QColor> border = {},
               std::optional<QColor> fill = {})
        : m_onTap(std::move(onTap)), m_radius(radius), m_border(border), m_fill(fill)
    {
        if (m_onTap) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::TabFocus);
            DeskFocusRing::setRadius(this, radius);
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = m_border ? 1 : 0.5;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
        painter.fillPath(path, m_fill.value_or(DeskSettingsGroup::fill(AppTheme::isDark(this))));
        if (m_border) {
            painter.setPen(QPen(*m_border, 2));
            painter.drawPath(path);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_onTap && pressesTap(event))
            m_onTap();
        else
            QWidget::keyPressEvent(event);
    }

  private:
    std::function<void()> m_onTap;
    qreal m_radius;
    std::optional<QColor> m_border;
    std::optional<QColor> m_fill;
};

// One icon tile of the name step.
class IconTile : public QWidget {
  public:
    IconTile(const QString& glyph, bool selected, QColor accent, std::function<void()> onTap)
        : m_glyph(glyph), m_selected(selected), m_accent(accent), m_onTap(std::move(onTap))
    {
        setFixedSize(46, 46);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        DeskFocusRing::setRadius(this, 14);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        painter.fillPath(path, m_selected ? withAlpha(m_accent, 0.18) : DeskSettingsGroup::fill(dark));
        if (m_selected) {
            painter.setPen(QPen(m_accent, 2));
            painter.drawPath(path);
        }
        MaterialIcons::paint(painter, QRectF(rect()), m_glyph,
                             m_selected ? m_accent : withAlpha(DeskPalette::text(dark), 0.6), 22);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_onTap && pressesTap(event))
            m_onTap();
        else
            QWidget::keyPressEvent(event);
    }

  private:
    QString m_glyph;
    bool m_selected;
    QColor m_accent;
    std::function<void()> m_onTap;
};

QLineEdit* plainField(qreal size, int weight)
{
    auto* field = new QLineEdit;
    field->setFont(DeskTextStyle(size, weight).font());
    field->setStyleSheet(
        QStringLiteral("QLineEdit{background: transparent; border: none; padding: 4px 2px;}"));
    return field;
}

QWidget* chipRow(const QList<DeskButton*>& chips)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (DeskButton* chip : chips)
        layout->addWidget(chip);
    layout->addStretch(1);
    return row;
}

QWidget* holderWidget(QVBoxLayout** layout, int spacing = 10)
{
    auto* widget = new QWidget;
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}
} // namespace

QDate GoalFormScreen::addMonthsCarrying(const QDate& date, int months)
{
    const int index = date.year() * 12 + (date.month() - 1) + months;
    const QDate first(index / 12, index % 12 + 1, 1);
    return first.addDays(date.day() - 1);
}

QList<QDate> GoalFormScreen::quickDeadlines(const QDate& today)
{
    const bool lastDays = today.month() == 12 && today.day() >= 30;
    return {addMonthsCarrying(today, 3), addMonthsCarrying(today, 6), addMonthsCarrying(today, 12),
            addMonthsCarrying(today, 24), QDate(today.year() + (lastDays ? 1 : 0), 12, 31)};
}

GoalFormScreen::GoalFormScreen(std::optional<Goal> initial, QWidget* parent)
    : QWidget(parent), m_initial(initial)
{
    setObjectName(QStringLiteral("goalFormScreen"));
    // The kinds come in with the sheet's entrance: the first one takes the focus once shown.
    DeskKeyboard::markScope(this, true);
    if (m_initial) {
        m_kind = m_initial->kind;
        m_iconKey = normalizeGoalIconKey(m_initial->icon);
        m_currency = m_initial->devise;
        m_deadline = m_initial->deadline;
    } else {
        m_currency = everydayCurrency(ProviderContainer::current().read(walletsProvider).wallets);
        if (!m_choices.contains(m_currency))
            m_choices.append(m_currency);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    m_back = new DeskPlainIconButton(QStringLiteral("close"), 20, 32);
    m_back->setObjectName(QStringLiteral("formClose"));
    m_backArrow = new DeskPlainIconButton(QStringLiteral("arrow_back"), 20, 32);
    m_backArrow->setObjectName(QStringLiteral("formBack"));
    for (DeskPlainIconButton* button : {m_back, m_backArrow}) {
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (!m_busy)
                back();
        });
        top->addWidget(button);
    }
    m_title = new DeskLabel(QString(), DeskTextStyle(16, 700));
    m_title->setObjectName(QStringLiteral("formTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    top->addWidget(m_title, 1);
    top->addSpacing(32);
    column->addLayout(top);
    auto* strip = new DeskStepBars(kSteps, 6);
    m_strip = strip;
    column->addWidget(strip);

    m_pages = new QStackedWidget;
    const auto page = [this](QList<QWidget*> content) {
        auto* widget = new QWidget;
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 12, 0, 0);
        layout->setSpacing(12);
        auto* title = new DeskLabel(QString(), DeskTextStyle(26, 800));
        title->setObjectName(QStringLiteral("stepTitle"));
        title->setWrap(true);
        layout->addWidget(title);
        auto* subtitle = new DeskLabel(QString(), DeskTextStyle(14, 400, DeskTextTone::muted, {}, 0, 1.35));
        subtitle->setObjectName(QStringLiteral("stepSubtitle"));
        subtitle->setWrap(true);
        layout->addWidget(subtitle);
        m_stepTitles.append(title);
        m_stepSubtitles.append(subtitle);
        for (QWidget* child : content)
            layout->addWidget(child);
        layout->addStretch(1);
        // A step taller than the sheet (the summary with its wallets, at a low window) scrolls.
        m_pages->addWidget(new PlainScrollArea(widget));
    };

    // Step 1: kinds, a choice list that opens on the kind chosen (else the first).
    QWidget* kinds = holderWidget(&m_kindHolder, 8);
    kinds->setObjectName(QStringLiteral("goalKinds"));
    DeskKeyboard::markChoiceList(kinds, false);
    page({kinds});

    // Step 2: name and icon.
    m_name = plainField(18, 700);
    m_name->setObjectName(QStringLiteral("goalName"));
    m_name->setMaxLength(60);
    auto* nameCard = new ChoiceCard({}, 18);
    auto* nameRow = new QHBoxLayout(nameCard);
    nameRow->setContentsMargins(12, 10, 12, 10);
    nameRow->setSpacing(12);
    nameRow->addWidget(holderWidget(&m_nameBadgeHolder, 0));
    nameRow->addWidget(m_name, 1);
    m_iconLabel = new DeskLabel(QString(), DeskTextStyle(13, 600, DeskTextTone::muted));
    page({nameCard, holderWidget(&m_suggestionsHolder), m_iconLabel, holderWidget(&m_iconsHolder)});

    // Step 3: amount and currency.
    m_target = new GoalAmountField(34);
    m_target->setObjectName(QStringLiteral("goalTarget"));
    m_target->setStyleSheet(
        QStringLiteral("QLineEdit{background: transparent; border: none; padding: 4px 2px;}"));
    auto* targetCard = new ChoiceCard({}, 18);
    auto* targetRow = new QHBoxLayout(targetCard);
    targetRow->setContentsMargins(14, 10, 14, 10);
    targetRow->addWidget(m_target, 1);
    m_targetCurrency = new DeskLabel(QString(), DeskTextStyle(18, 700, DeskTextTone::muted));
    targetRow->addWidget(m_targetCurrency);
    page({targetCard, holderWidget(&m_currencyHolder, 8)});

    // Step 4: deadline.
    page({holderWidget(&m_deadlineHolder, 12)});

    // Step 5: summary, first reservation and note.
    m_firstAmount = new GoalAmountField(22);
    m_firstAmount->setObjectName(QStringLiteral("firstAmount"));
    m_firstAmountRow = new QWidget;
    auto* firstRow = new QHBoxLayout(m_firstAmountRow);
    firstRow->setContentsMargins(0, 0, 0, 0);
    firstRow->addWidget(m_firstAmount, 1);
    m_firstCurrency = new DeskLabel(QString(), DeskTextStyle(16, 700, DeskTextTone::muted));
    firstRow->addWidget(m_firstCurrency);
    m_firstWarning = new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::danger, kRed));
    m_firstWarning->setObjectName(QStringLiteral("firstWarning"));
    m_firstWarning->setWrap(true);
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("goalNote"));
    m_note->setMaxLength(200);
    m_note->setStyleSheet(QStringLiteral("QLineEdit{background: rgba(127,127,127,0.10); border-radius: 14px; "
                                         "padding: 10px 12px; border: none;}"));
    page({holderWidget(&m_summaryHolder, 12), holderWidget(&m_firstTopHolder, 8), m_firstAmountRow,
          holderWidget(&m_firstChipHolder, 6), m_firstWarning, m_note});
    column->addWidget(m_pages, 1);

    m_errorLabel = new DeskLabel(QString(), DeskTextStyle(13, 500, DeskTextTone::danger, kRed));
    m_errorLabel->setObjectName(QStringLiteral("formError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWrap(true);
    column->addWidget(m_errorLabel);
    m_main = new DeskButton({.primary = true});
    m_main->setObjectName(QStringLiteral("formMain"));
    m_main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_main->setMaximumWidth(480);
    auto* mainRow = new QHBoxLayout;
    mainRow->addStretch(1);
    mainRow->addWidget(m_main, 100);
    mainRow->addStretch(1);
    column->addLayout(mainRow);

    if (m_initial) {
        m_name->setText(m_initial->name);
        m_target->setAmountText(formatGoalNumber(m_initial->targetAmount, m_initial->devise));
        m_note->setText(m_initial->note.value_or(QString()));
    }
    const auto clearError = [this] {
        if (m_error) {
            m_error.reset();
            scheduleRender();
        }
    };
    connect(m_name, &QLineEdit::textChanged, this, [this, clearError] {
        clearError();
        scheduleRender();
    });
    connect(m_target, &QLineEdit::textChanged, this, [this, clearError] {
        clearError();
        scheduleRender();
    });
    connect(m_firstAmount, &QLineEdit::textChanged, this, [this, clearError] {
        clearError();
        updateFirstReservationState();
    });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { next(); });
    connect(m_target, &QLineEdit::returnPressed, this, [this] { next(); });

    ProviderContainer& container = ProviderContainer::current();
    m_language =
        container.listen(localizationProvider, [this](AppLanguage, AppLanguage) { scheduleRender(); });
    m_hideAmounts = container.listen(hideAmountsProvider, [this](bool, bool) { scheduleRender(); });
    render();
    m_openingInput = input();
    if (!m_initial)
        startDetached(loadDevises());
}

QVariantList GoalFormScreen::input() const
{
    return {m_kind ? QVariant(int(*m_kind)) : QVariant(),
            m_iconKey.value_or(QString()),
            m_currency,
            m_deadline.value_or(QDate()),
            m_name->text(),
            m_target->text(),
            m_note->text(),
            m_firstAmount->text(),
            m_firstWallet ? QVariant(*m_firstWallet) : QVariant()};
}

bool GoalFormScreen::holdsUnsavedInput() const
{
    return !m_busy && input() != m_openingInput;
}

GoalFormScreen::~GoalFormScreen() = default;

QString GoalFormScreen::language() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

bool GoalFormScreen::hidden() const
{
    return ProviderContainer::current().read(hideAmountsProvider);
}

QString GoalFormScreen::money(double value) const
{
    return hidden() ? kAmountMask : formatGoalAmount(value, m_currency);
}

QWidget* GoalFormScreen::backButton() const
{
    return m_step == 0 ? static_cast<QWidget*>(m_back) : m_backArrow;
}

double GoalFormScreen::target() const
{
    return m_target->amount();
}

double GoalFormScreen::remaining() const
{
    return std::max(0.0, target() - (m_initial ? m_initial->allocated : 0.0));
}

QString GoalFormScreen::effectiveIconKey() const
{
    return m_iconKey.value_or(kindIconKey(m_kind.value_or(GoalKind::Other)));
}

bool GoalFormScreen::canContinue() const
{
    switch (m_step) {
    case 0:
        return m_kind.has_value();
    case 1:
        return !m_name->text().trimmed().isEmpty();
    case 2:
        return target() > 0;
    default:
        return true;
    }
}

void GoalFormScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // Inside a sheet, closing it from the backdrop or Escape goes back a step instead.
    if (auto* layer = dynamic_cast<ModalLayer*>(PageNavigator::of(this)))
        layer->setPopGuard(
            [guard = QPointer<GoalFormScreen>(this)] { return !guard || guard->closeRequested(); });
}

bool GoalFormScreen::closeRequested()
{
    if (m_step == 0)
        return !m_busy;
    if (!m_busy)
        goTo(m_step - 1);
    return false;
}

QCoro::Task<void> GoalFormScreen::loadDevises()
{
    QPointer<GoalFormScreen> guard(this);
    const WalletsState wallets = ProviderContainer::current().read(walletsProvider);
    QStringList server;
    try {
        WalletService service;
        const QList<WalletDevise> devises = co_await service.getDevises();
        for (const WalletDevise& devise : devises) {
            if (devise.status != u"inactive")
                server.append(devise.symbole);
        }
    } catch (const std::exception&) {
        // The wallets' own currencies still serve.
        server.clear();
    }
    if (!guard)
        co_return;
    QStringList choices{QStringLiteral("MGA")};
    for (const Wallet& wallet : wallets.wallets) {
        if (!wallet.devise.isEmpty() && !choices.contains(wallet.devise))
            choices.append(wallet.devise);
    }
    for (const QString& code : server) {
        if (!code.isEmpty() && !choices.contains(code))
            choices.append(code);
    }
    m_choices = choices;
    scheduleRender();
}

void GoalFormScreen::render()
{
    const QString code = language();
    const bool french = isFrench(code);
    const bool editing = isEditing();
    m_title->setText(editing ? pick(french, "Modifier l'objectif", "Edit goal")
                             : pick(french, "Nouvel objectif", "New goal"));
    m_back->setVisible(m_step == 0);
    m_backArrow->setVisible(m_step != 0);
    m_back->setEnabled(!m_busy);
    m_backArrow->setEnabled(!m_busy);
    m_strip->setStep(m_step);
    m_pages->setCurrentIndex(m_step);
    const GoalKind effective = m_kind.value_or(GoalKind::Other);
    const QString example = pick(french, kindText(effective).exampleFr, kindText(effective).exampleEn);
    const QStringList titles{pick(french, "Pour quoi mettez-vous de côté ?", "What are you saving for?"),
                             pick(french, "Comment l'appeler ?", "What do you call it?"),
                             pick(french, "Combien vous faut-il ?", "How much do you need?"),
                             pick(french, "Pour quand ?", "By when?"),
                             editing ? pick(french, "On enregistre ?", "Save changes?")
                                     : pick(french, "Votre objectif", "Your goal")};
    const QStringList subtitles{
        pick(french, "L'argent reste dans vos portefeuilles : vous en réservez simplement une partie.",
             "The money stays in your wallets: you simply reserve part of it."),
        example, pick(french, "Le montant total à mettre de côté.", "The total amount to set aside."),
        pick(french,
             "Facultatif. Avec une date, Zelk calcule combien réserver chaque mois et vérifie que c'est "
             "réaliste.",
             "Optional. With a date, Zelk works out how much to reserve each month and checks it's "
             "realistic."),
        QString()};
    for (int i = 0; i < kSteps; ++i) {
        m_stepTitles[i]->setText(titles[i]);
        m_stepSubtitles[i]->setText(subtitles[i]);
        m_stepSubtitles[i]->setVisible(!subtitles[i].isEmpty());
    }
    renderKindStep();
    renderNameStep();
    renderAmountStep();
    renderDeadlineStep();
    renderSummaryStep();
    for (QLayout* holder : {static_cast<QLayout*>(m_kindHolder), static_cast<QLayout*>(m_nameBadgeHolder),
                            static_cast<QLayout*>(m_suggestionsHolder), static_cast<QLayout*>(m_iconsHolder),
                            static_cast<QLayout*>(m_currencyHolder), static_cast<QLayout*>(m_deadlineHolder),
                            static_cast<QLayout*>(m_summaryHolder), static_cast<QLayout*>(m_firstTopHolder),
                            static_cast<QLayout*>(m_firstChipHolder)})
        showNewChildren(holder->parentWidget());

    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_main->setVisible(editing || m_step != 0);
    m_main->setLabel(m_step == 4 ? (editing ? pick(french, "Enregistrer", "Save")
                                            : pick(french, "Créer l'objectif", "Create goal"))
                                 : pick(french, "Continuer", "Continue"));
    m_main->updateGeometry();
    m_main->setOnPressed(!m_busy && canContinue() ? std::function<void()>([this] { next(); })
                                                  : std::function<void()>());
}

void GoalFormScreen::renderKindStep()
{
    const bool french = isFrench(language());
    clearLayout(m_kindHolder);
    for (const KindText& text : kindTexts()) {
        const GoalKind kind = text.kind;
        const bool chosen = m_kind == kind;
        const QColor accent = goalKindColor(kind);
        auto* card = new ChoiceCard([this, kind] { pickKind(kind); }, 18,
                                    chosen ? std::optional<QColor>(accent) : std::nullopt);
        card->setObjectName(QStringLiteral("kindCard"));
        card->setProperty("kind", int(kind));
        DeskKeyboard::markSelectedChoice(card, chosen);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        row->addWidget(new GoalBadge(kindIconKey(kind), kind, 48));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskLabel(pick(french, text.labelFr, text.labelEn), DeskTextStyle(16, 700)));
        auto* line = new DeskLabel(pick(french, text.exampleFr, text.exampleEn),
                                   DeskTextStyle(13, 400, DeskTextTone::muted));
        texts->addWidget(line);
        row->addLayout(texts, 1);
        auto* mark = new DeskGlyph(chosen ? QStringLiteral("check_circle") : QStringLiteral("chevron_right"),
                                   22, DeskTextTone::muted, 24);
        if (chosen)
            mark->setColor(accent);
        row->addWidget(mark);
        m_kindHolder->addWidget(card);
    }
}

void GoalFormScreen::renderNameStep()
{
    const QString code = language();
    const bool french = isFrench(code);
    const GoalKind effective = m_kind.value_or(GoalKind::Other);
    clearLayout(m_nameBadgeHolder);
    m_nameBadgeHolder->addWidget(new GoalBadge(effectiveIconKey(), effective, 46));
    const QStringList suggestions = kindNameSuggestions(effective, code);
    m_name->setPlaceholderText(suggestions.value(0));
    clearLayout(m_suggestionsHolder);
    QList<DeskButton*> chips;
    for (const QString& suggestion : suggestions) {
        auto* chip = new DeskButton(
            {.label = suggestion, .onPressed = [this, suggestion] { pickSuggestion(suggestion); }});
        chip->setObjectName(QStringLiteral("nameSuggestion"));
        chips.append(chip);
    }
    m_suggestionsHolder->addWidget(chipRow(chips));
    m_iconLabel->setText(pick(french, "Choisissez une icône", "Pick an icon"));
    clearLayout(m_iconsHolder);
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("goalIcons"));
    // The icons move with the arrows, across the grid.
    DeskKeyboard::markChoiceList(grid, false);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const QString selected = effectiveIconKey();
    const QColor accent = goalKindColor(effective);
    int index = 0;
    for (const QString& key : goalIconKeys()) {
        auto* tile = new IconTile(goalIconData(key, effective), key == selected, accent,
                                  [this, key] { pickIcon(key); });
        tile->setObjectName(QStringLiteral("iconTile"));
        tile->setProperty("iconKey", key);
        tile->setAccessibleName(key);
        DeskKeyboard::markSelectedChoice(tile, key == selected);
        layout->addWidget(tile, index / 8, index % 8);
        ++index;
    }
    m_iconsHolder->addWidget(grid, 0, Qt::AlignLeft);
}

void GoalFormScreen::renderAmountStep()
{
    const bool french = isFrench(language());
    m_targetCurrency->setText(m_currency);
    clearLayout(m_currencyHolder);
    if (!isEditing()) {
        m_currencyHolder->addWidget(
            new DeskLabel(pick(french, "Devise", "Currency"), DeskTextStyle(13, 600, DeskTextTone::muted)));
        QList<DeskButton*> chips;
        for (const QString& choice : m_choices) {
            auto* chip = new DeskButton({.label = choice,
                                         .onPressed = [this, choice] { pickCurrency(choice); },
                                         .primary = choice == m_currency});
            chip->setObjectName(QStringLiteral("currencyChip"));
            chips.append(chip);
        }
        m_currencyHolder->addWidget(chipRow(chips));
        m_currencyHolder->addWidget(new DeskLabel(
            pick(french, "Seuls les portefeuilles dans cette devise pourront financer l'objectif.",
                 "Only wallets in this currency can fund the goal."),
            DeskTextStyle(12, 400, DeskTextTone::muted)));
        return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new DeskGlyph(QStringLiteral("lock"), 16, DeskTextTone::muted, 18));
    row->addWidget(new DeskLabel(french ? QStringLiteral("La devise d'un objectif ne change pas (") +
                                              m_currency + QStringLiteral(").")
                                        : QStringLiteral("A goal's currency can't be changed (") +
                                              m_currency + QStringLiteral(")."),
                                 DeskTextStyle(13, 400, DeskTextTone::muted)),
                   1);
    auto* lock = new QWidget;
    lock->setLayout(row);
    m_currencyHolder->addWidget(lock);
    if (m_initial->allocated > 0) {
        auto* reserved = new DeskLabel(
            pick(french, "Déjà réservé : ", "Already reserved: ") +
                (hidden() ? kAmountMask : formatGoalAmount(m_initial->allocated, m_currency)) + u'.',
            DeskTextStyle(13, 400, DeskTextTone::muted));
        reserved->setObjectName(QStringLiteral("alreadyReserved"));
        m_currencyHolder->addWidget(reserved);
    }
}

QWidget* GoalFormScreen::monthlyPreview(double figure, int months)
{
    const bool french = isFrench(language());
    auto* box = new ChoiceCard({}, 18, std::nullopt, withAlpha(kBlue, 0.09));
    box->setObjectName(QStringLiteral("monthlyPreview"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* icon = new DeskGlyph(QStringLiteral("calendar_month"), 22, DeskTextTone::accent, 26);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* headline =
        new DeskLabel(QStringLiteral("≈ ") + money(figure) + pick(french, " par mois", " per month"),
                      DeskTextStyle(17, 800));
    headline->setObjectName(QStringLiteral("previewHeadline"));
    texts->addWidget(headline);
    const QString detail =
        french
            ? QStringLiteral("à réserver pendant %1 mois. Zelk vérifiera ensuite si c'est réaliste avec vos "
                             "revenus et dépenses.")
                  .arg(months)
            : QStringLiteral(
                  "to reserve for %1 month%2. Zelk will then check it's realistic with your income and "
                  "spending.")
                  .arg(months)
                  .arg(months >= 2 ? QStringLiteral("s") : QString());
    auto* second = new DeskLabel(detail, DeskTextStyle(12, 400, DeskTextTone::muted));
    second->setObjectName(QStringLiteral("previewDetail"));
    second->setWrap(true);
    texts->addWidget(second);
    row->addLayout(texts, 1);
    return box;
}

void GoalFormScreen::renderDeadlineStep()
{
    const QString code = language();
    const bool french = isFrench(code);
    clearLayout(m_deadlineHolder);
    auto* card = new ChoiceCard([this] { startDetached(pickDate()); }, 18);
    card->setObjectName(QStringLiteral("deadlineCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(12);
    auto* calendar = new DeskGlyph(QStringLiteral("calendar_today"), 20, DeskTextTone::accent, 24);
    row->addWidget(calendar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new DeskLabel(m_deadline ? capitalized(monthYear(*m_deadline, code))
                                           : pick(french, "Sans échéance", "No deadline"),
                                DeskTextStyle(16, 700));
    title->setObjectName(QStringLiteral("deadlineTitle"));
    texts->addWidget(title);
    texts->addWidget(new DeskLabel(
        m_deadline
            ? goalShortDate(*m_deadline, code) + QStringLiteral(" · ") + relativeDeadline(*m_deadline, code)
            : pick(french, "Cliquez pour choisir une date", "Click to pick a date"),
        DeskTextStyle(13, 400, DeskTextTone::muted)));
    row->addLayout(texts, 1);
    if (m_deadline) {
        auto* clear = new DeskPlainIconButton(QStringLiteral("close"), 18, 30);
        clear->setObjectName(QStringLiteral("clearDeadline"));
        clear->setToolTip(pick(french, "Retirer la date", "Remove date"));
        connect(clear, &QAbstractButton::clicked, this, [this] { setDeadline(std::nullopt); });
        row->addWidget(clear);
    } else {
        row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 20, DeskTextTone::muted, 22));
    }
    m_deadlineHolder->addWidget(card);

    const QList<QDate> quick = quickDeadlines(goalToday());
    const QStringList labels{pick(french, "Dans 3 mois", "In 3 months"),
                             pick(french, "Dans 6 mois", "In 6 months"),
                             pick(french, "Dans 1 an", "In 1 year"), pick(french, "Dans 2 ans", "In 2 years"),
                             pick(french, "Fin d'année", "End of year")};
    QList<DeskButton*> chips;
    for (int i = 0; i < quick.size(); ++i) {
        const QDate day = quick[i];
        auto* chip = new DeskButton({.label = labels[i],
                                     .onPressed = [this, day] { setDeadline(day); },
                                     .primary = m_deadline == day});
        chip->setObjectName(QStringLiteral("quickDeadline"));
        chips.append(chip);
    }
    m_deadlineHolder->addWidget(chipRow(chips));
    if (const std::optional<double> figure = monthlyNeededFor(m_deadline, remaining()))
        m_deadlineHolder->addWidget(monthlyPreview(*figure, monthsUntil(*m_deadline)));
}

void GoalFormScreen::renderSummaryStep()
{
    const QString code = language();
    const bool french = isFrench(code);
    const GoalKind effective = m_kind.value_or(GoalKind::Other);
    const QString kindLabel = pick(french, kindText(effective).labelFr, kindText(effective).labelEn);
    clearLayout(m_summaryHolder);
    auto* card = new ChoiceCard({}, 22);
    card->setObjectName(QStringLiteral("summaryCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new GoalBadge(effectiveIconKey(), effective, 52));
    auto* names = new QVBoxLayout;
    const QString name = m_name->text().trimmed();
    auto* nameLabel = new DeskLabel(name.isEmpty() ? kindLabel : name, DeskTextStyle(18, 800));
    nameLabel->setObjectName(QStringLiteral("summaryName"));
    names->addWidget(nameLabel);
    names->addWidget(new DeskLabel(kindLabel, DeskTextStyle(13, 400, DeskTextTone::muted)));
    top->addLayout(names, 1);
    column->addLayout(top);
    const auto addRow = [&](const QString& label, const QString& value, std::optional<int> goesTo) {
        auto* row = new ChoiceCard(goesTo ? std::function<void()>([this, step = *goesTo] { goTo(step); })
                                          : std::function<void()>(),
                                   10, std::nullopt, QColor(Qt::transparent));
        row->setObjectName(QStringLiteral("summaryRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->addWidget(new DeskLabel(label, DeskTextStyle(14, 400, DeskTextTone::muted)));
        line->addStretch(1);
        auto* shown = new DeskLabel(value, DeskTextStyle(14, 700));
        shown->setObjectName(QStringLiteral("summaryValue"));
        line->addWidget(shown);
        if (goesTo)
            line->addWidget(new DeskGlyph(QStringLiteral("edit"), 14, DeskTextTone::muted, 18));
        column->addWidget(row);
    };
    addRow(pick(french, "Montant visé", "Target"), money(target()), 2);
    addRow(pick(french, "Échéance", "Deadline"),
           m_deadline ? capitalized(monthYear(*m_deadline, code)) : pick(french, "Aucune", "None"), 3);
    if (m_initial && m_initial->allocated > 0)
        addRow(pick(french, "Déjà réservé", "Already reserved"),
               hidden() ? kAmountMask : formatGoalAmount(m_initial->allocated, m_currency), std::nullopt);
    m_summaryHolder->addWidget(card);

    if (const std::optional<double> figure = monthlyNeededFor(m_deadline, remaining())) {
        m_summaryHolder->addWidget(monthlyPreview(*figure, monthsUntil(*m_deadline)));
    } else {
        QString line;
        if (!m_deadline)
            line = pick(french,
                        "Sans échéance : réservez à votre rythme, Zelk vous dira quand vous y arriverez.",
                        "No deadline: reserve at your own pace, Zelk will tell you when you'll get there.");
        else if (remaining() <= 0)
            line = pick(french, "Tout est déjà réservé.", "Everything is already reserved.");
        if (!line.isEmpty()) {
            auto* label = new DeskLabel(line, DeskTextStyle(13, 400, DeskTextTone::muted));
            label->setObjectName(QStringLiteral("summaryLine"));
            label->setWrap(true);
            m_summaryHolder->addWidget(label);
        }
    }
    m_note->setPlaceholderText(pick(french, "Note (facultatif)", "Note (optional)"));
    renderFirstReservation();
}

void GoalFormScreen::followAvailability()
{
    if (m_followingAvailability || isEditing())
        return;
    m_followingAvailability = true;
    using Value = AsyncValue<QList<WalletAvailability>>;
    ProviderContainer& container = ProviderContainer::current();
    m_availabilityListener =
        container.listen(walletAvailabilityProvider, [this](const Value&, const Value& next) {
            m_availability = next;
            scheduleRender();
        });
    m_availability = container.read(walletAvailabilityProvider);
}

QList<WalletAvailability> GoalFormScreen::offeredWallets() const
{
    QList<WalletAvailability> offered;
    if (!m_availability.hasValue())
        return offered;
    for (const WalletAvailability& wallet : m_availability.value()) {
        if (wallet.devise == m_currency && wallet.available > 0)
            offered.append(wallet);
    }
    std::stable_sort(
        offered.begin(), offered.end(),
        [](const WalletAvailability& a, const WalletAvailability& b) { return a.available > b.available; });
    return offered;
}

namespace {
std::optional<WalletAvailability> chosenIn(const QList<WalletAvailability>& offered, std::optional<qint64> id)
{
    for (const WalletAvailability& wallet : offered) {
        if (id && wallet.walletId == *id)
            return wallet;
    }
    return std::nullopt;
}
} // namespace

QString GoalFormScreen::firstReservationChipLabel() const
{
    const std::optional<WalletAvailability> chosen = chosenIn(offeredWallets(), m_firstWallet);
    if (!chosen)
        return {};
    const bool french = isFrench(language());
    return target() > 0 && target() <= chosen->available
               ? pick(french, "Le montant entier", "The full amount")
               : pick(french, "Tout le disponible", "All available");
}

bool GoalFormScreen::firstAmountTooMuch() const
{
    const std::optional<WalletAvailability> chosen = chosenIn(offeredWallets(), m_firstWallet);
    return chosen && m_firstAmount->amount() > chosen->available + kTolerance;
}

QString GoalFormScreen::firstReservationWarning() const
{
    return m_firstWarning->isVisibleTo(this) ? m_firstWarning->text() : QString();
}

void GoalFormScreen::renderFirstReservation()
{
    clearLayout(m_firstTopHolder);
    clearLayout(m_firstChipHolder);
    m_firstAmountRow->hide();
    m_firstWarning->hide();
    if (isEditing())
        return;
    if (m_step == 4)
        followAvailability();
    if (m_availability.hasError())
        return;
    const bool french = isFrench(language());
    auto* title = new DeskLabel(pick(french, "Réserver dès maintenant ?", "Reserve right away?"),
                                DeskTextStyle(16, 800));
    m_firstTopHolder->addWidget(title);
    m_firstTopHolder->addWidget(
        new DeskLabel(pick(french, "Facultatif : mettez déjà de côté une partie d'un portefeuille.",
                           "Optional: set part of a wallet aside already."),
                      DeskTextStyle(13, 400, DeskTextTone::muted)));
    if (m_availability.isLoading()) {
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new SkeletonBox(150, 56, 16));
        row->addWidget(new SkeletonBox(150, 56, 16));
        row->addStretch(1);
        auto* skeleton = new Skeleton(inner);
        skeleton->setObjectName(QStringLiteral("firstLoading"));
        m_firstTopHolder->addWidget(skeleton);
        return;
    }
    const QList<WalletAvailability> offered = offeredWallets();
    if (offered.isEmpty()) {
        auto* none = new DeskLabel(french ? QStringLiteral("Aucun portefeuille en ") + m_currency +
                                                QStringLiteral(" avec de l'argent libre pour l'instant.")
                                          : QStringLiteral("No wallet in ") + m_currency +
                                                QStringLiteral(" with free money right now."),
                                   DeskTextStyle(13, 400, DeskTextTone::muted));
        none->setObjectName(QStringLiteral("firstNoWallet"));
        m_firstTopHolder->addWidget(none);
        return;
    }
    // Cards at their natural width, wrapping: a free amount is never cut.
    auto* cards = new QWidget;
    auto* row = new FlowLayout(8);
    cards->setLayout(row);
    for (const WalletAvailability& wallet : offered) {
        const qint64 id = wallet.walletId;
        const bool chosen = m_firstWallet == id;
        auto* card = new ChoiceCard([this, id] { chooseFirstWallet(id); }, 16,
                                    chosen ? std::optional<QColor>(kBlue) : std::nullopt,
                                    chosen ? std::optional<QColor>(withAlpha(kBlue, 0.10)) : std::nullopt);
        card->setObjectName(QStringLiteral("firstWalletCard"));
        card->setProperty("walletId", id);
        card->setFixedHeight(64);
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(10, 8, 12, 8);
        line->setSpacing(8);
        line->addWidget(new GoalWalletLogo(wallet.walletIcon, 32));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new DeskLabel(wallet.walletName, DeskTextStyle(13, 700)));
        auto* free = new DeskAmountLabel(pick(french, "Libre : ", "Free: ") + money(wallet.available),
                                         DeskTextStyle(12, 400, DeskTextTone::muted));
        free->setObjectName(QStringLiteral("firstWalletFree"));
        texts->addWidget(free);
        line->addLayout(texts);
        row->addWidget(card);
    }
    m_firstTopHolder->addWidget(cards);

    if (chosenIn(offered, m_firstWallet)) {
        m_firstAmountRow->show();
        m_firstCurrency->setText(m_currency);
        auto* chip = new DeskButton(
            {.label = firstReservationChipLabel(), .onPressed = [this] { useFirstReservationChip(); }});
        chip->setObjectName(QStringLiteral("firstChip"));
        m_firstChipHolder->addWidget(chipRow({chip}));
    }
    updateFirstReservationState();
}

void GoalFormScreen::updateFirstReservationState()
{
    const std::optional<WalletAvailability> chosen = chosenIn(offeredWallets(), m_firstWallet);
    const bool tooMuch = firstAmountTooMuch();
    m_firstAmount->setAlarm(tooMuch);
    if (!chosen || !tooMuch) {
        m_firstWarning->hide();
        return;
    }
    const bool french = isFrench(language());
    m_firstWarning->setText(french ? QStringLiteral("Seulement ") + money(chosen->available) +
                                         QStringLiteral(" de libre dans ") + chosen->walletName + u'.'
                                   : QStringLiteral("Only ") + money(chosen->available) +
                                         QStringLiteral(" free in ") + chosen->walletName + u'.');
    m_firstWarning->show();
}

void GoalFormScreen::chooseFirstWallet(qint64 walletId)
{
    if (m_firstWallet == walletId) {
        m_firstWallet.reset();
        m_firstAmount->setAmountText(QString());
    } else {
        m_firstWallet = walletId;
    }
    scheduleRender();
}

void GoalFormScreen::useFirstReservationChip()
{
    const std::optional<WalletAvailability> chosen = chosenIn(offeredWallets(), m_firstWallet);
    if (!chosen)
        return;
    const double value = target() > 0 && target() <= chosen->available ? target() : chosen->available;
    const double rounded = roundDownFor(m_currency, value);
    m_firstAmount->setAmountText(rounded > 0 ? formatGoalNumber(rounded, m_currency) : QString());
}

void GoalFormScreen::pickKind(GoalKind kind)
{
    m_kind = kind;
    scheduleRender();
    if (m_step != 0)
        return;
    QPointer<GoalFormScreen> guard(this);
    QTimer::singleShot(220, this, [guard] {
        if (guard && guard->m_step == 0)
            guard->goTo(1);
    });
}

void GoalFormScreen::pickIcon(const QString& key)
{
    m_iconKey = key;
    scheduleRender();
}

void GoalFormScreen::pickSuggestion(const QString& name)
{
    m_name->setText(name);
    m_name->setCursorPosition(int(name.size()));
}

void GoalFormScreen::pickCurrency(const QString& code)
{
    m_currency = code;
    m_firstWallet.reset();
    m_firstAmount->setAmountText(QString());
    scheduleRender();
}

void GoalFormScreen::setDeadline(std::optional<QDate> deadline)
{
    m_deadline = deadline;
    scheduleRender();
}

QCoro::Task<void> GoalFormScreen::pickDate()
{
    QPointer<GoalFormScreen> guard(this);
    const bool french = isFrench(language());
    const QDate tomorrow = goalToday().addDays(1);
    const QDate last(tomorrow.year() + 30, 12, 31);
    const QDate initial = m_deadline && *m_deadline > tomorrow ? *m_deadline : addMonthsCarrying(tomorrow, 6);
    const QDateTime first(tomorrow, QTime(0, 0));
    const QDateTime start(initial, QTime(0, 0));
    const QDateTime end(last, QTime(0, 0));
    const QString title = pick(french, "Échéance", "Deadline");
    const std::optional<QDateTime> picked = co_await showCalendarPickerDialog(this, first, start, end, title);
    if (!picked || !guard)
        co_return;
    setDeadline(picked->date());
}

void GoalFormScreen::goTo(int step)
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_step = std::clamp(step, 0, kSteps - 1);
    m_error.reset();
    render();
    QPointer<GoalFormScreen> guard(this);
    const int target = m_step;
    QTimer::singleShot(340, this, [guard, target] {
        if (!guard || guard->m_step != target)
            return;
        if (target == 1 && guard->m_name->text().isEmpty())
            guard->m_name->setFocus();
        if (target == 2 && guard->m_target->text().isEmpty())
            guard->m_target->setFocus();
    });
}

void GoalFormScreen::next()
{
    if (m_busy || !canContinue())
        return;
    if (m_step == kSteps - 1) {
        startDetached(submit());
        return;
    }
    goTo(m_step + 1);
}

void GoalFormScreen::back()
{
    if (m_step > 0) {
        goTo(m_step - 1);
        return;
    }
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->maybePop();
}

QCoro::Task<void> GoalFormScreen::submit()
{
    if (m_busy)
        co_return;
    QPointer<GoalFormScreen> guard(this);
    const QString code = language();
    const bool french = isFrench(code);
    const QString name = m_name->text().trimmed();
    const QString note = m_note->text().trimmed();
    const QString icon = effectiveIconKey();
    m_busy = true;
    m_error.reset();
    render();
    const std::shared_ptr<GoalsNotifier> goals = ProviderContainer::current().notifier(goalsProvider);
    try {
        if (m_initial) {
            const Goal& initial = *m_initial;
            GoalChanges changes;
            if (name != initial.name)
                changes.name = name;
            if (!initial.icon || *initial.icon != icon)
                changes.icon = icon;
            if (m_kind && *m_kind != initial.kind)
                changes.kind = *m_kind;
            // The target goes only when the user changed the field: the field
            // shows it rounded, and sending that back would change it silently.
            if (m_target->text() != formatGoalNumber(initial.targetAmount, initial.devise) &&
                target() != initial.targetAmount)
                changes.targetAmount = target();
            if (m_deadline && m_deadline != initial.deadline)
                changes.deadline = *m_deadline;
            if (!m_deadline && initial.deadline)
                changes.clearDeadline = true;
            if (note != initial.note.value_or(QString()))
                changes.note = note;
            const qint64 id = initial.id;
            co_await goals->updateGoal(id, changes);
            if (!guard)
                co_return;
            if (PageNavigator* navigator = PageNavigator::of(this))
                navigator->pop();
            co_return;
        }
        NewGoal goal;
        goal.name = name;
        goal.icon = icon;
        goal.kind = m_kind.value_or(GoalKind::Other);
        goal.targetAmount = target();
        goal.devise = m_currency;
        goal.deadline = m_deadline;
        if (!note.isEmpty())
            goal.note = note;
        const double firstAmount = m_firstAmount->amount();
        const std::optional<qint64> wallet = m_firstWallet;
        const Goal created = co_await goals->create(goal);
        std::optional<QString> reservationError;
        if (firstAmount > 0 && wallet) {
            try {
                const qint64 createdId = created.id;
                const qint64 walletId = *wallet;
                co_await goals->allocate(createdId, walletId, firstAmount);
            } catch (const std::exception& error) {
                reservationError = goalErrorMessage(error, code);
            }
        }
        if (!guard)
            co_return;
        QPointer<QWidget> window = this->window();
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
        pushGoalDetailPage(created.id);
        if (!window)
            co_return;
        if (reservationError)
            ZelkSnackBar::show(window,
                               pick(french, "Objectif créé, mais la réservation a échoué : ",
                                    "Goal created, but the reservation failed: ") +
                                   *reservationError,
                               ZelkSnackBar::Tone::Error);
        else
            ZelkSnackBar::show(window, french
                                           ? QStringLiteral("Objectif « ") + name + QStringLiteral(" » créé.")
                                           : QStringLiteral("Goal “") + name + QStringLiteral("” created."));
    } catch (const std::exception& error) {
        if (!guard)
            co_return;
        m_busy = false;
        m_error = goalErrorMessage(error, code);
        render();
    }
}

QCoro::Task<void> GoalFormScreen::open(QWidget* context, std::optional<Goal> initial)
{
    std::function<QWidget*()> builder = [initial] { return new GoalFormScreen(initial); };
    const ZelkSheetConstraints constraints{.maxWidth = 620, .maxHeight = 9999};
    co_await showZelkSheet<QVariant>(std::move(builder), context, constraints);
}
