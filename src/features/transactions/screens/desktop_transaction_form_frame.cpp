/*
 * Frames an entry form with a title, a switch between three kinds and a close button, and maps a
 * kind to its name, route, text keys and icon. The frame is built for one kind and keeps it: a
 * click on another segment asks the router to replace the route instead of changing the frame. The
 * close button and Escape both end in closeEntryPage. Translated texts are set in retranslate, run
 * once at the end of the constructor and again on a language change.
 */
#include "features/transactions/screens/desktop_transaction_form_frame.h"

#include "core/providers/provider_container.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// Left-to-right order of the segments, and so the order of m_segments.
constexpr DesktopFormKind kKinds[] = {DesktopFormKind::expense, DesktopFormKind::income,
                                      DesktopFormKind::transfer};

// Draws its own background, icon and label. The selected state is fixed at construction, since
// picking another kind replaces the page rather than moving the highlight.
class KindSegment : public DeskHoverable {
  public:
    KindSegment(DesktopFormKind kind, bool selected, std::function<void()> onTap)
        : DeskHoverable(120, nullptr), m_kind(kind), m_selected(selected)
    {
        setObjectName(QStringLiteral("formKindSegment"));
        setProperty("kind", desktopFormKindName(kind));
        setProperty("selected", selected);
        setFixedHeight(30);
        setOnTap(std::move(onTap));
        // A pointer on every segment, the highlighted one included.
        setCursor(Qt::PointingHandCursor);
    }

    // Looked up at each call, so no stored text has to be refreshed after a language change.
    QString label() const { return UiLanguage::text(desktopFormKindLabelKey(m_kind)); }

    // The 46 px added to the text are the 12 px left inset, 16 px icon, 6 px gap and 12 px right
    // inset: a label 50 px wide asks for 96. The font weight must match the one in paintEvent, as
    // a bold label usually needs more room.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(DeskTextStyle(13, m_selected ? 700 : 500).font());
        return {metrics.horizontalAdvance(label()) + 16 + 6 + 24, 30};
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(dark ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 14));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
        } else if (hoverLevel() > 0) {
            painter.setPen(Qt::NoPen);
            // The highlight fades with the hover level: at 0.5 the alpha is 7 on dark and 4 on
            // light.
            painter.setBrush(dark ? QColor(255, 255, 255, int(14 * hoverLevel()))
                                  : QColor(0, 0, 0, int(8 * hoverLevel())));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
        }
        const QColor grey = DeskPalette::muted(dark);
        const QColor iconColor = m_selected ? DeskPalette::accent() : grey;
        const QColor textColor = m_selected ? DeskPalette::text(dark) : grey;
        MaterialIcons::paint(painter, QRectF(12, (height() - 16) / 2.0, 16, 16), desktopFormKindIcon(m_kind),
                             iconColor, 16);
        painter.setFont(DeskTextStyle(13, m_selected ? 700 : 500).font());
        painter.setPen(textColor);
        // Starts at x = 34, past the inset, icon and gap that sizeHint counts.
        painter.drawText(QRectF(12 + 16 + 6, 0, width() - 34, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         label());
    }

  private:
    DesktopFormKind m_kind;
    bool m_selected;
};

class KindSwitch : public QWidget {
  public:
    explicit KindSwitch(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("formKindSwitch"));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        glassControlDecoration(AppTheme::isDark(this), 8)
            .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};
} // namespace

QString desktopFormKindName(DesktopFormKind kind)
{
    // No default case, so a compiler that checks enum switches can point here when a kind is
    // added. A value outside the enum ends in the empty string. The four functions below follow
    // the same pattern.
    switch (kind) {
    case DesktopFormKind::expense:
        return QStringLiteral("DesktopFormKind.expense");
    case DesktopFormKind::income:
        return QStringLiteral("DesktopFormKind.income");
    case DesktopFormKind::transfer:
        return QStringLiteral("DesktopFormKind.transfer");
    }
    return {};
}

QString desktopFormKindRoute(DesktopFormKind kind)
{
    switch (kind) {
    case DesktopFormKind::expense:
        return QStringLiteral("/add-expense");
    case DesktopFormKind::income:
        return QStringLiteral("/add-income");
    case DesktopFormKind::transfer:
        return QStringLiteral("/add-transfer");
    }
    return {};
}

