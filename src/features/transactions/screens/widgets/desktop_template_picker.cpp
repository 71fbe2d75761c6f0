/*
 * Data, query and language changes all end in render(), which throws the old body away and builds
 * a skeleton, an error panel, an empty panel or the rows. visible() filters and sorts the
 * templates, and the rows, the highlight and the Enter key all go by its result, so a row index
 * and a highlight position mean the same template. Moving the highlight skips the rebuild and just
 * repaints the rows through paintHighlight(). Picks and retries leave through the callbacks of the
 * Spec.
 */
#include "features/transactions/screens/widgets/desktop_template_picker.h"

#include "core/utils/format_zelk_amount.h"
#include "features/transactions/utils/category_visuals.h"
#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_window_header.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString templatesLoadError()
{
    return UiLanguage::isFrench() ? QStringLiteral("Impossible de charger les modèles.")
                                  : QStringLiteral("Unable to load templates.");
}

// The search box: the settings fill, a thin border, a search glyph and the field.
class SearchBox : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        // A stroke is centred on its path, so the half-pixel inset keeps a one-pixel border from
        // being cut off at the widget's edge.
        DeskDecoration{DeskSettingsGroup::fill(dark), DeskPalette::hairline(dark), 12}.paint(
            painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// A row reports hover and taps but does not choose its own highlight. The picker holds one
// position for mouse and keys alike, so two rows are not lit at once.
class PickerRow : public DeskHoverable {
  public:
    PickerRow(std::function<void()> onHover, std::function<void()> onTap)
        : DeskHoverable(175, nullptr), m_onHover(std::move(onHover))
    {
        setMinimumHeight(52);
        setOnTap(std::move(onTap));
    }
    void setHighlighted(bool highlighted)
    {
        m_highlighted = highlighted;
        update();
    }
    bool isHighlighted() const { return m_highlighted; }

  protected:
    void enterEvent(QEnterEvent* event) override
    {
        if (m_onHover)
            m_onHover();
        DeskHoverable::enterEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!m_highlighted)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = DeskPalette::accent();
        tint.setAlphaF(AppTheme::isDark(this) ? 0.22 : 0.10);
        DeskDecoration{tint, QColor(), 8}.paint(painter, QRectF(rect()));
    }

  private:
    std::function<void()> m_onHover;
    bool m_highlighted = false;
};

QString langCode()
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}
} // namespace

// The search field and the body layout are created without a parent and get their owner when they
// are added to the layouts below.
DesktopTemplatePicker::DesktopTemplatePicker(Spec spec, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec)), m_search(new QLineEdit), m_body(new QVBoxLayout)
{
    setObjectName(QStringLiteral("desktopTemplatePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(10);
    column->addWidget(deskWindowHeader(UiLanguage::text(QStringLiteral("load_a_template"))));
    auto* box = new SearchBox;
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 8, 12, 8);
    boxRow->setSpacing(8);
    boxRow->addWidget(new DeskGlyph(QStringLiteral("search"), 18, DeskTextTone::muted, 20));
    deskBareInput(m_search, UiLanguage::text(QStringLiteral("search_templates")),
                  TextStyle{14, 400, QColor()});
    m_search->setObjectName(QStringLiteral("templateSearch"));
    boxRow->addWidget(m_search, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 0);
    searchRow->addWidget(box);
    column->addLayout(searchRow);
    m_body->setContentsMargins(12, 0, 12, 0);
    column->addLayout(m_body, 1);
    // Typing and calls from code both go through setQuery(), so either one resets the highlight
    // and filters again.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { setQuery(text); });
    // The filter sees the arrow keys, Enter and Escape before the line edit does. The sheet
    // filters itself as well, for key presses that are delivered to it directly.
    m_search->installEventFilter(this);
    installEventFilter(this);
    setFocusProxy(m_search);
    // The state starts as loading, so this first call shows the skeleton until setData() brings
    // something else.
    render();
}

// The query and the highlight position survive new data; a position past the end of a shorter list
// is clamped when it is read.
void DesktopTemplatePicker::setData(const AsyncValue<QList<TransactionTemplate>>& state, bool metadataLoading)
{
    m_state = state;
    m_metadataLoading = metadataLoading;
    render();
}

// The query is trimmed and compared in lower case, so " Rent " finds "Monthly rent" by its name or
// its description. Without a passes callback no template is held back, and a state without a value
// gives an empty list.
QList<TransactionTemplate> DesktopTemplatePicker::visible() const
{
    const QList<TransactionTemplate> list =
        m_state.hasValue() ? m_state.value() : QList<TransactionTemplate>();
    const QString q = m_query.trimmed().toLower();
    QList<TransactionTemplate> kept;
    for (const TransactionTemplate& t : list) {
        if (m_spec.passes && !m_spec.passes(t))
            continue;
        if (q.isEmpty() || t.name.toLower().contains(q) ||
            t.description.value_or(QString()).toLower().contains(q))
            kept.append(t);
    }
    // The stable sort keeps equally used templates in the order they came in: A, B, C with counts
    // 5, 2, 5 become A, C, B.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TransactionTemplate& a, const TransactionTemplate& b) {
                         return a.usageCount > b.usageCount;
                     });
    return kept;
}

