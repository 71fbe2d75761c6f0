#include "features/ask_zelk/screens/ask_zelk_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/services/session_generation.h"
#include "core/utils/app_error_mapper.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/services/ask_zelk_links.h"
#include "features/ask_zelk/utils/ask_zelk_tutorial_keys.h"
#include "features/ask_zelk/widgets/chat_pressable.h"
#include "features/ask_zelk/widgets/message_bubble.h"
#include "features/ask_zelk/widgets/message_delete_dialogs.h"
#include "features/ask_zelk/widgets/recap_menu.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desktop_column.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/skeleton.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr int kAssistantSlot = 1;
constexpr int kColumnWidth = 780;
constexpr int kOlderThreshold = 300;
constexpr int kFollowThreshold = 200;
const QColor kAccent{0xFF0A66C2};

QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

struct Pair {
    const char* fr;
    const char* en;
};
const Pair kSuggestions[] = {
    {"Combien j'ai dépensé ce mois-ci ?", "How much did I spend this month?"},
    {"Où est-ce que je dépense le plus ?", "Where do I spend the most?"},
    {"Quelle est ma plus grosse dépense de la semaine ?", "What's my biggest expense this week?"},
    {"Combien il me reste sur mes comptes ?", "How much is left in my accounts?"},
    {"Aide-moi à créer un budget pour la nourriture", "Help me create a food budget"},
    {"Donne-moi des conseils pour épargner", "Give me tips to save money"},
};
const Pair kCapabilities[] = {
    {"Répond sur vos dépenses, revenus et soldes", "Answers about your spending, income and balances"},
    {"Compare les périodes et repère les écarts", "Compares periods and spots changes"},
    {"Crée un budget ou un objectif avec vous", "Creates a budget or a goal with you"},
    {"Donne des conseils adaptés à vos habitudes", "Gives advice suited to your habits"},
};

// Runs work the screen does not wait for; its failure is not the user's concern.
void startQuietly(QCoro::Task<void> task)
{
    [[maybe_unused]] auto detached = [](QCoro::Task<void> inner) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
        }
    }(std::move(task));
}

// One grey dot of the typing indicator, fading in and out.
class TypingDot : public QWidget {
  public:
    explicit TypingDot(int delayMs)
    {
        setFixedSize(8, 8);
        m_animation.setStartValue(0.3);
        m_animation.setEndValue(1.0);
        m_animation.setDuration(600);
        m_animation.setEasingCurve(QEasingCurve::InOutQuad);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
        QObject::connect(&m_animation, &QVariantAnimation::finished, this, [this] {
            m_animation.setDirection(m_animation.direction() == QAbstractAnimation::Forward
                                         ? QAbstractAnimation::Backward
                                         : QAbstractAnimation::Forward);
            m_animation.start();
        });
        QTimer::singleShot(delayMs, this, [this] { m_animation.start(); });
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor grey(0xFF8E8E93);
        grey.setAlphaF(m_animation.currentValue().isValid() ? m_animation.currentValue().toDouble() : 0.3);
        painter.setBrush(grey);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(rect());
    }

  private:
    QVariantAnimation m_animation;
};

// The input of the chat: one to six lines.
class ChatInput : public QPlainTextEdit {
  public:
    ChatInput()
    {
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabChangesFocus(true);
        QFont f = font();
        f.setPixelSize(15);
        setFont(f);
        // Beats the theme's field look in every state: its padding would leave the text no room in the bar.
        setStyleSheet(QStringLiteral("QPlainTextEdit,QPlainTextEdit:focus,QPlainTextEdit:disabled{"
                                     "background:transparent;border:none;padding:0px;margin:0px;}"));
        document()->setDocumentMargin(2);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { fitLines(); });
        fitLines();
    }
    void fitLines()
    {
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        lines = std::clamp(lines, 1, 6);
        setFixedHeight(lines * fontMetrics().lineSpacing() + 10);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fitLines();
    }
    // The app's style sheet gives the input its font once shown, and again with a theme: the height is
    // measured when the font comes, before the bar is laid out for the font the input was built with.
    void changeEvent(QEvent* event) override
    {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fitLines();
    }
};

// The placeholder bubbles shown while the conversation loads.
class SkeletonBubbles : public QWidget {
  public:
    SkeletonBubbles() { setMinimumHeight(200); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor grey = AppTheme::isDark(this) ? QColor(0xFF2C2C2E) : QColor(0xFFE9E9EB);
        QColor blue = kAccent;
        blue.setAlphaF(0.18);
        auto bubble = [&](int x, int y, int w, const QColor& c) {
            QPainterPath path;
            path.addRoundedRect(QRectF(x, y, w, 44), 18, 18);
            painter.fillPath(path, c);
        };
        bubble(12, 16, 220, grey);
        bubble(12, 16 + 44 + 12, 170, grey);
        bubble(width() - 12 - 190, 16 + 88 + 12 + 18, 190, blue);
    }
};
} // namespace

