/*
 * Fixes one label style for section titles, upper-casing the text at construction.
 */
#include "features/guided_setup/widgets/setup_section_title.h"

SetupSectionTitle::SetupSectionTitle(const QString& text, QWidget* parent)
    : DeskLabel(text.toUpper(), DeskTextStyle(12, 700, DeskTextTone::muted, {}, 0.8), parent)
{
}
