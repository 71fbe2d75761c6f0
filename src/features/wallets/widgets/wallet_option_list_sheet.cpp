/*
 * Builds one WalletChoiceTile per option inside a scroll area, under a fixed header and hairline.
 * A row knows just its position in the list it was built from; a click passes that to choose,
 * which closes the sheet with it. The options are read during construction and not kept, so a
 * changed list needs a new sheet.
 */
#include "features/wallets/widgets/wallet_option_list_sheet.h"

#include "features/wallets/widgets/wallet_choice_tile.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_window_header.h"
#include "ui/kit/hairline.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

WalletOptionListSheet::WalletOptionListSheet(const QString& title, const QList<WalletOption>& options,
                                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("walletOptionListSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(title));
    column->addWidget(new Hairline);
    auto* list = new QWidget;
    list->setAttribute(Qt::WA_TranslucentBackground);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(4);
    for (int i = 0; i < options.size(); ++i) {
        const WalletOption& option = options[i];
        // Captures i by value, so the row keeps its own index after the loop has moved on.
        auto* row = new WalletChoiceTile([this, i] { choose(i); });
        row->setObjectName(QStringLiteral("option%1").arg(i));
        row->setMinimumHeight(48);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 8, 14, 8);
        line->setSpacing(12);
        // The function is called once, here, and the layout gives the new widget to the row.
        if (option.leading)
            line->addWidget(option.leading());
        auto* name = new DeskLabel(
            option.title, DeskTextStyle(15, option.selected ? 700 : 500,
                                        option.selected ? DeskTextTone::accent : DeskTextTone::text));
        line->addWidget(name, 1);
        if (option.selected)
            line->addWidget(new DeskGlyph(QStringLiteral("check"), 20, DeskTextTone::accent));
        rows->addWidget(row);
        m_rows.append(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

// The index counts from 0 in the order of the options passed in, so 0 is a real choice. Without a
// navigator nothing happens.
void WalletOptionListSheet::choose(int index)
{
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant::fromValue(index));
}