AskZelkScreen::AskZelkScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("askZelkScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget;
    outer->addWidget(m_content);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The conversation column.
    auto* conversation = new QWidget;
    auto* column = new QVBoxLayout(conversation);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* areaHost = new QWidget;
    areaHost->setObjectName(AskZelkTutorialKeys::conversation);
    m_area = new QStackedLayout(areaHost);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("askZelkMessagesList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are as tall as their width allows: a bar that comes and goes would make them reflow forever.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows = new QWidget;
    m_rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 8, 0, 8);
    m_rowsLayout->setSpacing(0);
    m_scroll->setWidget(m_rows);
    m_area->addWidget(m_scroll);

    m_skeleton = new Skeleton(new SkeletonBubbles);
    m_skeleton->setObjectName(QStringLiteral("askZelkSkeleton"));
    m_area->addWidget(m_skeleton);

    auto* welcomeScroll = new QScrollArea;
    welcomeScroll->setWidgetResizable(true);
    welcomeScroll->setFrameShape(QFrame::NoFrame);
    welcomeScroll->viewport()->setAutoFillBackground(false);
    m_welcome = new QWidget;
    m_welcome->setObjectName(QStringLiteral("askZelkWelcome"));
    m_welcomeLayout = new QVBoxLayout(m_welcome);
    m_welcomeLayout->setContentsMargins(24, 24, 24, 24);
    welcomeScroll->setWidget(m_welcome);
    m_area->addWidget(welcomeScroll);
    column->addWidget(new DesktopColumn(kColumnWidth, areaHost), 1);

    m_typing = new QWidget;
    m_typing->setObjectName(QStringLiteral("typingBubble"));
    {
        auto* typingRow = new QHBoxLayout(m_typing);
        typingRow->setContentsMargins(12, 4, 12, 4);
        auto* box = new QWidget;
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.14); border-radius: 14px;"));
        auto* dots = new QHBoxLayout(box);
        dots->setContentsMargins(12, 10, 12, 10);
        dots->setSpacing(4);
        for (int delay : {0, 200, 400})
            dots->addWidget(new TypingDot(delay));
        typingRow->addWidget(box);
        typingRow->addStretch(1);
    }
    column->addWidget(new DesktopColumn(kColumnWidth, m_typing));

    // The input box.
    auto* inputBox = new QWidget;
    inputBox->setObjectName(AskZelkTutorialKeys::input);
    inputBox->setAttribute(Qt::WA_StyledBackground);
    ThemeFollow::track(inputBox, [inputBox](bool dark) {
        inputBox->setStyleSheet(
            QStringLiteral(
                "#%1 { background: %2; border: 1px solid rgba(128,128,128,0.28); border-radius: 14px; }")
                .arg(AskZelkTutorialKeys::input,
                     dark ? QStringLiteral("#1F1F21") : QStringLiteral("#FFFFFF")));
    });
    auto* inputColumn = new QVBoxLayout(inputBox);
    inputColumn->setContentsMargins(14, 10, 10, 10);
    inputColumn->setSpacing(6);
    m_input = new ChatInput;
    m_input->setObjectName(QStringLiteral("askZelkInput"));
    m_input->installEventFilter(this);
    inputColumn->addWidget(m_input);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_recap = new QPushButton;
    m_recap->setObjectName(AskZelkTutorialKeys::recap);
    m_recap->setCursor(Qt::PointingHandCursor);
    // In the text's colour: the app's button look writes white, for a filled button.
    ThemeFollow::track(m_recap, [recap = m_recap](bool dark) {
        recap->setIcon(MaterialIcons::icon(QStringLiteral("bar_chart"), DeskPalette::accentText(dark), 16));
        recap->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid rgba(128,128,128,0.3); border-radius: "
                           "10px; padding: 4px 10px; background: transparent; font-size: 13px; "
                           "color: %1; }")
                .arg(DeskPalette::text(dark).name()));
    });
    connect(m_recap, &QPushButton::clicked, this, [this] { openRecapMenu(); });
    buttons->addWidget(m_recap);
    m_hint = new DeskLabel({}, DeskTextStyle(11, 400, DeskTextTone::muted));
    m_hint->setObjectName(QStringLiteral("askZelkHint"));
    buttons->addWidget(m_hint, 1);
    m_send = new QToolButton;
    m_send->setObjectName(AskZelkTutorialKeys::send);
    m_send->setFixedSize(32, 32);
    m_send->setCursor(Qt::PointingHandCursor);
    connect(m_send, &QToolButton::clicked, this, [this] { sendMessage(); });
    buttons->addWidget(m_send);
    inputColumn->addLayout(buttons);
    auto* inputHost = new QWidget;
    auto* inputMargins = new QVBoxLayout(inputHost);
    inputMargins->setContentsMargins(24, 8, 24, 20);
    inputMargins->addWidget(new DesktopColumn(kColumnWidth, inputBox));
    column->addWidget(inputHost);
    row->addWidget(conversation, 1);

    m_side = new QWidget;
    m_side->setObjectName(QStringLiteral("askZelkSidePanel"));
    m_side->setFixedWidth(300);
    m_side->setAttribute(Qt::WA_StyledBackground);
    m_side->setStyleSheet(
        QStringLiteral("#askZelkSidePanel { border-left: 1px solid rgba(128,128,128,0.22); }"));
    auto* sideScroll = new QScrollArea;
    sideScroll->setWidgetResizable(true);
    sideScroll->setFrameShape(QFrame::NoFrame);
    sideScroll->viewport()->setAutoFillBackground(false);
    auto* sideInner = new QWidget;
    m_sideLayout = new QVBoxLayout(sideInner);
    m_sideLayout->setContentsMargins(20, 20, 20, 20);
    m_sideLayout->setSpacing(6);
    sideScroll->setWidget(sideInner);
    auto* sideOuter = new QVBoxLayout(m_side);
    sideOuter->setContentsMargins(0, 0, 0, 0);
    sideOuter->addWidget(sideScroll);
    row->addWidget(m_side);
    m_side->setVisible(false);

    // The list is read from its newest end: its offset is kept from the bottom,
    // so older pages added above do not move what the reader sees.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    auto anchor = std::make_shared<int>(0);
    connect(bar, &QScrollBar::rangeChanged, this,
            [bar, anchor](int, int max) { bar->setValue(std::max(0, max - *anchor)); });
    connect(bar, &QScrollBar::valueChanged, this, [this, bar, anchor](int value) {
        *anchor = bar->maximum() - value;
        maybeLoadOlder();
    });

    connect(m_input, &QPlainTextEdit::textChanged, this, [this] {
        updateSendButton();
        if (!conversationLoaded())
            return;
        const bool typing = !m_input->toPlainText().isEmpty();
        const std::shared_ptr<ChatMessagesNotifier> notifier =
            ProviderContainer::current().notifier(chatMessagesProvider);
        startQuietly(notifier->sendTypingIndicator(typing));
    });

    ProviderContainer& c = ProviderContainer::current();
    auto rerender = [this](const auto&, const auto&) { render(); };
    m_subscriptions.push_back(c.listen(selectedBottomNavIndexProvider, rerender));
    m_subscriptions.push_back(c.listen(localizationProvider, rerender));
    m_subscriptions.push_back(c.listen(conversationProvider, rerender));
    m_subscriptions.push_back(c.listen(zelkTypingProvider, rerender));
    m_subscriptions.push_back(c.listen(askZelkMessagesSyncedProvider, rerender));
    m_subscriptions.push_back(c.listen(
        chatMessagesProvider, [this](const QList<ZelkMessage>& previous, const QList<ZelkMessage>& next) {
            onMessagesChanged(previous, next);
        }));
    render();
    // "Just now" becomes "1m", then "2m"... while the chat is on screen.
    auto* clock = new QTimer(this);
    clock->setInterval(kTimeRefreshMs);
    connect(clock, &QTimer::timeout, this, [this] {
        if (!isVisible())
            return;
        for (MessageBubble* bubble : std::as_const(m_bubbles))
            bubble->refreshTime();
    });
    clock->start();
}

