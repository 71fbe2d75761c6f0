/*
 * Draws and updates the top band of the window with small hand-painted controls. The constructor
 * builds the row once and turns clicks into the toolbar's signals, without changing any state
 * itself. What the band shows comes from m_state and from ServerReachability: setState stores a
 * new state and calls refresh, and a change of reachability calls refresh as well. refresh then
 * pushes texts, icons and visibility into the children, so anything that depends on the language
 * or the state belongs there and not in the constructor. The static text helpers work from their
 * arguments and the text table alone.
 */
#include "app/desktop/toolbar.h"

#include "core/localization/text_tables.h"
#include "core/network/server_reachability.h"
#include "features/notifications/widgets/notification_icon_with_badge.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_shortcuts.h"
#include "ui/kit/desk_tone.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor kBrand(0xFF0A66C2);

// A control of the toolbar on the small-control box, tinted while hovered or pressed.
class ControlButton : public QAbstractButton {
  public:
    // WA_Hover makes Qt repaint the button when the pointer enters or leaves. The tint in paintBox
    // is chosen from underMouse() during painting, so without the attribute it could lag behind
    // the pointer.
    explicit ControlButton(QSize size)
    {
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
    }

  protected:
    // Subclasses call this first in their paintEvent and draw on top of it. It leaves antialiasing
    // on, and the pen is cleared only when a tint is drawn, so the caller has to set its own pen
    // before drawing text. Pressed wins over hovered.
    void paintBox(QPainter& p)
    {
        const bool dark = AppTheme::isDark(this);
        p.setRenderHint(QPainter::Antialiasing);
        glassControlDecoration(dark).paint(p, rect());
        if (isDown() || underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(isDown() ? (dark ? whiteAt(0.10) : blackAt(0.07))
                                : (dark ? whiteAt(0.05) : blackAt(0.03)));
            p.drawRoundedRect(QRectF(rect()), 12, 12);
        }
    }
};

class SquareControl : public ControlButton {
  public:
    SquareControl() : ControlButton({32, 32}) {}
    void setIconName(const QString& name)
    {
        m_icon = name;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintBox(p);
        MaterialIcons::paint(p, rect(), m_icon, DeskTone::text(AppTheme::isDark(this)), 17);
    }

  private:
    QString m_icon;
};

class SearchControl : public ControlButton {
  public:
    SearchControl() : ControlButton({240, 32}) {}

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintBox(p);
        const QColor muted = DeskTone::muted(AppTheme::isDark(this));
        const QRectF inner = QRectF(rect()).adjusted(10, 0, -10, 0);
        MaterialIcons::paint(p, QRectF(inner.left(), 0, 16, height()), QStringLiteral("search"), muted, 16);
        QFont hintFont = AppFonts::text(11.5, 400);
        // The shortcut hint is measured before the label because it keeps its full width at the
        // right edge, and the label gets what is left.
        const QString hint = deskShortcutLabel(QStringLiteral("F"));
        const qreal hintWidth = QFontMetricsF(hintFont).horizontalAdvance(hint);
        p.setPen(muted);
        p.setFont(hintFont);
        p.drawText(QRectF(inner.right() - hintWidth, 0, hintWidth, height()),
                   Qt::AlignVCenter | Qt::AlignRight, hint);
        QFont labelFont = AppFonts::text(13, 400);
        p.setFont(labelFont);
        // The label starts 22 px in, past the 16 px icon and a 6 px gap, and ends 6 px before the
        // hint. With a hint 30 px wide, inner runs from 10 to 230, the label from 32 to 194 and
        // the hint from 200 to 230. A longer label is elided to that width.
        const QRectF label(inner.left() + 22, 0, inner.width() - 22 - hintWidth - 6, height());
        p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(labelFont).elidedText(text(), Qt::ElideRight, label.width()));
    }
};

class NewButton : public QAbstractButton {
  public:
    NewButton()
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(32);
        setFocusPolicy(Qt::TabFocus);
    }
    // Padding, icon, gap, text and padding, rounded up so that the text is not cut. A text 100 px
    // wide gives 146, and paintEvent then draws from x = 34 with 146 - 46 = 100 px left for it.
    // The font and these figures must stay the same in both methods.
    QSize sizeHint() const override
    {
        const qreal w = QFontMetricsF(AppFonts::text(13, 600)).horizontalAdvance(text());
        return {qCeil(12 + 16 + 6 + w + 12), 32};
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? kBrand.darker(115) : underMouse() ? kBrand.lighter(110) : kBrand);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        MaterialIcons::paint(p, QRectF(12, 0, 16, height()), QStringLiteral("add"), Qt::white, 16);
        p.setPen(Qt::white);
        p.setFont(AppFonts::text(13, 600));
        p.drawText(QRectF(12 + 16 + 6, 0, width() - 34 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   text());
    }
};

