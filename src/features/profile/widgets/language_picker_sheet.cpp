/*
 * Builds the language sheet from a header and two rows, English above French, and checks the row
 * that matches the language passed in. Each row gives its language as an int to SheetPickRow,
 * which closes the sheet with it; nothing here changes the app's language. The rows sit in a
 * widget of their own, so the choice list marked for the keyboard holds them and not the header.
 */
#include "features/profile/widgets/language_picker_sheet.h"

#include "features/profile/widgets/sheet_pick_row.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_window_header.h"
#include "ui/widgets/language_switcher.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor kBrandBlue(0xFF0A66C2);

// A small tinted circle with the language code in capitals.
class LanguageCodeBadge : public QWidget {
  public:
    explicit LanguageCodeBadge(const QString& code) : m_code(code.toUpper()) { setFixedSize(32, 32); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = kBrandBlue;
        tint.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        // One pixel less on the right and bottom keeps the circle's edge within the 32 by 32
        // badge.
        p.drawEllipse(rect().adjusted(0, 0, -1, -1));
        QFont font = DeskTextStyle(12, 700).font();
        p.setFont(font);
        p.setPen(kBrandBlue);
        p.drawText(rect(), Qt::AlignCenter, m_code);
    }

  private:
    QString m_code;
};

// The base class receives the enum value as an int, so whoever opened the sheet has to convert it
// back to AppLanguage.
class LanguageRow : public SheetPickRow {
  public:
    LanguageRow(AppLanguage language, bool checked)
        : SheetPickRow(QVariant::fromValue(int(language)), checked)
    {
        setObjectName(QStringLiteral("language-") + appLanguageCode(language));
        setMinimumHeight(52);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(12);
        row->addWidget(new LanguageCodeBadge(appLanguageCode(language)));
        row->addWidget(new DeskLabel(LanguageSwitcher::displayName(language), DeskTextStyle(15, 500)), 1);
        // The check is created only here and never toggled: a row's state is fixed for its
        // lifetime, since a choice closes the sheet.
        if (checked) {
            auto* check = new DeskGlyph(QStringLiteral("check_circle"), 20, DeskTextTone::accent);
            check->setObjectName(QStringLiteral("languageCheck"));
            row->addWidget(check);
        }
    }
};
} // namespace

// The title's language follows `current`, the same value that decides the checked row.
LanguagePickerSheet::LanguagePickerSheet(AppLanguage current, QWidget* parent)
    : QWidget(parent), m_current(current),
      m_header(new DeskWindowHeader(current == AppLanguage::french ? QStringLiteral("Choisir la langue")
                                                                   : QStringLiteral("Select Language")))
{
    setObjectName(QStringLiteral("languagePickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 16);
    column->setSpacing(2);
    column->addWidget(m_header);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    m_english = new LanguageRow(AppLanguage::english, current == AppLanguage::english);
    m_french = new LanguageRow(AppLanguage::french, current == AppLanguage::french);
    rows->addWidget(m_english);
    rows->addWidget(m_french);
    DeskKeyboard::markChoiceList(list, false);
    column->addWidget(list);
}

QWidget* LanguagePickerSheet::row(AppLanguage language) const
{
    // Every value other than english falls to the French row, so a third language would need its
    // own case here.
    return language == AppLanguage::english ? m_english : m_french;
}
