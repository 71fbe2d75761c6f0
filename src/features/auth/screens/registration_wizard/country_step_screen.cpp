/*
 * Lets the user pick a country from a list loaded by a provider and writes its id to the shared
 * registration form on the way to the next step. The state is the latest load result and the
 * chosen country; render rebuilds the one widget in the slot from both, as an error with a retry,
 * a placeholder or the country field. A press on the field opens the picker sheet, whose result
 * comes back as an index, goes through choose and leads to another render. Changes of language and
 * look end in render too.
 */
#include "features/auth/screens/registration_wizard/country_step_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/reference_list_providers.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_palette.h"
#include "features/auth/widgets/load_error_retry.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/country_flag_icon.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QColor kDoneBlue(0xFF0A66C2);

// The sheet's list: one row per country in the server's order, the chosen one
// in the primary colour and bold; a tap closes the sheet with that country's index.
class CountryPicker : public QWidget {
  public:
    // Needs the list only while building: the rows keep their index, not a reference to a country.
    // With no chosenId no row is marked.
    CountryPicker(const QList<Country>& countries, std::optional<qint64> chosenId, const QString& doneText)
    {
        setObjectName(QStringLiteral("countryPicker"));
        const bool dark = AppTheme::isDark();
        const QColor normal = dark ? QColor(Qt::white) : QColor(0xFF1F2937);
        const QColor primary = AppTheme::theme(dark).colorScheme.primary;
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(12, 12, 12, 12);
        rows->setSpacing(2);
        for (qsizetype index = 0; index < countries.size(); ++index) {
            const Country& country = countries.at(index);
            const bool isChosen = chosenId && *chosenId == country.id;
            auto* row = new QPushButton;
            row->setObjectName(QStringLiteral("countryRow"));
            row->setCursor(Qt::PointingHandCursor);
            row->setFixedHeight(52);
            row->setAccessibleName(country.name);
            DeskFocusRing::setRadius(row, 10);
            DeskKeyboard::markSelectedChoice(row, isChosen);
            row->setStyleSheet(
                QStringLiteral("QPushButton{background:transparent;border:none;border-radius:10px;}"
                               "QPushButton:hover{background:rgba(127,127,127,0.12);}"));
            auto* inside = new QHBoxLayout(row);
            inside->setContentsMargins(12, 0, 12, 0);
            inside->setSpacing(14);
            auto* flag = new CountryFlagIcon(country.code, 28);
            flag->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(flag);
            auto* name = new PlainLabel(country.name);
            name->setAttribute(Qt::WA_TransparentForMouseEvents);
            name->setFont(AppFonts::text(16, isChosen ? 700 : 400));
            name->setStyleSheet(QStringLiteral("color:%1;background:transparent;")
                                    .arg(EntryPalette::css(isChosen ? primary : normal)));
            inside->addWidget(name, 1);
            QObject::connect(row, &QPushButton::clicked, this, [this, index] {
                // The navigator is looked up at the click, because the picker is not yet in the
                // sheet while its constructor runs. The index goes out as an int to match
                // showZelkSheet<int>.
                if (PageNavigator* navigator = PageNavigator::of(this))
                    navigator->pop(QVariant::fromValue(int(index)));
            });
            rows->addWidget(row);
        }
        rows->addStretch();
        DeskKeyboard::markChoiceList(list, true);
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));
        area->viewport()->setAutoFillBackground(false);
        area->setWidget(list);

        auto* done = new QPushButton(doneText);
        done->setObjectName(QStringLiteral("countryPickerDone"));
        done->setCursor(Qt::PointingHandCursor);
        done->setFixedHeight(50);
        done->setFont(AppFonts::text(16, 600));
        done->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:12px;}")
                .arg(EntryPalette::css(kDoneBlue)));
        // Pops without an index, which runPicker takes as nothing picked, so the earlier choice
        // stays.
        QObject::connect(done, &QPushButton::clicked, this, [this] {
            if (PageNavigator* navigator = PageNavigator::of(this))
                navigator->pop();
        });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 16);
        layout->addWidget(area, 1);
        auto* doneRow = new QHBoxLayout;
        doneRow->setContentsMargins(16, 0, 16, 0);
        doneRow->addWidget(done);
        layout->addLayout(doneRow);
    }
};
} // namespace