// The quiet mark of a server that cannot be reached: a cloud and a few words
// on a faint amber capsule, shown for as long as the server does not answer.
class OfflineBadge : public QWidget {
  public:
    OfflineBadge() { setFixedHeight(28); }
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        // The width follows the text, so the layout has to ask for the size hint again; update()
        // alone would repaint at the old width.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const qreal w = QFontMetricsF(AppFonts::text(12, 500)).horizontalAdvance(m_text);
        return {qCeil(10 + 16 + 6 + w + 12), 28};
    }
    // Keeps the layout from squeezing the badge below its text, which paintEvent draws without
    // eliding.
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        const QColor tone = dark ? QColor(0xFFFFC46B) : QColor(0xFF9A5B00);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(tone, dark ? 0.16 : 0.10));
        // A radius of half the height turns both ends into semicircles.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        MaterialIcons::paint(p, QRectF(10, 0, 16, height()), QStringLiteral("cloud_off"), tone, 15);
        p.setPen(tone);
        p.setFont(AppFonts::text(12, 500));
        p.drawText(QRectF(10 + 16 + 6, 0, width() - 32 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m_text);
    }

  private:
    QString m_text;
};

// The greeting and today's date, stacked.
class Greeting : public QWidget {
  public:
    void setLines(const QString& title, const QString& date)
    {
        m_title = title;
        m_date = date;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter p(this);
        const QFont titleFont = AppFonts::text(15, 600);
        const QFont dateFont = AppFonts::text(12, 400);
        const qreal titleH = QFontMetricsF(titleFont).height();
        const qreal dateH = QFontMetricsF(dateFont).height();
        // Centres the two lines as one block. In a height of 52 with lines of 20 and 16, the title
        // starts at 8 and the date at 28.
        const qreal top = (height() - titleH - dateH) / 2;
        p.setFont(titleFont);
        p.setPen(DeskTone::text(dark));
        p.drawText(QRectF(0, top, width(), titleH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(titleFont).elidedText(m_title, Qt::ElideRight, width()));
        p.setFont(dateFont);
        p.setPen(DeskTone::muted(dark));
        p.drawText(QRectF(0, top + titleH, width(), dateH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(dateFont).elidedText(m_date, Qt::ElideRight, width()));
    }

  private:
    QString m_title;
    QString m_date;
};
} // namespace

// There is no separate case for the night: hour 3 gives "Good morning" or "Bonjour". The limits
// belong to the later greeting, so 12 is already afternoon and 18 already evening.
QString Toolbar::greeting(int hour, bool french)
{
    if (french)
        return hour < 18 ? QStringLiteral("Bonjour") : QStringLiteral("Bonsoir");
    if (hour < 12)
        return QStringLiteral("Good morning");
    return hour < 18 ? QStringLiteral("Good afternoon") : QStringLiteral("Good evening");
}

QString Toolbar::greetingLine(int hour, bool french, const QString& firstName)
{
    // Trimming first makes a name of nothing but spaces count as missing, so no dangling comma
    // appears.
    const QString name = firstName.trimmed();
    return name.isEmpty() ? greeting(hour, french) : greeting(hour, french) + QStringLiteral(", ") + name;
}

QString Toolbar::dateLine(const QDate& date, bool french)
{
    // The table gives the pattern in the date-format notation of the designs
    // ("EEEE d MMMM"); QLocale spells the weekday "dddd".
    QString pattern = zelkText(french, QStringLiteral("eeee_mmmm_d"));
    // The weekday is the part that needs translating; "d" and "MMMM" mean the same to QLocale.
    pattern.replace(QStringLiteral("EEEE"), QStringLiteral("dddd"));
    const QLocale locale(french ? QLocale::French : QLocale::English);
    QString text = locale.toString(date, pattern);
    // An invalid date formats to an empty string, which has no first character to change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The greeting and the spacer share the same stretch, and refresh shows exactly one of them. The
// controls therefore stay at the right edge whether or not the greeting is visible, since a hidden
// widget takes no room in the layout.
Toolbar::Toolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 0, 32, 0);
    row->setSpacing(0);
    auto* greeting = new Greeting;
    greeting->setObjectName(QStringLiteral("toolbarGreeting"));
    m_greeting = greeting;
    row->addWidget(m_greeting, 1);
    m_spacer = new QWidget;
    row->addWidget(m_spacer, 1);

