/*
 * Draws the setup's closing page from a state snapshot: one row per entry, a progress bar once a
 * creation has begun, totals by currency and a footer. The bubble and the body's column are made
 * once, while render() empties that column and fills it again on each call, so rows keep nothing
 * between two renders. Taps don't change the widgets: they go to the controller, directly or
 * through the edit sheet, and the page follows when render() is given the new state. With no
 * entry, the page offers to add an account instead.
 */
#include "features/guided_setup/widgets/steps/recap_step.h"

#include "core/platform/crash_hooks.h"
#include "core/utils/app_error_mapper.h"
#include "features/guided_setup/providers/guided_setup_controller.h"
#include "features/guided_setup/utils/setup_amounts.h"
#include "features/guided_setup/utils/setup_texts.h"
#include "features/guided_setup/widgets/category_logo.h"
#include "features/guided_setup/widgets/setup_motion.h"
#include "features/guided_setup/widgets/setup_progress_bar.h"
#include "features/guided_setup/widgets/setup_section_title.h"
#include "features/guided_setup/widgets/setup_sheets.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "features/guided_setup/widgets/zelk_bubble.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/entrance_reveal.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The text is also set as a property, so it can be read from the chip without going through its
// child label.
QWidget* totalChip(const QString& text)
{
    auto* chip = new SetupSurface(14, [](const SetupColors& colors) {
        return SetupSurface::Look{colors.selectedFill(), QColor(), 0, false};
    });
    chip->setObjectName(QStringLiteral("setupTotal"));
    chip->setProperty("text", text);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(14, 8, 14, 8);
    row->addWidget(new DeskLabel(text, DeskTextStyle(15, 800, DeskTextTone::accent)));
    return chip;
}

// A one pixel line painted by a surface, so its colour comes from the colours it is handed and not
// from a fixed value. The alpha is scaled, not set: a border at 0.5 ends at 0.35, where setting
// 0.7 would make it stronger than the border itself.
QWidget* divider()
{
    auto* line = new SetupSurface(0, [](const SetupColors& colors) {
        QColor c = colors.border();
        c.setAlphaF(c.alphaF() * 0.7);
        return SetupSurface::Look{c, QColor(), 0, false};
    });
    line->setFixedHeight(1);
    return line;
}
} // namespace

// Makes only what outlives a render. The bubble has no text and the body no rows until render()
// brings a state.
RecapStep::RecapStep(std::shared_ptr<GuidedSetupController> setup, QString lang,
                     std::function<void()> onAddAccount, std::function<void()> onLater, QWidget* parent)
    : SetupStepView(std::move(setup), std::move(lang), parent), m_onAddAccount(std::move(onAddAccount)),
      m_onLater(std::move(onLater)), m_body(new QWidget)
{
    setObjectName(QStringLiteral("recapStep"));
    m_bubble = new ZelkBubble({.text = QString(), .note = std::nullopt});
    setBubble(m_bubble);
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn->setSpacing(0);
    content()->addWidget(m_body);
}

