/*
 * Builds one chat message as a row of widgets and keeps it current while the bubble stays in the
 * list. The constructor picks the content once, from sender and type: linked or plain text for the
 * user, a recap card or Markdown for the assistant. The recap, the feedback row and the time are
 * filled by their own functions, which setFrench calls again when the language changes. Reactions
 * and deletion go out through the callbacks given at construction, while a feedback vote is sent
 * from here by a coroutine. The sheets work on copies of the message's data, so they don't read
 * the bubble while open.
 */
#include "features/ask_zelk/widgets/message_bubble.h"

#include "core/localization/app_locale.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "features/ask_zelk/models/zelk_reaction.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/utils/chat_links.h"
#include "features/ask_zelk/widgets/chat_markdown_view.h"
#include "features/ask_zelk/widgets/chat_pressable.h"
#include "features/ask_zelk/widgets/recap_card.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kAccent{0xFF0A66C2};

// Read once, when a bubble is constructed. A later change of language reaches the bubble through
// setFrench.
bool currentlyFrench()
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

// The literals hold accented letters as UTF-8 bytes, hence fromUtf8 and not a Latin-1 conversion.
QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

// The 32 px round avatar of the assistant.
class ZelkAvatar : public QWidget {
  public:
    ZelkAvatar() : m_logo(QStringLiteral(":/assets/logo/logo.png")) { setFixedSize(32, 32); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, kAccent);
        gradient.setColorAt(1, QColor(0xFF2196F3));
        painter.fillPath(circle, gradient);
        // Clipping cuts the square logo to the circle. The gradient is painted first, so it shows
        // through transparent parts of the logo and stands alone if the image failed to load.
        painter.setClipPath(circle);
        if (!m_logo.isNull())
            painter.drawImage(QRectF(rect()), m_logo);
    }

  private:
    QImage m_logo;
};

// The bubble's surface: radius 18, one lower corner 4 (towards its sender's side).
class BubbleSurface : public QWidget {
  public:
    explicit BubbleSurface(bool user) : m_user(user)
    {
        setObjectName(QStringLiteral("bubbleSurface"));
        // The effect takes its shape from what the widget paints, so the shadow follows the
        // rounded path and not the widget's rectangle. Alpha 13 of 255 makes it about 5% black.
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 13));
        shadow->setBlurRadius(4);
        shadow->setOffset(0, 1);
        setGraphicsEffect(shadow);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1 px outline on pixel centres: the stroke stays inside the
        // widget and is not smeared over two rows of pixels.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal big = 18;
        const qreal bl = m_user ? 4 : big;
        const qreal br = m_user ? big : 4;
        QPainterPath path;
        // Runs clockwise from the top edge. Each corner is a quadratic curve that has the
        // rectangle's own corner as control point and starts and ends one radius away from it.
        path.moveTo(r.left() + big, r.top());
        path.lineTo(r.right() - big, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + big));
        path.lineTo(r.right(), r.bottom() - br);
        path.quadTo(r.bottomRight(), QPointF(r.right() - br, r.bottom()));
        path.lineTo(r.left() + bl, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bl));
        path.lineTo(r.left(), r.top() + big);
        path.quadTo(r.topLeft(), QPointF(r.left() + big, r.top()));
        // The accent fill needs no outline and is the same in both themes. The assistant's surface
        // is close to the page colour, so it gets a faint border chosen by theme.
        if (m_user) {
            painter.fillPath(path, kAccent);
            return;
        }
        const bool dark = AppTheme::isDark(this);
        painter.fillPath(path, dark ? QColor(0xFF262626) : QColor(Qt::white));
        painter.setPen(QPen(dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 20), 1));
        painter.drawPath(path);
    }

  private:
    bool m_user;
};

