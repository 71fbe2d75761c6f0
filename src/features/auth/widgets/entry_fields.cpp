/*
 * Makes the shared building blocks of the entry screens: text and password fields, wrapping
 * labels, a centred scrolling column and a top bar. Most are returned without a parent, so the
 * caller has to place them in a layout or parent that then owns them. The error look works through
 * a dynamic property on the field that a style sheet can select.
 */
#include "features/auth/widgets/entry_fields.h"

#include "ui/kit/plain_label.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/app_back_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

QLineEdit* EntryFields::field(const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setFont(AppFonts::text(16));
    edit->setMinimumHeight(52);
    return edit;
}

void EntryFields::setError(QLineEdit* field, bool error)
{
    // An unset property reads as false, so clearing the error of a fresh field does nothing.
    if (field->property("error").toBool() == error)
        return;
    field->setProperty("error", error);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes; unpolishing and
    // polishing again makes it do so.
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

QLineEdit* EntryFields::passwordField(const QString& objectName)
{
    QLineEdit* edit = field(objectName);
    edit->setEchoMode(QLineEdit::Password);
    auto* eye = edit->addAction(MaterialIcons::icon(QStringLiteral("visibility_off"), Qt::white, 22),
                                QLineEdit::TrailingPosition);
    eye->setObjectName(objectName + QStringLiteral("Eye"));
    // The field is the connection's context and the action's parent, so both go when the field is
    // deleted.
    QObject::connect(eye, &QAction::triggered, edit, [edit, eye] {
        // Holds the state before the click: when true, this click reveals the password and shows
        // the open eye. The icon colour is read from the palette at each toggle.
        const bool hidden = edit->echoMode() == QLineEdit::Password;
        edit->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        // Crossed eye while hidden, open eye while shown.
        eye->setIcon(
            MaterialIcons::icon(hidden ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                                edit->palette().color(QPalette::Text), 22));
    });
    return edit;
}

QLabel* EntryFields::label(qreal size, int weight, QWidget* parent)
{
    auto* text = new PlainLabel(parent);
    text->setFont(AppFonts::text(size, weight));
    text->setWordWrap(true);
    return text;
}

QScrollArea* EntryFields::scrollingColumn(QWidget* column, int maxWidth, QMargins padding,
                                          bool centreVertically)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which matters because there is no horizontal
    // scroll bar to reach anything wider.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(padding);
    auto* row = new QHBoxLayout;
    row->addStretch();
    column->setMaximumWidth(maxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The factor 100 lets the column grow before the side stretches, up to its maximum. With 900
    // px available and a maxWidth of 480, the remaining 420 become 210 on each side.
    row->addWidget(column, 100);
    row->addStretch();
    // With this stretch the column sits in the middle; without it, the one below pushes the column
    // to the top.
    if (centreVertically)
        rows->addStretch();
    rows->addLayout(row);
    rows->addStretch();
    // QScrollArea expects the content's layout to be in place before the widget is handed over; it
    // then owns the content.
    area->setWidget(content);
    return area;
}

EntryTopBar::EntryTopBar(QWidget* parent) : QWidget(parent), m_title(EntryFields::label(17, 600))
{
    setObjectName(QStringLiteral("entryTopBar"));
    setFixedHeight(56);
    // The bar has a fixed height, so the title stays on one line, unlike the factory's default.
    m_title->setWordWrap(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(4);
    row->addWidget(new AppBackButton(Qt::white));
    row->addWidget(m_title, 1);
}

void EntryTopBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString EntryTopBar::title() const
{
    return m_title->text();
}