// Returns the row itself or, on the first build, the reveal that wraps it, so the caller must lay
// out the returned widget and not expect a SetupSurface. The index serves only to delay that
// entrance.
QWidget* RecapStep::row(const SetupEntry& entry, const GuidedSetupState& state, int index)
{
    // A running creation closes every row, and a locked entry stays closed even when none runs.
    // The remove button and the tap on the row both depend on this flag, so they can't disagree.
    const bool editable = !state.creating && !entry.isLocked();
    const bool failed = entry.status == SetupEntryStatus::failed;
    auto* row = new SetupSurface(22, [](const SetupColors&) { return SetupSurface::Look{}; });
    row->setObjectName(QStringLiteral("recapRow"));
    row->setProperty("key", entry.key);
    row->setProperty("status", int(entry.status));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 6, 10);
    line->setSpacing(12);
    // Failure comes before savings: a savings entry that failed shows the error badge, not the
    // savings one.
    std::optional<CategoryLogo::Badge> badge;
    if (failed)
        badge = CategoryLogo::Badge{QStringLiteral("priority_high"), SetupColors::error()};
    else if (entry.group == SetupGroup::savings)
        badge = CategoryLogo::Badge{QStringLiteral("savings"), SetupColors::success()};
    // Every row keeps a badge's room, so that the names start at the same place.
    auto* logo = new QWidget;
    logo->setFixedWidth(42 + CategoryLogo::kBadgeRoom);
    auto* logoBox = new QHBoxLayout(logo);
    logoBox->setContentsMargins(0, 0, 0, 0);
    logoBox->addWidget(new CategoryLogo(entry.category, 42, badge), 0, Qt::AlignLeft);
    line->addWidget(logo);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new DeskLabel(entry.displayName(lang()), DeskTextStyle(15, 700));
    name->setObjectName(QStringLiteral("recapName"));
    texts->addWidget(name);
    // The second line tells the kind, unless a failed entry carries an error, whose message then
    // takes its place. A failed entry without an error keeps its kind but is still drawn in the
    // danger tone.
    QString second = SetupTexts::kindOf(entry.group, lang());
    if (failed && entry.error)
        second = AppErrorMapper::toUserMessage(entry.error, lang());
    auto* kind =
        new DeskLabel(second, DeskTextStyle(12, 400, failed ? DeskTextTone::danger : DeskTextTone::muted,
                                            failed ? SetupColors::error() : QColor()));
    kind->setObjectName(QStringLiteral("recapKind"));
    kind->setWrap(true);
    texts->addWidget(kind);
    line->addLayout(texts, 1);
    auto* amount = new QHBoxLayout;
    amount->setSpacing(4);
    amount->addWidget(new DeskLabel(formatSetupAmount(setupEntryAmount(entry)), DeskTextStyle(15, 800)));
    amount->addWidget(new DeskLabel(entry.devise, DeskTextStyle(12, 700, DeskTextTone::muted)));
    line->addLayout(amount);
    // The slot keeps its 40 by 40 size even when nothing goes in it, as for an entry waiting its
    // turn during a creation, so the amounts don't shift when a status changes.
    auto* slot = new QWidget;
    slot->setFixedSize(40, 40);
    auto* slotRow = new QHBoxLayout(slot);
    slotRow->setContentsMargins(0, 0, 0, 0);
    // The status is tested before the flag, so an entry being created or already created shows its
    // spinner or check, never the remove button.
    if (entry.status == SetupEntryStatus::creating) {
        slotRow->addWidget(new ProgressSpinner(22, SetupColors::accent(), 2), 0, Qt::AlignCenter);
    } else if (entry.status == SetupEntryStatus::created) {
        auto* check = new DeskGlyph(QStringLiteral("check_circle"), 24, DeskTextTone::text);
        check->setColor(SetupColors::success());
        check->setObjectName(QStringLiteral("recapCreated"));
        slotRow->addWidget(check, 0, Qt::AlignCenter);
    } else if (editable) {
        // The key is copied for the handler, as the entry is a reference into the state being
        // drawn and may be gone by the time of the click.
        const QString key = entry.key;
        auto* remove = new DeskIconButton(QStringLiteral("close"), text("remove"),
                                          [this, key] { controller().remove(key); });
        remove->setObjectName(QStringLiteral("recapRemove"));
        slotRow->addWidget(remove, 0, Qt::AlignCenter);
    }
    line->addWidget(slot);
    if (editable) {
        // Captured by value, so the sheet opens on what the row shows; the next render makes a new
        // row with fresh values.
        const QStringList devises = state.devises;
        row->setOnTap([this, entry, devises] { edit(entry, devises); });
    }
    if (!m_firstBuild)
        return row;
    // Rows enter 40 ms apart: the third one, index 2, waits 80 ms. Later renders return the bare
    // row, or each edit and status change would play the entrance again.
    auto* reveal = new EntranceReveal(row, {.delayMs = index * 40, .durationMs = 240, .slideFrom = {}});
    SetupMotion::play(reveal);
    return reveal;
}

// Waits for the sheet without blocking the page. The lambda captures nothing and takes its data as
// parameters, because parameters are copied into the coroutine's frame while captures would vanish
// with the lambda at the end of the statement. The step may be deleted while the sheet is open, so
// the pointer is tested after the wait; a sheet that gives no result changes nothing.
void RecapStep::edit(const SetupEntry& entry, const QStringList& devises)
{
    startDetached([](QPointer<RecapStep> self, SetupEntry entry, QStringList devises) -> QCoro::Task<void> {
        QCoro::Task<std::optional<EntryEdit>> editing = showEntryEditSheet(self.data(), devises, entry);
        const std::optional<EntryEdit> result = co_await std::move(editing);
        if (self && result)
            self->controller().editEntry(entry.key, result->amountText, result->devise, result->name);
    }(QPointer<RecapStep>(this), entry, devises));
}

