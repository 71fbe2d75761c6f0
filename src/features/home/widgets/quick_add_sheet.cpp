/*
 * Shows four choices for a new operation and then starts the chosen one. showQuickAddSheet opens
 * the sheet and waits for the position that choose passes to the navigator; the first three
 * positions push a route, the last runs reserveForGoal. Inside the sheet, hover, focus and the
 * arrow keys all go through setHighlighted, and the rows paint themselves from that one index. The
 * order of kRows, the Choice values, the digit keys and the route list must agree. The flows that
 * go on after the sheet has closed hold their context in a QPointer and check it after waiting.
 */
#include "features/home/widgets/quick_add_sheet.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/goals/providers/goals_providers.h"
#include "features/home/services/home_pages.h"
#include "features/home/widgets/goal_picker_sheet.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/hairline.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/widget_message_host.h"
#include "ui/widgets/zelk_sheet.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The fixed look and texts of one choice, in both languages. The texts are read as UTF-8 by pick,
// the icon name as Latin-1.
struct Row {
    const char* icon;
    QColor light;
    QColor dark;
    const char* titleFr;
    const char* titleEn;
    const char* subtitleFr;
    const char* subtitleEn;
};

// Indexed by Choice, so a row's place decides what it starts. The goal row has empty subtitles
// because the constructor takes its text from goalSubtitleFor.
const Row kRows[QuickAddSheet::kChoices] = {
    {"arrow_downward", QColor(0xFFC0262C), QColor(0xFFFFAEA7), "Dépense", "Expense",
     "Argent qui sort d'un portefeuille", "Money leaving a wallet"},
    {"arrow_upward", QColor(0xFF2F7D33), QColor(0xFF90CA90), "Revenu", "Income",
     "Salaire, vente, argent reçu", "Salary, sale, money received"},
    {"swap_horiz", QColor(0xFF0A66C2), QColor(0xFF0A66C2), "Transfert", "Transfer",
     "Entre vos portefeuilles ou vers l'extérieur", "Between wallets or to someone else"},
    {"outlined_flag", QColor(0xFF0A66C2), QColor(0xFF0A66C2), "Réserver pour un objectif",
     "Set aside for a goal", "", ""},
};

bool isFrench()
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

// The icon tile of a row: the row's colour, faint behind the full-colour glyph.
class IconTile : public QWidget {
  public:
    IconTile(const Row& row, QWidget* parent) : QWidget(parent), m_row(row) { setFixedSize(30, 30); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QColor color = dark ? m_row.dark : m_row.light;
        QColor faint = color;
        // The tint is a little stronger on dark, 18 % against 10 %.
        faint.setAlphaF(dark ? 0.18 : 0.10);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, faint);
        MaterialIcons::paint(p, QRectF(rect()), QString::fromLatin1(m_row.icon), color, 17);
    }

  private:
    // A reference, so the Row must outlive the tile; the constructor passes elements of the static
    // kRows.
    const Row& m_row;
};

class KeyCap : public QWidget {
  public:
    KeyCap(const QString& digit, QWidget* parent) : QWidget(parent), m_digit(digit) { setFixedSize(20, 20); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        p.setPen(QPen(dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30), 1));
        // The half-pixel inset centres the 1 px line on whole pixels: the 20 px square becomes a
        // 19 px one starting at 0.5, which keeps the straight edges sharp and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        QFont f = font();
        f.setPixelSize(11);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(dark ? QColor(0xFF9E9E9E) : QColor(0xFF474747));
        p.drawText(rect(), Qt::AlignCenter, m_digit);
    }

  private:
    QString m_digit;
};

// One choice: hovering or the keyboard's focus highlights it; a click, Enter or Space chooses it.
class ChoiceRow : public DeskHoverable {
  public:
    ChoiceRow(QuickAddSheet* sheet, int position, QWidget* parent)
        : DeskHoverable(0, parent), m_sheet(sheet), m_position(position)
    {
        setMinimumHeight(48);
        DeskFocusRing::setRadius(this, 10);
        setOnTap([sheet, position] { sheet->choose(position); });
    }

  protected:
    void enterEvent(QEnterEvent* event) override
    {
        // Entering moves the shared highlight, and leaving does not clear it, so Enter still has a
        // row to pick once the pointer has gone.
        m_sheet->setHighlighted(m_position);
        DeskHoverable::enterEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        DeskHoverable::focusInEvent(event);
        m_sheet->setHighlighted(m_position);
    }
    void paintEvent(QPaintEvent*) override
    {
        // The sheet's index decides, not this row's own hover or focus, so two rows are never lit
        // at once.
        if (m_sheet->highlighted() != m_position)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath path;
        // The fill stops 2 px short at top and bottom. With the 4 px layout spacing, the fills of
        // neighbouring rows lie 8 px apart.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 10, 10);
        p.fillPath(path, dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 13));
    }

  private:
    QuickAddSheet* m_sheet;
    int m_position;
};