AskZelkScreen::~AskZelkScreen() = default;

bool AskZelkScreen::isShown() const
{
    return ProviderContainer::current().read(selectedBottomNavIndexProvider) == kAssistantSlot;
}

bool AskZelkScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

bool AskZelkScreen::conversationLoaded() const
{
    return ProviderContainer::current().read(conversationProvider).hasValue();
}

std::optional<qint64> AskZelkScreen::conversationId() const
{
    const auto conversation = ProviderContainer::current().read(conversationProvider);
    if (!conversation.hasValue())
        return std::nullopt;
    return conversation.value().id;
}

QString AskZelkScreen::errorText() const
{
    const auto conversation = ProviderContainer::current().read(conversationProvider);
    if (!conversation.hasError())
        return {};
    const bool french = isFrench();
    if (AppErrorMapper::containsErrorKey(conversation.error(), QStringLiteral("AUTH_REQUIRED")))
        return zelkText(french, QStringLiteral("please_sign_in_to_use_zelk"));
    return AppErrorMapper::toUserMessage(
        conversation.error(), french ? QStringLiteral("fr") : QStringLiteral("en"),
        ErrorFallback{QStringLiteral("Unable to start conversation right now."),
                      QStringLiteral("Impossible de démarrer la conversation pour "
                                     "le moment.")});
}

