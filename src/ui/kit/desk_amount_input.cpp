/*
 * Strips a line edit of its frame and margins, gives it large centred type and keeps its width
 * fitted to its content. The width is worked out once at set-up and again on each text change.
 */
#include "ui/kit/desk_amount_input.h"

#include "ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace {
// Room for the caret and the field's own margins.
constexpr int kSlack = 16;
} // namespace

void deskAmountInput(QLineEdit* field, int pixelSize, int weight, int minWidth, int maxWidth)
{
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setTextMargins(0, 0, 0, 0);
    // The width is measured with field->font(), so the font is set here as well as in the style
    // sheet.
    field->setFont(AppFonts::text(pixelSize, weight));
    // Beats the theme's field rule, which sets its own size, in every state.
    field->setStyleSheet(QStringLiteral("QLineEdit,QLineEdit:focus,QLineEdit:disabled{background:transparent;"
                                        "border:none;padding:0px;margin:0px;font-family:'%1';font-size:%2px;"
                                        "font-weight:%3;}")
                             .arg(AppFonts::textFamily())
                             .arg(pixelSize)
                             .arg(weight));
    const auto fit = [field, minWidth, maxWidth] {
        field->setFixedWidth(deskAmountInputWidth(field, minWidth, maxWidth));
    };
    QObject::connect(field, &QLineEdit::textChanged, field, fit);
    // textChanged only reports changes, so the text or hint present now needs this first call.
    fit();
}

int deskAmountInputWidth(const QLineEdit* field, int minWidth, int maxWidth)
{
    const QString shown = field->text().isEmpty() ? field->placeholderText() : field->text();
    const int text =
        QFontMetrics(field->font()).horizontalAdvance(shown.isEmpty() ? QStringLiteral("0") : shown);
    // With the default limits, text 100 px wide gives 116, 20 px gives the minimum of 60 and 500
    // px the maximum of 420.
    return qBound(minWidth, text + kSlack, maxWidth);
}