QString goalSubtitleFor(bool french)
{
    // Goals that have not loaded yet may read as none here; the listener in the constructor
    // corrects the text when they arrive.
    const bool any = !ProviderContainer::current().read(goalsProvider).active().isEmpty();
    if (any)
        return pick(french, "Mettre de côté sans déplacer l'argent", "Put money aside without moving it");
    return pick(french, "Créer un objectif pour mettre de côté", "Create a goal to start saving");
}

// Carries out the goal choice once the sheet has closed: waits for the goals, settles on one,
// opens its reserve page and confirms the result. Each wait can outlast the context, so it is
// checked again before further use.
QCoro::Task<void> reserveForGoal(QPointer<QWidget> context)
{
    ProviderContainer& c = ProviderContainer::current();
    if (!c.read(goalsProvider).hasLoaded) {
        const std::shared_ptr<GoalsNotifier> goals = c.notifier(goalsProvider);
        // At most 4 s; whatever the state holds then serves.
        auto loaded = std::make_shared<bool>(false);
        // Goals and flag are passed as arguments, not captured: the closure is a temporary, while
        // a coroutine keeps its parameters in its own frame. The flag is shared because the load
        // may finish after this function has stopped waiting.
        startDetached([](std::shared_ptr<GoalsNotifier> n, std::shared_ptr<bool> done) -> QCoro::Task<void> {
            co_await n->ensureLoaded();
            *done = true;
        }(goals, loaded));
        // Used as a clock: it turns inactive after 4 s, and the sleeps below let the event loop
        // run so that it can. A load that throws leaves the flag false, and the wait then lasts
        // until this deadline.
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.start(4000);
        while (!*loaded && deadline.isActive() && context)
            co_await QCoro::sleepFor(std::chrono::milliseconds(25));
    }
    if (!context)
        co_return;
    const QList<Goal> active = c.read(goalsProvider).active();
    // With nothing to reserve for, the goals page opens instead, in line with the subtitle that
    // offers to create one.
    if (active.isEmpty()) {
        const std::shared_ptr<Router> router = c.read(routerProvider);
        forgetPush(router->push(QStringLiteral("/goals")));
        co_return;
    }
    std::optional<Goal> goal;
    // A single goal leaves nothing to pick, so the picker is skipped.
    if (active.size() == 1) {
        goal = active.first();
    } else {
        // The picker returns an id, which is looked up in this same copy, so a change in the
        // provider while the picker is open cannot alter the match.
        const QList<Goal> choices = active;
        std::function<QWidget*()> builder = [choices] { return new GoalPickerSheet(choices); };
        const std::optional<qint64> picked =
            co_await showZelkSheet<qint64>(std::move(builder), context.data());
        if (picked) {
            for (const Goal& g : choices) {
                if (g.id == *picked)
                    goal = g;
            }
        }
    }
    // Still empty when the picker was dismissed.
    if (!goal || !context)
        co_return;
    const std::shared_ptr<HomePages> pages = c.read(homePagesProvider);
    const Goal chosen = *goal;
    const std::optional<Goal> updated = co_await pages->reserveForGoal(context.data(), chosen);
    // No updated goal means no confirmation is shown.
    if (!updated || !context)
        co_return;
    const bool french = isFrench();
    WidgetMessageHost messages(context.data());
    messages.hideCurrent();
    messages.show({.text = french ? QStringLiteral("Argent réservé pour « %1 ».").arg(updated->name)
                                  : QStringLiteral("Money set aside for “%1”.").arg(updated->name)});
}
} // namespace