void AskZelkScreen::render()
{
    const bool shown = isShown();
    m_content->setVisible(shown);
    if (!shown) {
        m_dirty = true;
        m_wasShown = false;
        m_focusInput = false;
        return;
    }
    if (!m_wasShown)
        m_focusInput = true;
    m_wasShown = true;
    m_dirty = false;
    ProviderContainer& c = ProviderContainer::current();
    const bool french = isFrench();
    const auto conversation = c.read(conversationProvider);
    if (conversation.hasValue() && !m_syncStarted) {
        m_syncStarted = true;
        QTimer::singleShot(0, this, [this] { startSync(); });
    }
    renderMessages();
    const QString error = errorText();
    const bool hasMessages = !m_bubbles.isEmpty();
    if (hasMessages)
        m_area->setCurrentIndex(0);
    else if (conversation.isLoading())
        m_area->setCurrentIndex(1);
    else if (c.read(askZelkMessagesSyncedProvider) || !error.isEmpty())
        m_area->setCurrentIndex(2);
    else
        m_area->setCurrentIndex(1);
    renderWelcome();
    renderSidePanel();
    m_typing->setVisible(c.read(zelkTypingProvider));
    m_hint->setText(zelkText(french, c.read(zelkTypingProvider)
                                         ? QStringLiteral("zelk_is_typing")
                                         : QStringLiteral("enter_to_send_shift_enter_for_a_new_line")));
    m_recap->setText(pick(french, "Récap", "Recap"));
    m_send->setToolTip(zelkText(french, QStringLiteral("send_2")));
    updateInputState();
}

void AskZelkScreen::updateInputState()
{
    const bool loaded = conversationLoaded();
    m_input->setEnabled(loaded);
    m_input->setPlaceholderText(zelkText(isFrench(), loaded ? QStringLiteral("ask_zelk_anything")
                                                            : QStringLiteral("loading_conversation_2")));
    m_recap->setEnabled(loaded);
    updateSendButton();
    if (m_focusInput && loaded) {
        m_focusInput = false;
        QTimer::singleShot(0, this, [this] {
            if (isShown() && m_input->isEnabled())
                m_input->setFocus(Qt::OtherFocusReason);
        });
    }
}

void AskZelkScreen::updateSendButton()
{
    const bool enabled = conversationLoaded() && !m_input->toPlainText().trimmed().isEmpty();
    m_send->setEnabled(enabled);
    m_send->setIcon(
        MaterialIcons::icon(QStringLiteral("arrow_upward"), enabled ? Qt::white : QColor(0xFF8E8E93), 18));
    m_send->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 9px; background: %1; }")
                              .arg(enabled ? kAccent.name() : QStringLiteral("rgba(128,128,128,0.18)")));
}

QList<MessageBubble*> AskZelkScreen::bubbles() const
{
    QList<MessageBubble*> result;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        if (auto* bubble = qobject_cast<MessageBubble*>(m_rowsLayout->itemAt(i)->widget()))
            result << bubble;
    }
    return result;
}

QString AskZelkScreen::areaShown() const
{
    switch (m_area->currentIndex()) {
    case 0:
        return QStringLiteral("list");
    case 1:
        return QStringLiteral("skeleton");
    default:
        return QStringLiteral("welcome");
    }
}

QStringList AskZelkScreen::quickReplyLabels() const
{
    QStringList labels;
    if (!m_quickReplies)
        return labels;
    for (const DeskLabel* label : m_quickReplies->findChildren<DeskLabel*>())
        labels << label->text();
    return labels;
}

QStringList AskZelkScreen::dateSeparators() const
{
    QStringList texts;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        QWidget* widget = m_rowsLayout->itemAt(i)->widget();
        if (widget && widget->objectName() == u"dateSeparator")
            texts << widget->findChild<DeskLabel*>()->text();
    }
    return texts;
}

