/*
 * Shows a centred column of labels whose texts are partly fixed and partly translated. The
 * constructor sets the name and the version once, fills the rest through retranslate, then
 * subscribes to the language so that each change runs retranslate again.
 */
#include "features/profile/widgets/about_bottom_sheet.h"

#include "core/config/app_config.h"
#include "core/localization/localization_notifier.h"
#include "features/profile/utils/support_contacts.h"
#include "ui/kit/desk_label.h"

#include <QDate>
#include <QVBoxLayout>

AboutBottomSheet::AboutBottomSheet(QWidget* parent)
    : QWidget(parent), m_tagline(new DeskLabel({}, DeskTextStyle(15, 500, DeskTextTone::muted))),
      m_version(new DeskLabel({}, DeskTextStyle(12, 600, DeskTextTone::accent))),
      m_description(new DeskLabel({}, DeskTextStyle(14, 400))),
      m_legal(new DeskLabel({}, DeskTextStyle(11, 400, DeskTextTone::muted)))
{
    setObjectName(QStringLiteral("aboutSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(10);
    auto* name = new DeskLabel(QStringLiteral("Zelk"), DeskTextStyle(30, 800));
    // The labels are created without a parent; adding them to the layout installed on this widget
    // makes the widget their owner. The order of the list is their order from top to bottom.
    for (DeskLabel* label : {name, m_tagline, m_version, m_description, m_legal}) {
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
    }
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    m_description->setWrap(true);
    m_legal->setWrap(true);
    const AppConfig& config = AppConfig::current();
    // Set once, because the label is the same in both languages; retranslate leaves it alone.
    m_version->setText(SupportContacts::versionLabel(config.nameVersion(), config.codeVersion()));
    // Fills the labels right away, without relying on the subscription to report the current
    // language.
    retranslate();
    // The callback captures this widget, so the subscription is held in a member and does not
    // outlive it. The values passed in are ignored, since retranslate reads the language itself.
    m_language = ProviderContainer::current().listen(
        localizationProvider, [this](const AppLanguage&, const AppLanguage&) { retranslate(); });
}

QString AboutBottomSheet::versionText() const
{
    return m_version->text();
}

void AboutBottomSheet::retranslate()
{
    // Any language other than French gets the English texts.
    const bool fr = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
    m_tagline->setText(fr ? QStringLiteral("Votre assistant financier intelligent")
                          : QStringLiteral("Your smart financial assistant"));
    m_description->setText(
        fr ? QStringLiteral("ZELK vous aide à gérer vos finances personnelles avec intelligence. Suivez vos "
                            "dépenses, créez des budgets et atteignez vos objectifs financiers.")
           : QStringLiteral(
                 "ZELK helps you manage your personal finances intelligently. Track your expenses, "
                 "create budgets and achieve your financial goals."));
    // Read at each call, so the notice carries the year of the last translation, not one fixed at
    // build time.
    const int year = QDate::currentDate().year();
    m_legal->setText(fr ? QStringLiteral("© %1 Zelk. Tous droits réservés.").arg(year)
                        : QStringLiteral("© %1 Zelk. All rights reserved.").arg(year));
}