QString desktopFormKindTitleKey(DesktopFormKind kind)
{
    switch (kind) {
    case DesktopFormKind::expense:
        return QStringLiteral("new_expense");
    case DesktopFormKind::income:
        return QStringLiteral("new_income");
    case DesktopFormKind::transfer:
        return QStringLiteral("new_transfer");
    }
    return {};
}

QString desktopFormKindLabelKey(DesktopFormKind kind)
{
    switch (kind) {
    case DesktopFormKind::expense:
        return QStringLiteral("expense");
    case DesktopFormKind::income:
        return QStringLiteral("income_4");
    case DesktopFormKind::transfer:
        return QStringLiteral("transfer_2");
    }
    return {};
}

QString desktopFormKindIcon(DesktopFormKind kind)
{
    switch (kind) {
    case DesktopFormKind::expense:
        return QStringLiteral("arrow_downward");
    case DesktopFormKind::income:
        return QStringLiteral("arrow_upward");
    case DesktopFormKind::transfer:
        return QStringLiteral("swap_horiz");
    }
    return {};
}

void closeEntryPage()
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    // A page with nothing below it cannot be popped; going home still gets the user out of it.
    if (router->canPop())
        router->pop();
    else
        router->go(QStringLiteral("/"));
}

// The form must not be null, as it is dereferenced here. The parentless widgets get their parent
// when they join the layouts.
DesktopTransactionFormFrame::DesktopTransactionFormFrame(DesktopFormKind kind, QWidget* form, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_form(form), m_title(new DeskLabel(QString(), DeskTextStyle(26, 800)))
{
    setObjectName(QStringLiteral("desktopTransactionFormFrame"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(18);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    m_title->setObjectName(QStringLiteral("formFrameTitle"));
    headerRow->addWidget(m_title, 1);
    auto* kinds = new KindSwitch;
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(2, 2, 2, 2);
    kindRow->setSpacing(0);
    for (const DesktopFormKind each : kKinds) {
        // The kind is captured by value, because the loop variable is gone by the time of a click.
        auto* segment = new KindSegment(each, each == kind, [this, each] { switchTo(each); });
        kindRow->addWidget(segment);
        m_segments.append(segment);
    }
    headerRow->addWidget(kinds, 0, Qt::AlignVCenter);
    m_close = new DeskIconButton(QStringLiteral("close"), QString(), [this] { closePage(); });
    m_close->setObjectName(QStringLiteral("formCloseButton"));
    headerRow->addWidget(m_close, 0, Qt::AlignVCenter);
    outer->addWidget(header);
    form->setParent(this);
    outer->addWidget(form, 1);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works with the focus on the frame or any widget inside it, but not with the focus
    // elsewhere in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    escape->setAutoRepeat(true);
    connect(escape, &QShortcut::activated, this, &DesktopTransactionFormFrame::closePage);
    // Last, because it writes to the title, the close button and the segments, which must all
    // exist by then.
    retranslate();
}

QString DesktopTransactionFormFrame::titleText() const
{
    return m_title->text();
}

void DesktopTransactionFormFrame::closePage()
{
    closeEntryPage();
}

void DesktopTransactionFormFrame::switchTo(DesktopFormKind kind)
{
    // A click on the highlighted segment does nothing, so what was typed in the form stays.
    if (kind == m_kind)
        return;
    ProviderContainer::current().read(routerProvider)->replace(desktopFormKindRoute(kind));
}

void DesktopTransactionFormFrame::retranslate()
{
    m_title->setText(UiLanguage::text(desktopFormKindTitleKey(m_kind)));
    m_close->setToolTip(UiLanguage::text(QStringLiteral("close_esc")));
    // Reads the tooltip back, so it must follow setToolTip.
    m_close->setAccessibleName(m_close->toolTip());
    // The segments look their labels up themselves; only their width hints must be asked for
    // again, as a translated label can be longer or shorter.
    for (QWidget* segment : m_segments)
        segment->updateGeometry();
}

// A frame 1200 px wide gets (1200 - 960) / 2 = 120 px on each side. At 900 px the half is -30, so
// the floor of 24 holds. These margins take the place of the ones set in the constructor.
void DesktopTransactionFormFrame::resizeEvent(QResizeEvent* event)
{
    // Centred and at most kMaxWidth wide, whatever the window.
    const int side = qMax(24, (width() - kMaxWidth) / 2);
    layout()->setContentsMargins(side, 20, side, 20);
    QWidget::resizeEvent(event);
}

void DesktopTransactionFormFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