void AskZelkScreen::renderMessages()
{
    const QList<ZelkMessage> messages = ProviderContainer::current().read(chatMessagesProvider);
    // Take every row out; bubbles of unchanged messages are put back as they are.
    QHash<qint64, MessageBubble*> previous = m_bubbles;
    m_bubbles.clear();
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        QWidget* widget = item->widget();
        if (widget && !qobject_cast<MessageBubble*>(widget))
            widget->deleteLater();
        delete item;
    }
    m_quickReplies = nullptr;
    m_rowsLayout->addStretch(1);
    if (m_loadingOlder) {
        auto* spinner = new QWidget;
        spinner->setObjectName(QStringLiteral("olderSpinner"));
        auto* spinnerRow = new QHBoxLayout(spinner);
        spinnerRow->setContentsMargins(0, 16, 0, 16);
        spinnerRow->addWidget(new ProgressSpinner(20, kAccent), 0, Qt::AlignCenter);
        m_rowsLayout->addWidget(spinner);
    }
    const QLocale frenchLocale(QLocale::French, QLocale::France);
    QString lastDay;
    const ZelkMessage* newest = nullptr;
    for (const ZelkMessage& message : messages) {
        if (message.deletedForAll || message.deletedForUser)
            continue;
        newest = &message;
        // Always French, whatever the application's language.
        const QString day =
            frenchLocale.toString(message.createdAt.toLocalTime().date(), QStringLiteral("d MMMM yyyy"));
        if (day != lastDay) {
            auto* separator = new QWidget;
            separator->setObjectName(QStringLiteral("dateSeparator"));
            auto* line = new QHBoxLayout(separator);
            line->setContentsMargins(12, 10, 12, 10);
            line->setSpacing(10);
            auto rule = [] {
                auto* r = new QWidget;
                r->setFixedHeight(1);
                r->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.22);"));
                return r;
            };
            line->addWidget(rule(), 1);
            line->addWidget(new DeskLabel(day, DeskTextStyle(12, 500, DeskTextTone::muted)));
            line->addWidget(rule(), 1);
            m_rowsLayout->addWidget(separator);
            lastDay = day;
        }
        MessageBubble* bubble = previous.take(message.id);
        if (bubble && bubble->message() != message) {
            bubble->deleteLater();
            bubble = nullptr;
        }
        if (!bubble) {
            std::function<void()> onDelete;
            if (!message.isFromZelk())
                onDelete = [this, message] { showDeleteDialog(message); };
            auto onReact = [](qint64 id, const QString& value) {
                const std::shared_ptr<ChatMessagesNotifier> notifier =
                    ProviderContainer::current().notifier(chatMessagesProvider);
                startQuietly(notifier->addReaction(id, value));
            };
            bubble = new MessageBubble(message, onReact, onDelete);
            bubble->setContentsMargins(12, 6, 12, 6);
        } else {
            bubble->setFrench(isFrench());
            bubble->refreshTime();
        }
        m_bubbles.insert(message.id, bubble);
        m_rowsLayout->addWidget(bubble);
    }
    for (MessageBubble* gone : std::as_const(previous))
        gone->deleteLater();
    if (newest) {
        const QList<QuickReply> replies = quickRepliesFor(*newest);
        if (!replies.isEmpty()) {
            m_quickReplies = buildQuickReplies(replies);
            m_rowsLayout->addWidget(m_quickReplies);
        }
    }
}

QList<AskZelkScreen::QuickReply> AskZelkScreen::quickRepliesFor(const ZelkMessage& message)
{
    if (!message.isFromZelk())
        return {};
    const bool french = isFrench();
    auto ask = [this, french](const char* fr, const char* en) {
        const QString question = pick(french, fr, en);
        return QuickReply{QStringLiteral("ask"), question, QStringLiteral("chat_bubble_outline"),
                          [this, question] {
                              m_input->setPlainText(question);
                              sendMessage();
                          }};
    };
    const QuickReply createBudget{QStringLiteral("createBudget"),
                                  zelkText(french, QStringLiteral("create_a_budget")), QStringLiteral("add"),
                                  [this] { AskZelkLinks::current().createBudget(this); }};
    const QuickReply seeStats{QStringLiteral("seeStats"), zelkText(french, QStringLiteral("see_my_stats")),
                              QStringLiteral("bar_chart"), [] {
                                  const std::shared_ptr<Router> router =
                                      ProviderContainer::current().read(routerProvider);
                                  [[maybe_unused]] auto task = router->push(QStringLiteral("/analytics"));
                              }};
    const QuickReply seeBudgets{QStringLiteral("seeBudgets"),
                                zelkText(french, QStringLiteral("see_my_budgets")),
                                QStringLiteral("account_balance_wallet"),
                                [] { openPlanningSection(ProviderContainer::current(), 0); }};
    const QString type = message.type;
    if (type == u"urgent_decision" || type == u"spending_pattern") {
        QList<QuickReply> replies{ask("Comment réduire mes dépenses ?", "How to reduce expenses?")};
        if (AskZelkLinks::current().createBudget)
            replies << createBudget;
        return replies << seeStats;
    }
    if (type == u"budget_alert")
        return {seeBudgets, ask("Comment stabiliser mes dépenses ?", "How to control spending?")};
    if (type == u"weekly_summary")
        return {seeStats, ask("Comment économiser ?", "How can I save money?")};
    if (type == u"daily_tip")
        return {ask("Un autre conseil", "More tips")};
    if (type == u"recap") {
        QList<QuickReply> replies;
        const QJsonValue previous =
            message.data ? message.data->value(QStringLiteral("previousRequest")) : QJsonValue();
        if (previous.isObject()) {
            const QJsonObject request = previous.toObject();
            replies << QuickReply{QStringLiteral("previousPeriod"),
                                  pick(french, "Période précédente", "Previous period"),
                                  QStringLiteral("history"), [this, request] { requestRecap(request); }};
        }
        replies << QuickReply{QStringLiteral("anotherRecap"), pick(french, "Autre récap", "Another recap"),
                              QStringLiteral("bar_chart"), [this] { openRecapMenu(); }};
        replies << seeStats;
        return replies;
    }
    return {};
}