// Works on its own copy of the colour, so a reaction's shared colour keeps its full opacity.
QColor tinted(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// The actions of one message: the six reactions, copy, and delete for the user's own.
class MessageActionsSheet : public QWidget {
  public:
    // Each callback is copied into the button or row that uses it, and every action also closes
    // the sheet with a short result name. The delete row exists just when canDelete is set, so
    // remove may be empty otherwise.
    MessageActionsSheet(const ZelkMessage& message, bool french, bool canDelete,
                        std::function<void(QString)> react, std::function<void()> copy,
                        std::function<void()> remove)
    {
        setObjectName(QStringLiteral("messageActionsSheet"));
        const bool dark = AppTheme::isDark(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(0);
        column->addWidget(
            new DeskLabel(pick(french, "Réagir", "React"), DeskTextStyle(13, 400, DeskTextTone::muted)));
        column->addSpacing(12);
        auto* kinds = new QHBoxLayout;
        kinds->setSpacing(10);
        for (const ZelkReaction& kind : zelkReactions()) {
            // Marks the kinds the user has already given. The assistant's own reactions are
            // skipped, and both sides are compared by kind key, so different stored values that
            // map to one kind count as the same.
            bool reacted = false;
            for (const ZelkMessageReaction& reaction : message.reactions) {
                if (reaction.reactorId != kZelkSenderId && zelkReactionFor(reaction.emoji).key == kind.key)
                    reacted = true;
            }
            auto* button = new QToolButton;
            button->setObjectName(QStringLiteral("react_") + kind.key);
            button->setProperty("reacted", reacted);
            button->setToolTip(french ? kind.labelFr : kind.labelEn);
            button->setFixedSize(48, 48);
            button->setIcon(MaterialIcons::icon(kind.icon, kind.color, 24));
            button->setIconSize(QSize(24, 24));
            // A given reaction is filled at 0.22 in both themes. The others get 0.16 on dark and
            // 0.10 on light, where a weaker tint is enough to be seen.
            const QColor fill = tinted(kind.color, reacted ? 0.22 : (dark ? 0.16 : 0.10));
            // HexArgb keeps the alpha in the colour's name; the default format would drop it and
            // give a solid disc. The border uses that default on purpose, as its colour is opaque.
            // A radius of 24 on a 48 px button makes a circle.
            button->setStyleSheet(
                QStringLiteral("QToolButton { background: %1; border-radius: 24px; border: %2; }")
                    .arg(fill.name(QColor::HexArgb),
                         reacted ? QStringLiteral("1.5px solid %1").arg(kind.color.name())
                                 : QStringLiteral("none")));
            // Worked out when the sheet is built, from the reactions the message had at that
            // moment, and then fixed for the life of the button.
            const QString value = zelkReactionValueToSend(kind, message.reactions);
            connect(button, &QToolButton::clicked, this, [this, react, value] {
                react(value);
                close(QStringLiteral("react"));
            });
            kinds->addWidget(button);
        }
        kinds->addStretch(1);
        column->addLayout(kinds);
        column->addSpacing(12);
        auto* rule = new QWidget;
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.25);"));
        column->addWidget(rule);
        column->addSpacing(6);
        column->addWidget(item(QStringLiteral("copyText"), QStringLiteral("content_copy"),
                               pick(french, "Copier le texte", "Copy text"), false, [this, copy] {
                                   close(QStringLiteral("copy"));
                                   copy();
                               }));
        if (canDelete)
            column->addWidget(item(QStringLiteral("deleteMessage"), QStringLiteral("delete"),
                                   pick(french, "Supprimer le message", "Delete message"), true,
                                   [this, remove] {
                                       close(QStringLiteral("delete"));
                                       remove();
                                   }));
    }

  private:
    // Builds one tappable row of icon and text. The row has no parent yet; it gets one when the
    // caller adds it to the column.
    QWidget* item(const QString& name, const QString& icon, const QString& text, bool danger,
                  std::function<void()> action)
    {
        auto* box = new ChatPressable;
        box->setObjectName(name);
        box->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(4, 10, 4, 10);
        row->setSpacing(12);
        const DeskTextTone tone = danger ? DeskTextTone::danger : DeskTextTone::text;
        row->addWidget(new DeskGlyph(icon, 20, tone));
        row->addWidget(new DeskLabel(text, DeskTextStyle(14, 500, tone)), 1);
        box->onClick = std::move(action);
        return box;
    }
    // Hides QWidget::close: inside this class, close with a string pops the sheet from its
    // navigator with that string as the result. Without a navigator around it, nothing happens.
    void close(const QString& result)
    {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(result);
    }
};

// Who gave the reactions of one kind.
class ReactorsSheet : public QWidget {
  public:
    ReactorsSheet(const ZelkReaction& kind, const QList<ZelkMessageReaction>& group, bool french)
    {
        setObjectName(QStringLiteral("reactorsSheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        auto* badge = new PlainLabel;
        badge->setFixedSize(44, 44);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(MaterialIcons::icon(kind.icon, kind.color, 24).pixmap(24, 24));
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;")
                                 .arg(tinted(kind.color, 0.14).name(QColor::HexArgb)));
        header->addWidget(badge);
        auto* titles = new QVBoxLayout;
        titles->addWidget(
            new DeskLabel(french ? kind.labelFr : kind.labelEn, DeskTextStyle(16, 600, DeskTextTone::text)));
        // Both languages form the plural alike here, with an s above one: 1 gives "1 reaction" and
        // 3 gives "3 reactions".
        const int count = static_cast<int>(group.size());
        auto* countLine = new DeskLabel(
            QString::number(count) + (french ? QStringLiteral(" réaction") : QStringLiteral(" reaction")) +
                (count > 1 ? QStringLiteral("s") : QString()),
            DeskTextStyle(13, 400, DeskTextTone::muted));
        countLine->setObjectName(QStringLiteral("reactorsCount"));
        titles->addWidget(countLine);
        header->addLayout(titles, 1);
        column->addLayout(header);
        column->addSpacing(16);
        for (const ZelkMessageReaction& reaction : group) {
            // A chat has two sides, so a reactor who is not the assistant is shown as the user.
            auto* who = new DeskLabel(reaction.reactorId == kZelkSenderId ? QStringLiteral("Zelk")
                                                                          : pick(french, "Vous", "You"),
                                      DeskTextStyle(14, 500, DeskTextTone::text));
            who->setObjectName(QStringLiteral("reactor"));
            who->setContentsMargins(0, 6, 0, 6);
            column->addWidget(who);
        }
    }
};
} // namespace

// The parameters are moved into the members before the body runs, so the body must read m_message
// and not message, which is left in a moved-from state. The callbacks may be empty: an empty
// onDelete removes the delete action, and an empty onReact makes reacting do nothing.
MessageBubble::MessageBubble(ZelkMessage message, ReactCallback onReact, std::function<void()> onDelete,
                             QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_onReact(std::move(onReact)),
      m_onDelete(std::move(onDelete)), m_french(currentlyFrench())
{
    setObjectName(QStringLiteral("messageBubble"));
    const bool user = isUserMessage();
    // Children that set no font of their own inherit this size, which gives the message's content
    // a fixed base independent of the application font.
    QFont scaled = font();
    scaled.setPixelSize(14);
    setFont(scaled);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, user ? 8 : 0, 8);
    row->setSpacing(0);
    // The leading stretch takes the free width and pushes the user's bubble to the right. The
    // assistant's side has no such stretch; its column takes the width itself, through the factor
    // given when it is added to the row.
    if (user)
        row->addStretch(1);
    else {
        row->addWidget(new ZelkAvatar, 0, Qt::AlignTop);
        row->addSpacing(10);
    }

    // Wraps surface, reactions, thumbs and time in one pressable box, so a long press or right
    // click that the children leave unhandled opens the actions. It has no onClick, so a plain
    // click does nothing.
    auto* column = new ChatPressable;
    column->setObjectName(QStringLiteral("messageColumn"));
    column->onLongPress = [this] { showMessageActions(); };
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    const Qt::Alignment side = user ? Qt::AlignRight : Qt::AlignLeft;

    // A message marked as a recap whose data the card can't show falls through to Markdown and
    // displays its content. buildRecap dereferences the data without a check and relies on this
    // test having passed.
    const bool recap = !user && m_message.type == u"recap" && RecapCard::canShow(m_message.data);
    auto* surface = new BubbleSurface(user);
    auto* inner = new QVBoxLayout(surface);
    inner->setContentsMargins(14, recap ? 12 : 10, 14, recap ? 7 : 10);
    if (user) {
        const QList<ChatTextPart> parts = splitChatText(m_message.content);
        auto* text = new PlainLabel;
        text->setObjectName(QStringLiteral("userText"));
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: white; font-size: 15px; background: transparent;"));
        // Rich text is used just when there is a link to make clickable. Otherwise the content
        // goes to the label as it was typed, without passing through HTML.
        const bool hasLink =
            std::any_of(parts.begin(), parts.end(), [](const ChatTextPart& p) { return p.isLink; });
        if (hasLink) {
            text->setTextFormat(Qt::RichText);
            text->setText(chatTextHtml(parts, QStringLiteral("#BFDBFE")));
            // With this off, the label emits linkActivated instead of opening the address itself,
            // so a click goes through openChatLink. The interaction flag allows clicking links but
            // not selecting text.
            text->setOpenExternalLinks(false);
            text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
            connect(text, &QLabel::linkActivated, this,
                    [](const QString& href) { openChatLink(QUrl(href)); });
        } else {
            text->setText(m_message.content);
        }
        inner->addWidget(text);
        surface->setMaximumWidth(520);
    } else if (recap) {
        // A layout of its own lets setFrench swap the card while the surface stays in place. It
        // must exist before buildRecap runs, and it stays null for every other kind of message.
        m_recapBox = new QVBoxLayout;
        m_recapBox->setContentsMargins(0, 0, 0, 0);
        inner->addLayout(m_recapBox);
        buildRecap();
        surface->setMaximumWidth(440);
        surface->setMinimumWidth(320);
    } else {
        inner->addWidget(new ChatMarkdownView(m_message.content));
    }
    m_column->addWidget(surface, 0, side);
    m_column->addSpacing(6);
    // Built once from the reactions the message came with. It holds icons and counts but no words,
    // so a change of language leaves it alone.
    if (!m_message.reactions.isEmpty())
        m_column->addWidget(buildReactionsBar(), 0, side);
    if (!user) {
        m_feedbackRow = new QWidget;
        m_feedbackRow->setObjectName(QStringLiteral("feedbackRow"));
        auto* feedbackLayout = new QHBoxLayout(m_feedbackRow);
        feedbackLayout->setContentsMargins(0, 0, 0, 0);
        feedbackLayout->setSpacing(4);
        m_column->addWidget(m_feedbackRow, 0, side);
        buildFeedbackRow();
    }
    // Created empty because refreshTime writes through m_time, so the label has to exist before
    // the first call.
    m_time = new DeskLabel(QString(), DeskTextStyle(11, 400, DeskTextTone::muted));
    m_time->setObjectName(QStringLiteral("messageTime"));
    refreshTime();
    m_column->addWidget(m_time, 0, side);
    row->addWidget(column, user ? 0 : 1, Qt::AlignTop);
}

// Taking an item out of the layout frees neither the item nor its widget, so both are deleted
// here. The widget goes at once, with no deferred delete, and that is why a call from the card's
// own handlers would be wrong.
void MessageBubble::buildRecap()
{
    // Rebuilt from a render of the list, never from inside the card.
    while (QLayoutItem* item = m_recapBox->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_recapBox->addWidget(new RecapCard(*m_message.data, m_french));
}

// An unchanged language returns early and keeps the existing widgets. The null checks stand for
// the kind of message: m_recapBox is set for recaps alone, m_feedbackRow for the assistant's
// messages alone. The message's own text is not translated.
void MessageBubble::setFrench(bool french)
{
    if (french == m_french)
        return;
    m_french = french;
    if (m_recapBox)
        buildRecap();
    if (m_feedbackRow)
        buildFeedbackRow();
    refreshTime();
}

// Takes the time from the platform's clock when one is registered and from the system otherwise.
// The label changes just when this is called; no timer here keeps it moving.
void MessageBubble::refreshTime()
{
    const QDateTime now =
        Platform::current().clock ? Platform::current().clock->now() : QDateTime::currentDateTime();
    m_time->setText(formatTime(m_message.createdAt, now, m_french));
}

QString MessageBubble::timeText() const
{
    return m_time->text();
}

// Divisions round down: 59 seconds is still "just now", 60 gives "1m", 3599 gives "59m", 7199
// gives "1h" and 86399 gives "23h". From 86400 on the date is shown. A creation time slightly
// ahead of the clock gives a negative count and so "just now", as does an invalid date, for which
// secsTo returns 0.
QString MessageBubble::formatTime(const QDateTime& createdAt, const QDateTime& now, bool french)
{
    const qint64 seconds = createdAt.secsTo(now);
    if (seconds < 60)
        return zelkText(french, QStringLiteral("just_now"));
    if (seconds < 3600)
        return QString::number(seconds / 60) + u'm';
    if (seconds < 86400)
        return QString::number(seconds / 3600) + u'h';
    // Both dates must be read in one time zone before their years are compared. A message of 31
    // December 23:30 UTC, seen where now is at UTC+1, falls on 1 January and belongs to the new
    // year. The year is written out only when it differs from the current one.
    const QDateTime local = createdAt.toTimeZone(now.timeZone());
    const QLocale locale = appLocale(french);
    const bool thisYear = local.date().year() == now.date().year();
    if (french)
        return locale.toString(local.date(),
                               thisYear ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy"));
    return locale.toString(local.date(), thisYear ? QStringLiteral("MMM d") : QStringLiteral("MMM d, yyyy"));
}

QWidget* MessageBubble::buildReactionsBar()
{
    // Groups by kind, in the order their kinds first occur.
    QList<QString> order;
    QHash<QString, QList<ZelkMessageReaction>> groups;
    for (const ZelkMessageReaction& reaction : m_message.reactions) {
        const QString key = zelkReactionFor(reaction.emoji).key;
        if (!groups.contains(key))
            order << key;
        groups[key] << reaction;
    }
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("reactionsBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(4);
    for (const QString& key : order) {
        const ZelkReaction& kind = zelkReactionFor(key);
        const int count = static_cast<int>(groups[key].size());
        auto* chip = new ChatPressable;
        chip->setObjectName(QStringLiteral("reaction_") + key);
        chip->setCursor(Qt::PointingHandCursor);
        // The selector names this one chip, so the border and background don't spread to the icon
        // and number inside it.
        chip->setStyleSheet(
            QStringLiteral("#reaction_%1 { background: rgba(128,128,128,0.10); border: 1px solid "
                           "rgba(128,128,128,0.25); border-radius: 12px; }")
                .arg(key));
        chip->setAttribute(Qt::WA_StyledBackground);
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(8, 3, 8, 3);
        chipRow->setSpacing(3);
        auto* icon = new PlainLabel;
        icon->setPixmap(MaterialIcons::icon(kind.icon, kind.color, 14).pixmap(14, 14));
        chipRow->addWidget(icon);
        // A lone reaction shows just its icon; the number appears from two on.
        if (count > 1) {
            auto* number = new DeskLabel(QString::number(count), DeskTextStyle(10, 500, DeskTextTone::text));
            number->setObjectName(QStringLiteral("reactionCount"));
            chipRow->addWidget(number);
        }
        // The value is computed at the click from the reactions the bubble holds, not stored when
        // the chip is built. The bubble itself doesn't change its reactions: it reports the
        // message id and the value, and leaves the rest to the callback.
        chip->onClick = [this, key] {
            if (m_onReact)
                m_onReact(m_message.id, zelkReactionValueToSend(zelkReactionFor(key), m_message.reactions));
        };
        chip->onLongPress = [this, key] { showReactors(key); };
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    if (!isUserMessage())
        layout->setContentsMargins(0, 4, 0, 4); // the avatar's column already indents the assistant's side
    return bar;
}

// Redraws the row from two members: a stored vote gives the thanks line, a vote on its way gives
// disabled thumbs, and neither gives live thumbs. Call it after changing either of them. The cast
// relies on the constructor having given the row a QHBoxLayout.
void MessageBubble::buildFeedbackRow()
{
    auto* layout = static_cast<QHBoxLayout*>(m_feedbackRow->layout());
    // A thumb's click leads here through sendFeedback, so the button being removed may still be
    // emitting its signal. deleteLater keeps it alive until control is back in the event loop; a
    // direct delete would destroy it in the middle of its own click.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    if (m_feedback) {
        layout->addWidget(new DeskGlyph(QStringLiteral("check_circle"), 13, DeskTextTone::muted));
        auto* thanks =
            new DeskLabel(zelkText(m_french, *m_feedback ? QStringLiteral("thanks_for_your_feedback")
                                                         : QStringLiteral("thanks_i_ll_improve")),
                          DeskTextStyle(11, 400, DeskTextTone::muted));
        thanks->setObjectName(QStringLiteral("feedbackThanks"));
        layout->addWidget(thanks);
        return;
    }
    auto thumb = [this](const QString& name, const QString& icon, const QString& tooltip, bool helpful) {
        // While a vote is being sent, the thumbs are both disabled and given an empty callback, so
        // neither can start another.
        auto* button = new DeskIconButton(
            icon, tooltip,
            m_sendingFeedback ? std::function<void()>() : [this, helpful] { sendFeedback(helpful); });
        button->setObjectName(name);
        button->setEnabled(!m_sendingFeedback);
        return button;
    };
    layout->addWidget(thumb(QStringLiteral("thumbUp"), QStringLiteral("thumb_up"),
                            zelkText(m_french, QStringLiteral("helpful")), true));
    layout->addWidget(thumb(QStringLiteral("thumbDown"), QStringLiteral("thumb_down"),
                            zelkText(m_french, QStringLiteral("not_helpful")), false));
}

// Lets one vote through at a time, and none after one has been accepted. The flag is set before
// the row is rebuilt, so the thumbs are already disabled when the request starts. A failed vote
// leaves m_feedback empty, and the user can try again.
void MessageBubble::sendFeedback(bool helpful)
{
    if (m_sendingFeedback || m_feedback)
        return;
    m_sendingFeedback = true;
    buildFeedbackRow();
    // The lambda captures nothing and takes its state as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in the temporary closure, which is gone
    // once this statement ends and before the request returns. Dropping the task doesn't cancel
    // it.
    [[maybe_unused]] auto task = [](QPointer<MessageBubble> self, qint64 id, bool vote) -> QCoro::Task<void> {
        // Held by the coroutine's frame, so the service stays alive until the request has
        // finished, even if the provider lets go of it.
        const std::shared_ptr<AskZelkService> service =
            ProviderContainer::current().read(askZelkServiceProvider);
        // Carries the outcome past the try block, so success and failure share the cleanup below.
        // An exception of any type counts as a failed send.
        bool sent = false;
        try {
            co_await service->sendFeedback(id, vote);
            sent = true;
        } catch (...) {
        }
        // The bubble may have been destroyed during the request. The QPointer is then null and
        // there is nothing left to update.
        if (!self)
            co_return;
        // Cleared before the rebuild, which reads it: after a failure the thumbs come back
        // enabled, and after a success m_feedback brings the thanks line.
        self->m_sendingFeedback = false;
        if (sent)
            self->m_feedback = vote;
        else
            ZelkSnackBar::show(self, zelkText(self->m_french, QStringLiteral("failed_to_send_feedback")),
                               ZelkSnackBar::Tone::Error);
        self->buildFeedbackRow();
    }(QPointer<MessageBubble>(this), m_message.id, helpful);
}

// Everything the sheet needs is copied first, and none of the callbacks captures this. A new
// render of the list may drop the bubble while its sheet is open, and the actions then still work.
void MessageBubble::showMessageActions()
{
    const ZelkMessage message = m_message;
    const ReactCallback onReact = m_onReact;
    const std::function<void()> onDelete = m_onDelete;
    const bool french = m_french;
    QPointer<QWidget> window = this->window();
    auto react = [onReact, id = message.id](const QString& value) {
        if (onReact)
            onReact(id, value);
    };
    // The text is copied even if the window has closed in the meantime; just the notice needs it.
    // The bar is also the timer's context object, so if it is destroyed within the two seconds,
    // the hide call is dropped.
    auto copy = [content = message.content, window, french] {
        QApplication::clipboard()->setText(content);
        if (window) {
            if (ZelkSnackBar* bar = ZelkSnackBar::show(window, pick(french, "Texte copié", "Text copied")))
                QTimer::singleShot(2000, bar, [bar] { bar->hide(); });
        }
    };
    // canDelete is taken from whether a delete callback was given, so the sheet never offers a
    // deletion that nobody would carry out.
    auto builder = [message, french, canDelete = static_cast<bool>(onDelete), react, copy, onDelete] {
        return new MessageActionsSheet(message, french, canDelete, react, copy, onDelete);
    };
    [[maybe_unused]] auto task = showZelkSheet<QString>(builder, this, {.maxWidth = 420});
}

// Collects the reactions with the same key mapping as the chips, so the list has as many entries
// as the chip counted. A kind without reactions would open a sheet with a count of 0 and no names.
void MessageBubble::showReactors(const QString& kindKey)
{
    QList<ZelkMessageReaction> group;
    for (const ZelkMessageReaction& reaction : m_message.reactions) {
        if (zelkReactionFor(reaction.emoji).key == kindKey)
            group << reaction;
    }
    // Copied by value, so the builder owns its kind and holds no reference into anything else.
    const ZelkReaction kind = zelkReactionFor(kindKey);
    const bool french = m_french;
    auto builder = [kind, group, french] { return new ReactorsSheet(kind, group, french); };
    [[maybe_unused]] auto task = showZelkSheet<QVariant>(builder, this, {.maxWidth = 420});
}