// m_highlight can be larger than the filtered list allows: 4 with two templates left reads as 1.
// An empty list is handled apart because std::clamp needs an upper bound not below the lower one.
// The 0 it gives is then no valid index, so callers check for an empty list before using it.
int DesktopTemplatePicker::highlighted() const
{
    const int count = int(visible().size());
    return count == 0 ? 0 : std::clamp(m_highlight, 0, count - 1);
}

void DesktopTemplatePicker::move(int step)
{
    const int count = int(visible().size());
    if (count == 0)
        return;
    // Steps from the clamped position, not the stored one: with 4 stored and two rows left, Up
    // goes from 1 to 0. The highlight stops at both ends and does not wrap.
    m_highlight = std::clamp(highlighted() + step, 0, count - 1);
    paintHighlight();
}

void DesktopTemplatePicker::setQuery(const QString& query)
{
    m_query = query;
    m_highlight = 0;
    // setText() emits textChanged, which calls this method again. That inner call finds the texts
    // equal and goes no further round; without the test, typing would also write the text back
    // into the field.
    if (m_search->text() != query)
        m_search->setText(query);
    render();
}

// Returns true when the key is used up. Keys with Shift, Control, Alt or Meta are left to the
// search field, so its selection and editing shortcuts keep working. The keypad modifier is not in
// the mask, so Enter on the keypad still picks.
bool DesktopTemplatePicker::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key) {
    case Qt::Key_Down:
        move(1);
        return true;
    case Qt::Key_Up:
        move(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QList<TransactionTemplate> shown = visible();
        if (!shown.isEmpty() && m_spec.pick)
            m_spec.pick(shown[highlighted()]);
        // Enter counts as handled even when there is nothing to pick, so it goes no further than
        // this sheet.
        return true;
    }
    case Qt::Key_Escape:
        if (PageNavigator* navigator = PageNavigator::of(this); navigator && navigator->canPop())
            navigator->maybePop();
        return true;
    default:
        return false;
    }
}

