/*
 * Keeps the shared controller and the language for the step pages, and looks up their wording in
 * French for any language but "en".
 */
#include "features/guided_setup/widgets/steps/setup_step_view.h"

#include "core/localization/text_tables.h"
#include "features/guided_setup/providers/guided_setup_controller.h"

SetupStepView::SetupStepView(std::shared_ptr<GuidedSetupController> setup, QString lang, QWidget* parent)
    : SetupStepLayout(parent), m_controller(std::move(setup)), m_lang(std::move(lang))
{
}

QString SetupStepView::text(const char* key) const
{
    return zelkText(french(), QString::fromLatin1(key));
}