void RecapStep::render(const GuidedSetupState& state)
{
    clearLayout(m_bodyColumn);
    // The old bar belonged to the column just emptied, so its pointer is reset here, ahead of the
    // early return below.
    m_progress = nullptr;
    const int count = int(state.entries.size());
    // Returning here leaves m_firstBuild true, so rows added later still get their entrance, and
    // it keeps a zero count away from the division below.
    if (count == 0) {
        m_bubble->setTexts(text("you_haven_t_added_any_account_yet"),
                           text("add_at_least_your_cash_to_track_your_spendin"));
        actions()->set({.primaryLabel = text("add_an_account"),
                        .onPrimary = m_onAddAccount,
                        .secondaryLabel = text("later"),
                        .onSecondary = m_onLater});
        return;
    }
    const int created = state.createdCount();
    const bool failures = state.hasFailures();
    const bool creating = state.creating;
    // A failure decides the text even while a creation runs. The hint about editing shows only
    // with neither.
    m_bubble->setTexts(failures ? text("some_wallets_couldn_t_be_created_shall_we_tr")
                                : text("perfect_here_s_what_i_ll_create_for_you"),
                       failures || creating ? std::nullopt
                                            : std::optional<QString>(text("tap_a_row_to_edit_it")));
    // Only the labels follow the progress; the handlers stay the same, so a retry goes through the
    // same createAll() as the first attempt.
    SetupActions::Spec actions{.primaryLabel = SetupTexts::recapPrimary(count, failures, creating, lang()),
                               .onPrimary = [this] { startDetached(controller().createAll()); },
                               .loading = creating,
                               .secondaryLabel =
                                   SetupTexts::recapSecondary(failures, creating, created, lang()),
                               .onSecondary = [this] { startDetached(controller().finishWithCreated()); }};
    this->actions()->set(actions);

    auto* card = new SetupSurface(22, SetupSurface::card);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // The line starts 68 pixels in, clear of the logos: the row's margin and the logo
            // already take 12 + 42 = 54, before the badge's room.
            auto* indent = new QHBoxLayout;
            indent->setContentsMargins(68, 0, 0, 0);
            indent->addWidget(divider());
            rows->addLayout(indent);
        }
        rows->addWidget(row(state.entries.at(i), state, i));
    }
    // Has to stay after the loop, since every row() call reads the flag to decide on its entrance.
    m_firstBuild = false;
    m_bodyColumn->addWidget(card);
    m_bodyColumn->addSpacing(16);
    // The bar stays after a creation that made at least one wallet, so a partly failed run still
    // shows how far it got. With 3 of 4 created the value is 0.75; without the cast, integer
    // division would give 0 until the last one.
    if (creating || created > 0) {
        m_progress = new SetupProgressBar(SetupColors::success(), 350);
        m_progress->setValue(double(created) / count);
        m_bodyColumn->addWidget(m_progress);
        m_bodyColumn->addSpacing(8);
        auto* progress = new DeskLabel(SetupTexts::createdProgress(created, count, lang()),
                                       DeskTextStyle(13, 400, DeskTextTone::muted));
        progress->setObjectName(QStringLiteral("recapProgress"));
        progress->setAlignment(Qt::AlignCenter);
        m_bodyColumn->addWidget(progress);
        m_bodyColumn->addSpacing(16);
    }
    m_bodyColumn->addWidget(new SetupSectionTitle(text("total")));
    m_bodyColumn->addSpacing(10);
    auto* totals = new QWidget;
    auto* flow = new FlowLayout(8, Qt::AlignLeft, totals);
    // Each currency gets its own chip, and the flow layout wraps those that don't fit on one line.
    for (const auto& [devise, total] : setupTotals(state.entries))
        flow->addWidget(totalChip(formatSetupAmount(total) + u' ' + devise));
    m_bodyColumn->addWidget(totals);
    m_bodyColumn->addSpacing(12);
    auto* footer = new DeskLabel(text("you_can_change_everything_later_in_profile_m"),
                                 DeskTextStyle(12, 400, DeskTextTone::muted, {}, 0, 1.4));
    footer->setWrap(true);
    m_bodyColumn->addWidget(footer);
}