// Returning true stops the event before the watched widget gets it. All other keys fall through,
// which is how typing still reaches the search field.
bool DesktopTemplatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopTemplatePicker::render()
{
    const QString code = langCode();
    const QList<TransactionTemplate> list =
        m_state.hasValue() ? m_state.value() : QList<TransactionTemplate>();
    // The skeleton is for an empty list alone: a reload that still holds earlier templates keeps
    // showing them. The unfiltered list is tested, so a search without hits does not look like
    // loading.
    m_placeholder = (m_state.isLoading() && list.isEmpty()) || (m_metadataLoading && list.isEmpty());
    if (m_bodyWidget) {
        m_bodyWidget->hide();
        // render() can be reached from a widget inside the old body, such as the retry button or a
        // row, so deletion waits for the event loop. Hiding it at once keeps the old and new
        // bodies from showing together in the meantime.
        m_bodyWidget->deleteLater();
    }
    m_bodyWidget = nullptr;
    m_empty = nullptr;
    // These pointers belong to the old body and would dangle once it is deleted.
    m_rowWidgets.clear();

    // An error takes precedence over templates the state may still hold, but not until the
    // metadata has loaded. Before that, an error with an empty list shows the skeleton.
    if (m_state.hasError() && !m_metadataLoading) {
        m_placeholder = false;
        auto* retry = new DeskButton({.label = UiLanguage::text(QStringLiteral("retry")),
                                      .icon = QString(),
                                      .onPressed = m_spec.retry});
        retry->setObjectName(QStringLiteral("templatesRetry"));
        m_empty = new DeskEmpty(
            {.icon = QStringLiteral("cloud_off"), .title = templatesLoadError(), .action = retry});
        m_bodyWidget = m_empty;
    } else if (m_placeholder) {
        m_bodyWidget = new DeskSkeletonRows(5, false, false);
    } else {
        const QList<TransactionTemplate> shown = visible();
        if (shown.isEmpty()) {
            const bool searching = !m_query.isEmpty();
            m_empty = new DeskEmpty(
                {.icon = QStringLiteral("bookmark_border"),
                 .title = UiLanguage::text(searching ? QStringLiteral("no_result")
                                                     : QStringLiteral("no_template")),
                 .hint = UiLanguage::text(
                     searching ? QStringLiteral("try_another_word")
                               : QStringLiteral("create_templates_in_profile_transaction_temp"))});
            m_bodyWidget = m_empty;
        } else {
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* inner = new QWidget;
            auto* rows = new QVBoxLayout(inner);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(2);
            for (int i = 0; i < shown.size(); ++i) {
                const TransactionTemplate t = shown[i];
                // The row keeps its index for the highlight and its own copy of the template for
                // the pick. The index stays right because a new query or new data replaces all the
                // rows.
                auto* row = new PickerRow(
                    [this, i] {
                        m_highlight = i;
                        paintHighlight();
                    },
                    [this, t] {
                        if (m_spec.pick)
                            m_spec.pick(t);
                    });
                row->setObjectName(QStringLiteral("templatePickerRow"));
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(10, 6, 10, 6);
                line->setSpacing(12);
                // Without a category the icon is chosen with the name alone to go by, and the
                // second text line is left out.
                const std::optional<TransactionCategory> category =
                    m_spec.categoryOf ? m_spec.categoryOf(t.categorieId) : std::nullopt;
                line->addWidget(
                    new CategoryIcon({.visual = categoryVisualFor(category, t.name), .size = 36}));
                auto* texts = new QVBoxLayout;
                texts->setSpacing(2);
                auto* name = new DeskLabel(t.name, DeskTextStyle(14, 500));
                name->setObjectName(QStringLiteral("templateName"));
                // The ignored width lets a long name shrink with the row instead of widening it.
                // The list has no horizontal scroll bar, so a wider row could push the amount out
                // of sight.
                name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                texts->addWidget(name);
                if (category) {
                    auto* categoryName =
                        new DeskLabel(category->getName(code), DeskTextStyle(12, 400, DeskTextTone::muted));
                    categoryName->setObjectName(QStringLiteral("templateCategory"));
                    categoryName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                    texts->addWidget(categoryName);
                }
                line->addLayout(texts, 1);
                // A template without an amount says so in muted text. One with an amount but no
                // currency is labelled MGA.
                auto* amount = new DeskLabel(
                    t.montant ? formatZelkAmount(t.devise, *t.montant) + u' ' +
                                    t.devise.value_or(QStringLiteral("MGA"))
                              : UiLanguage::text(QStringLiteral("any_amount")),
                    DeskTextStyle(14, 600, t.montant ? DeskTextTone::text : DeskTextTone::muted));
                amount->setObjectName(QStringLiteral("templateAmount"));
                line->addWidget(amount);
                rows->addWidget(row);
                m_rowWidgets.append(row);
            }
            // Keeps a short list at the top instead of spreading its rows over the height.
            rows->addStretch();
            scroll->setWidget(inner);
            scroll->viewport()->setAutoFillBackground(false);
            // QScrollArea::setWidget() turns the background fill of its widget on, so this has to
            // come after it.
            inner->setAutoFillBackground(false);
            m_bodyWidget = scroll;
        }
    }
    m_body->addWidget(m_bodyWidget);
    // New rows start without a highlight, so the current position has to be marked again after
    // each rebuild.
    paintHighlight();
}

// The cast holds because render() puts nothing but PickerRow objects in the list. With no rows, as
// on an error or empty panel, the loop does nothing.
void DesktopTemplatePicker::paintHighlight()
{
    const int current = highlighted();
    for (int i = 0; i < m_rowWidgets.size(); ++i)
        static_cast<PickerRow*>(m_rowWidgets[i])->setHighlighted(i == current);
}

void DesktopTemplatePicker::changeEvent(QEvent* event)
{
    // The header and the search hint lie outside the body that render() rebuilds, so they are
    // translated here by hand.
    if (event->type() == QEvent::LanguageChange) {
        if (auto* header = findChild<DeskWindowHeader*>())
            header->setTitle(UiLanguage::text(QStringLiteral("load_a_template")));
        m_search->setPlaceholderText(UiLanguage::text(QStringLiteral("search_templates")));
        render();
    }
    QWidget::changeEvent(event);
}