QuickAddSheet::QuickAddSheet(QWidget* parent) : QWidget(parent), m_french(isFrench())
{
    setObjectName(QStringLiteral("quickAddSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 10);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 6, 12, 10);
    header->addWidget(
        new DeskLabel(pick(m_french, "Nouvelle opération", "New transaction"), DeskTextStyle(16, 600)), 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("quickAddClose"));
    close->setIcon(MaterialIcons::icon(QStringLiteral("close"), QColor(0xFF8A8A8A), 16));
    close->setAutoRaise(true);
    // Keeps a click or Tab from taking the focus away from the rows, where Enter and the arrows
    // act.
    close->setFocusPolicy(Qt::NoFocus);
    close->setToolTip(pick(m_french, "Fermer (Échap)", "Close (Esc)"));
    connect(close, &QToolButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
    });
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(new Hairline);
    column->addSpacing(6);

    // The rows take the focus in turn: the layer opens on the first, the arrows move it.
    auto* list = new QWidget(this);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(6, 0, 6, 0);
    rows->setSpacing(4);
    DeskKeyboard::markChoiceList(list, false);
    for (int position = 0; position < kChoices; ++position) {
        const Row& spec = kRows[position];
        auto* row = new ChoiceRow(this, position, list);
        row->setObjectName(QStringLiteral("quickAddRow%1").arg(position));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 6, 14, 6);
        line->setSpacing(12);
        line->addWidget(new IconTile(spec, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new DeskLabel(pick(m_french, spec.titleFr, spec.titleEn), DeskTextStyle(14, 600)));
        auto* subtitle = new DeskLabel(position == goal ? goalSubtitleFor(m_french)
                                                        : pick(m_french, spec.subtitleFr, spec.subtitleEn),
                                       DeskTextStyle(12, 400, DeskTextTone::muted));
        // Kept because the listener below rewrites this label, unlike the other subtitles.
        if (position == goal)
            m_goalSubtitle = subtitle;
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        // The digit shown is the position plus one, matching the keys 1 to 4 in keyPressEvent.
        line->addWidget(new KeyCap(QString::number(position + 1), row));
        rows->addWidget(row);
        m_rows.append(row);
    }
    column->addWidget(list);
    column->addSpacing(6);
    column->addWidget(new Hairline);
    auto* hint = new DeskLabel(pick(m_french, "↑ ↓ pour choisir · Entrée pour ouvrir · Échap pour fermer",
                                    "↑ ↓ to move · Enter to open · Esc to close"),
                               DeskTextStyle(11.5, 400, DeskTextTone::muted));
    hint->setAlignment(Qt::AlignCenter);
    hint->setContentsMargins(16, 10, 16, 2);
    column->addWidget(hint);

    // showQuickAddSheet does not wait for the goals, so they may arrive while the sheet is open.
    // Registered after the rows are built, since the callback uses m_goalSubtitle.
    m_goals = ProviderContainer::current().listen(goalsProvider, [this](const auto&, const auto&) {
        m_goalSubtitle->setText(goalSubtitleFor(m_french));
    });
}

QString QuickAddSheet::goalSubtitle() const
{
    return m_goalSubtitle->text();
}

// The position must be that of a row, 0 to 3. Setting the focus below calls this again through
// focusInEvent; the index is stored first, so that second call returns at once.
void QuickAddSheet::setHighlighted(int position)
{
    if (position == m_highlighted)
        return;
    m_highlighted = position;
    for (QWidget* row : m_rows)
        row->update();
    // Enter picks what shows highlighted: the focus follows the pointer and the keys sent to the sheet.
    if (QWidget* focus = QApplication::focusWidget(); focus && m_rows.contains(focus))
        m_rows.value(position)->setFocus(Qt::OtherFocusReason);
}

void QuickAddSheet::choose(int position)
{
    // The position travels as an int, the type showQuickAddSheet waits for.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant::fromValue(position));
}

void QuickAddSheet::keyPressEvent(QKeyEvent* event)
{
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Down:
        setHighlighted((m_highlighted + 1) % kChoices);
        return;
    case Qt::Key_Up:
        // Adding 3 modulo 4 steps back by one without going negative: 0 wraps to 3, and 2 gives 1.
        setHighlighted((m_highlighted + 3) % kChoices);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_highlighted);
        return;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
        // Digits of the keypad choose nothing and are passed on. From the main keys, 3 gives
        // position 2, the transfer.
        if (!keypad) {
            choose(event->key() - Qt::Key_1);
            return;
        }
        break;
    default:
        break;
    }
    // An ignored key event is offered to the parent widget, so keys without a meaning here can
    // still act there.
    event->ignore();
    QWidget::keyPressEvent(event);
}

QCoro::Task<void> showQuickAddSheet(QWidget* context)
{
    QPointer<QWidget> guard(context);
    ProviderContainer& c = ProviderContainer::current();
    // Starts loading early without holding up the sheet; reserveForGoal waits for the result if it
    // is needed.
    if (!c.read(goalsProvider).hasLoaded) {
        const std::shared_ptr<GoalsNotifier> goals = c.notifier(goalsProvider);
        startDetached(goals->ensureLoaded());
    }
    std::function<QWidget*()> builder = [] { return new QuickAddSheet; };
    const std::optional<int> choice =
        co_await showZelkSheet<int>(std::move(builder), context, {.maxWidth = 420});
    if (!choice || !guard)
        co_return;
    // In the order of Choice, so the position is the index: 1 opens the income page. The goal, 3,
    // lies past the end and falls through to the check below.
    static const QStringList routes{QStringLiteral("/add-expense"), QStringLiteral("/add-income"),
                                    QStringLiteral("/add-transfer")};
    if (*choice >= 0 && *choice < routes.size()) {
        forgetPush(c.read(routerProvider)->push(routes[*choice]));
        co_return;
    }
    // Awaited, so the caller's task ends when the goal flow does, while a pushed page is not
    // waited for.
    if (*choice == QuickAddSheet::goal)
        co_await reserveForGoal(guard);
}
