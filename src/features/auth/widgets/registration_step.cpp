/*
 * Lays out the frame that registration steps share: a bar with the back arrow, a scrolling column
 * with titles and body, and a foot with the privacy link and buttons, all wrapped in an
 * EntryTheme. A derived step adds its rows to body() and then calls follow(), which writes the
 * texts and colours and repeats that on each change of language or look. The progress bar, the
 * link and the buttons exist only if asked for and are null otherwise, so each use of them tests
 * the pointer first.
 */
#include "features/auth/widgets/registration_step.h"

#include "core/localization/localization_notifier.h"
#include "features/auth/screens/privacy_policy.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_theme.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/theme/app_fonts.h"
#include "ui/widgets/app_back_button.h"
#include "ui/widgets/responsive_form_width.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

RegistrationStep::RegistrationStep(const QString& objectName, Buttons buttons, bool withPrivacyLink,
                                   std::optional<qreal> progress, QWidget* parent)
    : QWidget(parent), m_title(EntryFields::label(26, 800)), m_subtitle(EntryFields::label(15, 400))
{
    setObjectName(objectName);
    DeskKeyboard::markScope(this, true);
    auto* page = new QWidget;
    auto* pageRows = new QVBoxLayout(page);
    pageRows->setContentsMargins(0, 0, 0, 0);
    pageRows->setSpacing(0);

    auto* bar = new QWidget;
    bar->setFixedHeight(56);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 16, 0);
    barRow->addWidget(new AppBackButton(Qt::white));
    barRow->addStretch();
    pageRows->addWidget(bar);

    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The progress is a fraction from 0 to 1, shown in whole percent: 0.35 becomes 35.
    // QProgressBar ignores values outside its range, so 1.2 would not fill the bar.
    if (progress) {
        m_progress = new QProgressBar;
        m_progress->setObjectName(QStringLiteral("stepProgress"));
        m_progress->setRange(0, 100);
        m_progress->setValue(qRound(*progress * 100));
        m_progress->setTextVisible(false);
        m_progress->setFixedHeight(4);
        rows->addWidget(m_progress);
        rows->addSpacing(24);
    }
    m_title->setObjectName(QStringLiteral("stepTitle"));
    m_subtitle->setObjectName(QStringLiteral("stepSubtitle"));
    rows->addWidget(m_title);
    rows->addSpacing(8);
    rows->addWidget(m_subtitle);
    rows->addSpacing(24);
    // Nested in the column's layout, so widgets a step adds here become children of the column and
    // scroll with the titles.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    rows->addLayout(m_body);
    QScrollArea* scroll = EntryFields::scrollingColumn(column, 480, QMargins(24, 0, 24, 0), false);
    // A thin bar over the blue surface rather than the platform's boxed one.
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{background:transparent;width:6px;margin:0;}"
        "QScrollBar::handle:vertical{background:rgba(255,255,255,90);border-radius:3px;min-height:24px;}"
        "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
        "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"));
    // The stretch gives the scroll area all the spare height. The foot therefore stays at the
    // bottom of the page, and long content scrolls above it instead of pushing the buttons out.
    pageRows->addWidget(scroll, 1);

    auto* bottom = new QWidget;
    auto* bottomRows = new QVBoxLayout(bottom);
    bottomRows->setContentsMargins(24, 8, 24, 24);
    bottomRows->setSpacing(12);
    if (withPrivacyLink) {
        m_privacy = new QPushButton;
        m_privacy->setObjectName(QStringLiteral("privacyLink"));
        // Matches the text-button rule in EntryTheme's sheet. It is set before the sheet is
        // applied because Qt does not re-evaluate property selectors on its own when a property
        // changes later.
        m_privacy->setProperty("variant", QStringLiteral("text"));
        m_privacy->setCursor(Qt::PointingHandCursor);
        QFont underlined = AppFonts::text(14, 500);
        underlined.setUnderline(true);
        m_privacy->setFont(underlined);
        connect(m_privacy, &QPushButton::clicked, this, [this] { PrivacyPolicy::open(this); });
        bottomRows->addWidget(m_privacy, 0, Qt::AlignHCenter);
    }
    if (buttons != Buttons::None) {
        auto* buttonRow = new QHBoxLayout;
        buttonRow->setSpacing(12);
        // Both buttons get stretch 1 and share the row equally; without a back button the next
        // button fills it.
        if (buttons == Buttons::BackAndNext) {
            m_back = new QPushButton;
            m_back->setObjectName(QStringLiteral("stepBackButton"));
            m_back->setCursor(Qt::PointingHandCursor);
            m_back->setFont(AppFonts::text(16, 600));
            m_back->setFixedHeight(52);
            buttonRow->addWidget(m_back, 1);
        }
        // follow() writes the texts of the back button and the link but not of this one, so the
        // derived step sets it, normally in retranslate().
        m_next = new EntryButton(QString(), 22);
        m_next->setObjectName(QStringLiteral("stepNextButton"));
        buttonRow->addWidget(m_next, 1);
        bottomRows->addLayout(buttonRow);
    }
    // The column above is 480 wide inside 24 px of padding: the same here.
    pageRows->addWidget(new ResponsiveFormWidth(bottom, 480 + 2 * 24));

    // The page is handed over once it is complete. Until then its parts have no parent in this
    // step; from here on the step owns them through the theme widget.
    m_theme = new EntryTheme(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_theme);
}