CountryStepScreen::CountryStepScreen(std::function<void()> onNext, std::function<void()> onBack,
                                     QWidget* parent)
    : RegistrationStep(QStringLiteral("countryStepScreen"), Buttons::BackAndNext, true, std::nullopt, parent),
      m_onNext(std::move(onNext)), m_slot(new QWidget)
{
    // The slot and its layout must stand before the subscription below, since its callback renders
    // into them.
    auto* slotLayout = new QVBoxLayout(m_slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    body()->addWidget(m_slot);
    connect(nextButton(), &QPushButton::clicked, this, &CountryStepScreen::handleNext);
    connect(backButton(), &QPushButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    ProviderContainer& container = ProviderContainer::current();
    m_countriesSub =
        container.listen(countriesProvider, [this](const auto&, const AsyncValue<QList<Country>>& next) {
            m_countries = next;
            render();
        });
    // Listening comes before this read, so no change can fall between the two; the read supplies
    // the state already there.
    m_countries = container.read(countriesProvider);
    follow();
    render();
}

void CountryStepScreen::handleNext()
{
    if (!m_chosen)
        return;
    // The form is written before m_onNext, which moves the wizard on and can retire this widget.
    // Only the id is passed, not the name or the code.
    ProviderContainer::current().notifier(registrationFormProvider)->updateCountry(m_chosen->id);
    if (m_onNext)
        m_onNext();
}

// The country is copied, so the choice outlives the list it came from, and a reload of the list
// does not clear it.
void CountryStepScreen::choose(const Country& country)
{
    m_chosen = country;
    render();
}

void CountryStepScreen::showCountryPicker()
{
    if (m_countries.hasValue())
        startDetached(runPicker(m_countries.value()));
}

QCoro::Task<void> CountryStepScreen::runPicker(QList<Country> countries)
{
    // The coroutine owns its copy of the list and the picker is built from that same copy. The
    // index that comes back therefore still matches when the provider has delivered a new list
    // while the sheet was open.
    QPointer<CountryStepScreen> guard(this);
    const std::optional<qint64> chosenId = m_chosen ? std::optional<qint64>(m_chosen->id) : std::nullopt;
    const QString doneText = text(QStringLiteral("done"));
    const std::function<QWidget*()> picker = [countries, chosenId, doneText] {
        return new CountryPicker(countries, chosenId, doneText);
    };
    // The height limit is 70% of the window at the moment of opening: a window of 1000 px gives
    // 700.
    const ZelkSheetConstraints bounds{.maxWidth = 480, .maxHeight = 0.7 * window()->height()};
    const std::optional<int> picked = co_await showZelkSheet<int>(picker, this, bounds);
    // No result, or an index outside the list, changes nothing; with 3 countries 0 to 2 pass. The
    // guard is tested first because choose touches the screen.
    if (!guard || !picked || *picked < 0 || *picked >= countries.size())
        co_return;
    choose(countries.at(*picked));
}

void CountryStepScreen::render()
{
    // The field is drawn anew; the focus the picker gave back to it stays on it.
    const bool fieldFocused = m_field && m_field->hasFocus();
    // The old widget can be the source of the click that led here, as with the retry view, so it
    // is deleted later rather than at once. The focus is read before this because hiding takes it
    // away.
    if (m_shown) {
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_field = nullptr;
    // An error is tested first and so wins over a list held at the same time; with neither, the
    // placeholder shows.
    if (m_countries.hasError()) {
        m_shown = new LoadErrorRetry(isFrench(),
                                     [] { ProviderContainer::current().invalidate(countriesProvider); });
    } else if (!m_countries.hasValue()) {
        // As high as the field (76), so the page does not jump when the list arrives.
        m_shown = new Skeleton(new SkeletonBox(std::nullopt, 76, 12));
    } else {
        m_shown = nullptr;
        m_field = new QPushButton;
        m_field->setObjectName(QStringLiteral("countryField"));
        DeskKeyboard::markField(m_field);
        m_field->setCursor(Qt::PointingHandCursor);
        m_field->setFixedHeight(76);
        const EntryPalette& colours = entryPalette();
        const auto css = &EntryPalette::css;
        m_field->setStyleSheet(QStringLiteral("QPushButton#countryField{background:%1;border:1px solid %2;"
                                              "border-radius:12px;}")
                                   .arg(css(colours.fieldFill), css(colours.fieldBorder)));
        auto* row = new QHBoxLayout(m_field);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(14);
        if (m_chosen) {
            auto* flag = new CountryFlagIcon(m_chosen->code, 32);
            flag->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(flag);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* small = EntryFields::label(12, 500);
        small->setText(text(QStringLiteral("country")));
        small->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(css(colours.secondary)));
        auto* name = EntryFields::label(16, 600);
        name->setObjectName(QStringLiteral("countryName"));
        name->setText(m_chosen ? m_chosen->name : QString());
        name->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(css(colours.foreground)));
        texts->addStretch();
        texts->addWidget(small);
        texts->addWidget(name);
        texts->addStretch();
        row->addLayout(texts, 1);
        auto* arrow = new PlainLabel(MaterialIcons::glyph(QStringLiteral("keyboard_arrow_down")));
        arrow->setFont(MaterialIcons::font(24));
        arrow->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(css(colours.foreground)));
        row->addWidget(arrow);
        // Has to come after addLayout: the labels in texts get m_field as their parent only when
        // their layout joins row, and findChildren would miss them before that. The flag leaves
        // clicks on the inner widgets to the button.
        for (QWidget* inner : m_field->findChildren<QWidget*>())
            inner->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_field, &QPushButton::clicked, this, &CountryStepScreen::showCountryPicker);
    }
    if (m_field)
        m_shown = m_field;
    m_slot->layout()->addWidget(m_shown);
    setButtonsState(m_chosen.has_value(), true, false);
    // A widget added to the layout of a visible page is not shown at once, so the field is shown
    // by hand before it takes the focus. While an error or the placeholder is up there is no field
    // to focus.
    if (fieldFocused && m_field) {
        m_field->show();
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void CountryStepScreen::retranslate()
{
    setTitles(text(QStringLiteral("your_country")), text(QStringLiteral("zelk_available")));
    nextButton()->setLabel(text(QStringLiteral("next")));
    // The field's caption is written while it is built and the error view gets the language in its
    // constructor, so new texts need a new build. The chosen country keeps the name it was loaded
    // with.
    render();
}

void CountryStepScreen::restyle()
{
    RegistrationStep::restyle();
    // The field's colours are fixed in its style sheets when it is built, so a new look needs a
    // rebuild.
    render();
}