QWidget* AskZelkScreen::buildQuickReplies(const QList<QuickReply>& replies)
{
    auto* block = new QWidget;
    block->setObjectName(AskZelkTutorialKeys::quickReplies);
    auto* flow = new FlowLayout(8);
    block->setLayout(flow);
    block->setContentsMargins(12 + 52, 0, 12, 10);
    for (const QuickReply& reply : replies) {
        auto* chip = new ChatPressable;
        chip->setObjectName(QStringLiteral("quickReply_") + reply.name);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAttribute(Qt::WA_StyledBackground);
        ThemeFollow::track(chip, [chip](bool dark) {
            chip->setStyleSheet(QStringLiteral("ChatPressable { background: %1; border-radius: 16px; }")
                                    .arg(withOpacity(kAccent, dark ? 0.2 : 0.08).name(QColor::HexArgb)));
        });
        auto* line = new QHBoxLayout(chip);
        line->setContentsMargins(12, 7, 14, 7);
        line->setSpacing(6);
        line->addWidget(new DeskGlyph(reply.icon, 15, DeskTextTone::accent));
        line->addWidget(new DeskLabel(reply.label, DeskTextStyle(13, 600, DeskTextTone::accent)));
        chip->onClick = reply.onTap;
        flow->addWidget(chip);
    }
    return block;
}

QWidget* AskZelkScreen::buildSuggestion(const QString& text, bool active, bool fullWidth)
{
    auto* chip = new ChatPressable;
    chip->setObjectName(QStringLiteral("suggestion"));
    chip->setProperty("active", active);
    chip->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setAttribute(Qt::WA_Hover);
    chip->setStyleSheet(
        QStringLiteral("ChatPressable { border: 1px solid rgba(128,128,128,0.28); border-radius: 10px; "
                       "background: transparent; } ChatPressable:hover { background: "
                       "rgba(10,102,194,0.08); }"));
    auto* line = new QHBoxLayout(chip);
    line->setContentsMargins(12, 8, 12, 8);
    auto* label = new DeskLabel(text, DeskTextStyle(13, 400, DeskTextTone::text));
    label->setWrap(fullWidth);
    line->addWidget(label, 1);
    if (fullWidth)
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (active)
        chip->onClick = [this, text] { sendSuggestion(text); };
    return chip;
}

void AskZelkScreen::renderWelcome()
{
    clearLayout(m_welcomeLayout);
    const bool french = isFrench();
    m_welcomeLayout->addStretch(1);
    auto* logo = new QWidget;
    logo->setFixedSize(56, 56);
    logo->setStyleSheet(QStringLiteral("border-image: url(:/assets/logo/logo.png);"));
    m_welcomeLayout->addWidget(logo, 0, Qt::AlignHCenter);
    m_welcomeLayout->addSpacing(14);
    auto* title = new DeskLabel(zelkText(french, QStringLiteral("hi_i_m_zelk")), DeskTextStyle(22, 600));
    title->setAlignment(Qt::AlignCenter);
    m_welcomeLayout->addWidget(title);
    m_welcomeLayout->addSpacing(6);
    const QString error = errorText();
    auto* subtitle = new DeskLabel(
        error.isEmpty() ? zelkText(french, QStringLiteral("your_financial_assistant_i_read_your_transac"))
                        : error,
        DeskTextStyle(14, 400, DeskTextTone::muted));
    subtitle->setObjectName(QStringLiteral("welcomeSubtitle"));
    subtitle->setWrap(true);
    subtitle->setAlignment(Qt::AlignCenter);
    m_welcomeLayout->addWidget(subtitle);
    m_welcomeLayout->addSpacing(18);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, Qt::AlignHCenter);
    chips->setLayout(flow);
    for (int i = 0; i < 4; ++i)
        flow->addWidget(buildSuggestion(pick(french, kSuggestions[i].fr, kSuggestions[i].en), true, false));
    m_welcomeLayout->addWidget(chips);
    m_welcomeLayout->addStretch(1);
}

