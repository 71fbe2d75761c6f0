/*
 * Asks for a new name and hands the answer back through the page navigator. Cancel pops an empty
 * value, while save and Enter pop the field's text; showPlaceRenameDialog() awaits that result and
 * returns it as an optional string. The text is passed on as typed, even when it is empty or
 * unchanged, so the caller decides what to accept.
 */
#include "features/places/widgets/place_rename_dialog.h"

#include "ui/kit/desk_label.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

PlaceRenameDialog::PlaceRenameDialog(const QString& name, QWidget* parent)
    : DialogPanel(16, parent), m_field(new QLineEdit(name)),
      m_cancel(new DialogButton(DialogButton::Kind::Text, UiLanguage::text(QStringLiteral("cancel")))),
      m_save(new DialogButton(DialogButton::Kind::Text, UiLanguage::text(QStringLiteral("save"))))
{
    setObjectName(QStringLiteral("placeRenameDialog"));
    setFixedWidth(380);
    auto* title = new DeskLabel(UiLanguage::text(QStringLiteral("place_rename")), DeskTextStyle(17, 700));
    auto* label = new DeskLabel(UiLanguage::text(QStringLiteral("place_name_label")),
                                DeskTextStyle(12, 500, DeskTextTone::muted));
    // The field is already filled at this point, so a longer name is cut to the limit here.
    m_field->setMaxLength(kMaxLength);
    m_field->setMinimumHeight(40);
    m_save->setLabelColor(QColor(0xFF0A66C2));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 16, 12);
    column->setSpacing(10);
    column->addWidget(title);
    column->addWidget(label);
    column->addWidget(m_field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addSpacing(6);
    column->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeWith({}); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { closeWith(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { closeWith(m_field->text()); });
}

void PlaceRenameDialog::showEvent(QShowEvent* event)
{
    DialogPanel::showEvent(event);
    // Focus is requested on the next turn of the event loop, once the show event has been handled.
    // With the field as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
}

void PlaceRenameDialog::closeWith(const QVariant& value)
{
    // Without a navigator around the dialog there is nothing to pop, and the call does nothing.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(value);
}

QCoro::Task<std::optional<QString>> showPlaceRenameDialog(QWidget* context, QString name)
{
    // The builder holds its own copy of the name, so it does not depend on this coroutine's
    // variables.
    std::function<QWidget*()> builder = [name] { return new PlaceRenameDialog(name); };
    auto showing = showAppDialog<QString>(std::move(builder), context);
    const std::optional<QString> text = co_await std::move(showing);
    co_return text;
}