    m_offline = new OfflineBadge;
    m_offline->setObjectName(QStringLiteral("toolbarOffline"));
    row->addWidget(m_offline);
    row->addSpacing(8);
    // With this as the context object, Qt drops the connection when the toolbar is destroyed, so
    // the lambda cannot run on a dead toolbar.
    connect(&ServerReachability::instance(), &ServerReachability::reachableChanged, this,
            [this] { refresh(); });

    m_search = new SearchControl;
    m_search->setObjectName(DeskTutorialKeys::toolbarSearch);
    connect(m_search, &QAbstractButton::clicked, this, &Toolbar::searchRequested);
    row->addWidget(m_search);
    row->addSpacing(8);

    auto* eye = new SquareControl;
    eye->setObjectName(DeskTutorialKeys::toolbarEye);
    m_eye = eye;
    // The click just asks for the switch. The icon changes once the owner calls setState with the
    // new amountsHidden.
    connect(m_eye, &QAbstractButton::clicked, this, &Toolbar::toggleAmountsRequested);
    row->addWidget(m_eye);
    row->addSpacing(8);

    m_bellSlot = new QWidget;
    m_bellSlot->setObjectName(DeskTutorialKeys::toolbarBell);
    m_bellSlot->setFixedSize(32, 32);
    m_bellSlot->setToolTip(QStringLiteral("Notifications"));
    auto* bellLayout = new QVBoxLayout(m_bellSlot);
    bellLayout->setContentsMargins(0, 0, 0, 0);
    bellLayout->addWidget(new NotificationIconWithBadge);
    row->addWidget(m_bellSlot);
    row->addSpacing(8);

    m_new = new NewButton;
    m_new->setObjectName(DeskTutorialKeys::toolbarNew);
    connect(m_new, &QAbstractButton::clicked, this, &Toolbar::newRequested);
    row->addWidget(m_new);

    // Must come last, because refresh dereferences the child widgets created above.
    refresh();
}

void Toolbar::setState(const ToolbarState& state)
{
    m_state = state;
    refresh();
}

void Toolbar::refresh()
{
    m_greeting->setVisible(m_state.showGreeting);
    m_spacer->setVisible(!m_state.showGreeting);
    if (m_state.showGreeting) {
        // The clock is read when refresh runs, not by a timer, so the greeting and the date stay
        // as they are until the next refresh. A valid now in the state replaces the clock.
        const QDateTime now = m_state.now.isValid() ? m_state.now : QDateTime::currentDateTime();
        static_cast<Greeting*>(m_greeting)
            ->setLines(greetingLine(now.time().hour(), m_state.french, m_state.firstName),
                       dateLine(now.date(), m_state.french));
    }
    auto* offline = static_cast<OfflineBadge*>(m_offline);
    offline->setText(zelkText(m_state.french, QStringLiteral("server_unreachable")));
    offline->setToolTip(zelkText(m_state.french, QStringLiteral("server_unreachable_hint")));
    offline->setVisible(!ServerReachability::instance().isReachable());
    m_search->setText(zelkText(m_state.french, QStringLiteral("search")));
    m_search->setAccessibleName(m_search->text());
    auto* eye = static_cast<SquareControl*>(m_eye);
    // The icon shows the present state while the tooltip names what a click will do: hidden
    // amounts give "visibility_off" together with the "show_amounts" text.
    eye->setIconName(m_state.amountsHidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
    eye->setToolTip(zelkText(m_state.french, m_state.amountsHidden ? QStringLiteral("show_amounts")
                                                                   : QStringLiteral("hide_amounts")));
    eye->setAccessibleName(eye->toolTip());
    m_new->setText(zelkText(m_state.french, QStringLiteral("new_transaction_2")));
    m_new->setAccessibleName(m_new->text());
    m_new->updateGeometry();
}