QString RegistrationStep::title() const
{
    return m_title->text();
}

void RegistrationStep::setTitles(const QString& title, const QString& subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    // Hiding the label removes its line but not the fixed gaps around it: 8 + 24 = 32 px remain
    // between the title and the body.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void RegistrationStep::setButtonsState(bool nextEnabled, bool backEnabled, bool busy)
{
    if (m_next) {
        m_next->setBusy(busy);
        // Busy wins over nextEnabled: true and true leave the button disabled, which prevents a
        // second submission. It comes after setBusy() so that this line has the last word on the
        // enabled state.
        m_next->setEnabled(nextEnabled && !busy);
    }
    if (m_back)
        m_back->setEnabled(backEnabled);
}

bool RegistrationStep::isFrench() const
{
    // Read from the provider at each call and not stored, so text() gives the new language as soon
    // as the provider has changed.
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

QString RegistrationStep::languageCode() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

QString RegistrationStep::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

const EntryPalette& RegistrationStep::entryPalette() const
{
    // A reference into the EntryTheme, whose contents change at its next switch. Copy the palette
    // to keep the old colours.
    return m_theme->entryPalette();
}

// Meant to be called once, from the derived step and after its own widgets exist: retranslate() is
// pure virtual and cannot be reached from this class's constructor. A second call would add
// another connection and restyle twice per change.
void RegistrationStep::follow()
{
    connect(m_theme, &EntryTheme::lookChanged, this, &RegistrationStep::restyle);
    // Covers later changes of language, while the lines after it write the texts for the present
    // one. retranslate() comes last in both places, so a step can replace the shared texts with
    // its own.
    m_language = ProviderContainer::current().listen(localizationProvider, [this](const auto&, const auto&) {
        if (m_privacy)
            m_privacy->setText(text(QStringLiteral("your_data_explained")));
        if (m_back)
            m_back->setText(text(QStringLiteral("back")));
        retranslate();
    });
    if (m_privacy)
        m_privacy->setText(text(QStringLiteral("your_data_explained")));
    if (m_back)
        m_back->setText(text(QStringLiteral("back")));
    retranslate();
    // Needed because the theme sent its first lookChanged during its own construction, before the
    // connection above existed.
    restyle();
}

// An override has to call this version too, or the titles, link and buttons keep their old
// colours. The connection in follow() goes through the virtual call and so reaches the override.
void RegistrationStep::restyle()
{
    const EntryPalette& colours = entryPalette();
    const auto css = &EntryPalette::css;
    // A widget's own sheet outranks that of an ancestor, so the subtitle gets the palette's
    // secondary colour although EntryTheme's sheet makes labels plain white on blue.
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(css(colours.foreground)));
    m_subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(css(colours.secondary)));
    if (m_progress)
        m_progress->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:2px;}"
                                                 "QProgressBar::chunk{background:%2;border-radius:2px;}")
                                      .arg(css(colours.fieldBorder), css(colours.accent)));
    if (m_privacy)
        m_privacy->setStyleSheet(
            QStringLiteral("QPushButton{color:%1;background:transparent;border:none;padding:6px;}")
                .arg(css(colours.foreground)));
    if (m_back)
        m_back->setStyleSheet(
            // Neither the vertical padding of the theme's buttons (within 52 px and a border, it left less
            // than a line) nor their smaller text: the same text as Next beside it.
            QStringLiteral("QPushButton{color:%1;background:transparent;border:1.5px solid %1;"
                           "border-radius:12px;padding:0 16px;font-size:16px;font-weight:600;}"
                           "QPushButton:disabled{color:%2;border-color:%2;}")
                .arg(css(colours.accent), css(colours.disabledForeground)));
    if (m_next)
        m_next->setLook({colours.accent, colours.onAccent, colours.disabledBackground,
                         colours.disabledForeground, 52, 12});
}