void AskZelkScreen::renderSidePanel()
{
    clearLayout(m_sideLayout);
    const bool french = isFrench();
    const bool loaded = conversationLoaded();
    m_sideLayout->addWidget(
        new DeskLabel(zelkText(french, QStringLiteral("suggested_questions")), DeskTextStyle(13, 600)));
    for (const Pair& suggestion : kSuggestions)
        m_sideLayout->addWidget(buildSuggestion(pick(french, suggestion.fr, suggestion.en), loaded, true));
    m_sideLayout->addSpacing(18);
    m_sideLayout->addWidget(
        new DeskLabel(zelkText(french, QStringLiteral("what_zelk_can_do")), DeskTextStyle(13, 600)));
    for (const Pair& capability : kCapabilities) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new DeskGlyph(QStringLiteral("check"), 14, DeskTextTone::accent), 0, Qt::AlignTop);
        auto* text = new DeskLabel(pick(french, capability.fr, capability.en), DeskTextStyle(12.5, 400));
        text->setWrap(true);
        line->addWidget(text, 1);
        m_sideLayout->addLayout(line);
    }
    m_sideLayout->addSpacing(10);
    auto* notice =
        new DeskLabel(zelkText(french, QStringLiteral("zelk_can_make_mistakes_check_important_amoun")),
                      DeskTextStyle(11, 400, DeskTextTone::muted));
    notice->setWrap(true);
    m_sideLayout->addWidget(notice);
    m_sideLayout->addStretch(1);
}

void AskZelkScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_side->setVisible(width() >= kSidePanelWidth);
}

bool AskZelkScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            if (conversationLoaded())
                sendMessage();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AskZelkScreen::startSync()
{
    const std::optional<qint64> id = conversationId();
    if (!id)
        return;
    [[maybe_unused]] auto task = [](QPointer<AskZelkScreen> self, qint64 conversation) -> QCoro::Task<void> {
        ProviderContainer& c = ProviderContainer::current();
        const quint64 generation = SessionGeneration::current();
        c.notifier(askZelkMessagesSyncedProvider)->set(false);
        const std::shared_ptr<ChatMessagesNotifier> notifier = c.notifier(chatMessagesProvider);
        const std::shared_ptr<AskZelkSocketService> socket = c.read(askZelkSocketServiceProvider);
        startQuietly(socket->connect());
        const std::shared_ptr<AskZelkService> service = c.read(askZelkServiceProvider);
        try {
            QList<ZelkMessage> page = co_await service->getConversationMessages(conversation);
            if (SessionGeneration::isCurrent(generation))
                notifier->loadInitialMessages(std::move(page));
        } catch (...) {
        }
        if (self && SessionGeneration::isCurrent(generation))
            ProviderContainer::current().notifier(askZelkMessagesSyncedProvider)->set(true);
    }(QPointer<AskZelkScreen>(this), *id);
}

void AskZelkScreen::maybeLoadOlder()
{
    if (m_area->currentIndex() != 0 || m_loadingOlder || !m_hasMore)
        return;
    if (m_scroll->verticalScrollBar()->value() > kOlderThreshold)
        return;
    [[maybe_unused]] auto task = loadOlder();
}

QCoro::Task<void> AskZelkScreen::loadOlder()
{
    const QList<ZelkMessage> messages = ProviderContainer::current().read(chatMessagesProvider);
    const std::optional<qint64> conversation = conversationId();
    if (messages.isEmpty() || !conversation)
        co_return;
    QPointer<AskZelkScreen> self(this);
    m_loadingOlder = true;
    render();
    const qint64 oldest = messages.first().id;
    const quint64 generation = SessionGeneration::current();
    const std::shared_ptr<AskZelkService> service = ProviderContainer::current().read(askZelkServiceProvider);
    try {
        const QList<ZelkMessage> page = co_await service->getConversationMessages(*conversation, oldest);
        if (self && SessionGeneration::isCurrent(generation)) {
            if (page.isEmpty())
                m_hasMore = false;
            else {
                ProviderContainer::current().notifier(chatMessagesProvider)->prependOlder(page);
                if (page.size() < kPageSize)
                    m_hasMore = false;
            }
        }
    } catch (...) {
        // The next scroll near the top tries again.
    }
    if (!self)
        co_return;
    m_loadingOlder = false;
    render();
}

void AskZelkScreen::onMessagesChanged(const QList<ZelkMessage>& previous, const QList<ZelkMessage>& next)
{
    if (!isShown()) {
        m_dirty = true;
        return;
    }
    const bool follow = distanceFromBottom() < kFollowThreshold;
    render();
    if (previous.isEmpty() || next.isEmpty() || next.size() <= previous.size())
        return;
    if (next.last().id != previous.last().id && follow) {
        QTimer::singleShot(50, this, [this] {
            if (distanceFromBottom() < kFollowThreshold)
                scrollToBottom();
        });
    }
}

