/*
 * Builds the help sheet as a column: title, short introduction, up to two contact tiles and a
 * Close button. A tile is created only when SupportContacts returns a non-empty value for it.
 * Tapping a tile pops the enclosing page with the contact's number, while Close pops it with no
 * value. Both look up the navigator at the moment of the tap, so the sheet can be built before it
 * is placed in a page. hasContacts tests the same two values as the constructor, so the two agree
 * on whether a tile exists.
 */
#include "features/profile/widgets/help_support_sheet.h"

#include "core/localization/text_tables.h"
#include "features/profile/utils/support_contacts.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// The icon and texts are child widgets laid out in a row, so paintEvent draws only the card behind
// them.
class ContactTile : public DeskHoverable {
  public:
    ContactTile(const QString& icon, const QColor& color, const QString& label, const QString& detail)
        : DeskHoverable(150, nullptr)
    {
        setMinimumHeight(64);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        auto* glyph = new DeskGlyph(icon, 24, DeskTextTone::text, 36);
        glyph->setColor(color);
        row->addWidget(glyph);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskLabel(label, DeskTextStyle(15, 600)));
        texts->addWidget(new DeskLabel(detail, DeskTextStyle(13, 400, DeskTextTone::muted)));
        row->addLayout(texts, 1);
        row->addWidget(new DeskGlyph(QStringLiteral("arrow_forward_ios"), 14, DeskTextTone::muted));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath card;
        // The half-pixel inset keeps the antialiased edge inside the widget: a tile 300 wide is
        // filled from 0.5 to 299.5.
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(card, DeskSettingsGroup::fill(dark));
        if (hoverLevel() > 0) {
            QColor tint = DeskSettingsRow::hoverTint(dark);
            // The tint's own alpha is scaled rather than replaced, so it fades in with the hover:
            // at level 0.5 it has half its full strength.
            tint.setAlphaF(tint.alphaF() * hoverLevel());
            p.fillPath(card, tint);
        }
    }
};
} // namespace

HelpSupportSheet::HelpSupportSheet(bool french, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("helpSupportSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);
    auto* title = new QHBoxLayout;
    title->setSpacing(10);
    title->addWidget(new DeskGlyph(QStringLiteral("support_agent"), 26, DeskTextTone::accent));
    title->addWidget(new DeskLabel(zelkText(french, QStringLiteral("help_support")), DeskTextStyle(19, 700)),
                     1);
    column->addLayout(title);
    auto* intro = new DeskLabel(french ? QStringLiteral("Contactez-nous pour toute question ou aide")
                                       : QStringLiteral("Contact us for any questions or support"),
                                DeskTextStyle(14, 400, DeskTextTone::muted));
    intro->setWrap(true);
    column->addWidget(intro);
    // Only the contacts the build sets have a tile.
    if (!SupportContacts::phoneCompact().isEmpty()) {
        // The compact number decides whether the tile exists, but the display form is what it
        // shows.
        m_whatsApp = new ContactTile(QStringLiteral("chat"), QColor(0xFF25D366), QStringLiteral("WhatsApp"),
                                     SupportContacts::phoneDisplay());
        m_whatsApp->setObjectName(QStringLiteral("whatsAppTile"));
    }
    if (!SupportContacts::email().isEmpty()) {
        m_email = new ContactTile(QStringLiteral("email"), QColor(0xFF0A66C2), QStringLiteral("Email"),
                                  SupportContacts::email());
        m_email->setObjectName(QStringLiteral("emailTile"));
    }
    // The order of this list is the order on screen, WhatsApp above Email. A contact that is not
    // set is still a null pointer here and is skipped.
    for (auto [tile, contact] : {std::pair{m_whatsApp, WhatsApp}, std::pair{m_email, Email}}) {
        if (!tile)
            continue;
        DeskHoverable* self = tile;
        // The handler keeps its own copies of the tile pointer and the contact, because the loop's
        // variables are gone when the tap comes. The result is a plain int, 1 for WhatsApp and 2
        // for Email, so the opener must read an int and not the enum.
        tile->setOnTap([self, contact = contact] {
            if (PageNavigator* navigator = PageNavigator::of(self))
                navigator->pop(QVariant::fromValue(int(contact)));
        });
        column->addWidget(tile);
    }
    column->addSpacing(4);
    auto* close = new DeskButton(
        {.label = french ? QStringLiteral("Fermer") : QStringLiteral("Close"), .onPressed = [this] {
             if (PageNavigator* navigator = PageNavigator::of(this))
                 navigator->pop();
         }});
    close->setObjectName(QStringLiteral("helpCloseButton"));
    column->addWidget(close);
}

bool HelpSupportSheet::hasContacts()
{
    return !SupportContacts::phoneCompact().isEmpty() || !SupportContacts::email().isEmpty();
}