int AskZelkScreen::distanceFromBottom() const
{
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    return bar->maximum() - bar->value();
}

void AskZelkScreen::scrollToBottom()
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void AskZelkScreen::sendMessage()
{
    const QString text = m_input->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    const std::optional<qint64> conversation = conversationId();
    if (!conversation)
        return;
    const std::shared_ptr<ChatMessagesNotifier> notifier =
        ProviderContainer::current().notifier(chatMessagesProvider);
    const bool wasConnected = notifier->isConnected();
    m_input->clear();
    [[maybe_unused]] auto task = [](QPointer<AskZelkScreen> self, std::shared_ptr<ChatMessagesNotifier> chat,
                                    QString content, qint64 id, bool connected) -> QCoro::Task<void> {
        bool sent = false;
        try {
            sent = co_await chat->sendMessage(content, id);
        } catch (...) {
        }
        if (!self || !self->isShown())
            co_return;
        const bool french = self->isFrench();
        if (sent) {
            if (!connected)
                ZelkSnackBar::show(
                    self, zelkText(french, QStringLiteral("reconnecting_your_message_will_be_sent_as_so")));
            QTimer::singleShot(100, self, [self] {
                if (self)
                    self->scrollToBottom();
            });
            co_return;
        }
        if (self->m_input->toPlainText().isEmpty()) {
            self->m_input->setPlainText(content);
            self->m_input->moveCursor(QTextCursor::End);
        }
        ZelkSnackBar::show(self,
                           zelkText(french, QStringLiteral("message_not_sent_check_your_connection_and_t")),
                           ZelkSnackBar::Tone::Error);
    }(QPointer<AskZelkScreen>(this), notifier, text, *conversation, wasConnected);
}

void AskZelkScreen::sendSuggestion(const QString& question)
{
    if (!conversationLoaded())
        return;
    m_input->setPlainText(question);
    sendMessage();
}

void AskZelkScreen::openRecapMenu()
{
    if (!conversationLoaded())
        return;
    [[maybe_unused]] auto task = [](QPointer<AskZelkScreen> self) -> QCoro::Task<void> {
        const std::optional<QJsonObject> request = co_await showRecapMenu(self, self->isFrench());
        if (request && self && self->isShown())
            self->requestRecap(*request);
    }(QPointer<AskZelkScreen>(this));
}

void AskZelkScreen::requestRecap(QJsonObject request)
{
    [[maybe_unused]] auto task = [](QPointer<AskZelkScreen> self, QJsonObject recap) -> QCoro::Task<void> {
        const bool french = self->isFrench();
        const std::shared_ptr<ChatMessagesNotifier> chat =
            ProviderContainer::current().notifier(chatMessagesProvider);
        bool acknowledged = false;
        try {
            acknowledged =
                co_await chat->requestRecap(recap, french ? QStringLiteral("fr") : QStringLiteral("en"));
        } catch (...) {
        }
        if (!acknowledged && self && self->isShown())
            ZelkSnackBar::show(
                self,
                pick(french, "Le récap n'a pas pu être préparé. Vérifiez votre connexion et réessayez.",
                     "The recap could not be prepared. Check your connection and try again."),
                ZelkSnackBar::Tone::Error);
    }(QPointer<AskZelkScreen>(this), std::move(request));
}

void AskZelkScreen::showDeleteDialog(const ZelkMessage& message)
{
    [[maybe_unused]] auto task = [](QPointer<AskZelkScreen> self, qint64 id) -> QCoro::Task<void> {
        const bool french = self->isFrench();
        const std::optional<bool> forEveryone = co_await showMessageDeleteDialog(self, french);
        if (!forEveryone || !self)
            co_return;
        const std::shared_ptr<ChatMessagesNotifier> chat =
            ProviderContainer::current().notifier(chatMessagesProvider);
        const quint64 generation = SessionGeneration::current();
        try {
            co_await chat->deleteMessage(id, *forEveryone);
        } catch (...) {
            // The message stays; the user who asked for the deletion learns why it failed.
            const std::exception_ptr failure = std::current_exception();
            if (self && self->isShown() && SessionGeneration::isCurrent(generation))
                ZelkSnackBar::show(self,
                                   AppErrorMapper::toUserMessage(
                                       failure,
                                       self->isFrench() ? QStringLiteral("fr") : QStringLiteral("en"),
                                       ErrorFallback{QStringLiteral("The message could not be deleted."),
                                                     QStringLiteral("Le message n'a pas pu être supprimé.")}),
                                   ZelkSnackBar::Tone::Error);
        }
    }(QPointer<AskZelkScreen>(this), message.id);
}
