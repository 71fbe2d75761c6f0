/*
 * Collects the fields of a transaction template, builds it and passes it to the save function
 * supplied in the spec. A choice in either box changes m_type or m_category and then calls
 * refresh(), which refills both boxes from that state; m_refreshing keeps the refill from being
 * taken for a user's choice. save() sets m_saving while it waits, which disarms the save button
 * and the test for unsaved input. The sheet closes through PageNavigator, with true after a
 * successful save and false on cancel.
 */
#include "features/transactions/screens/widgets/create_template_sheet.h"

#include "core/platform/crash_hooks.h"
#include "features/transactions/screens/widgets/filled_text_field.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString langCode()
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

// Falls back to the English name when the wanted language has none or an empty one.
QString typeName(const TransactionType& type, const QString& code)
{
    const QString name = type.value.value(code);
    return name.isEmpty() ? type.value.value(QStringLiteral("en")) : name;
}

// Puts label and box in one holder, so refresh() can hide both by hiding the row. The layout makes
// the holder their parent.
QWidget* labelled(DeskLabel* label, QComboBox* box)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(label);
    column->addWidget(box);
    return holder;
}
} // namespace

CreateTemplateSheet::CreateTemplateSheet(Spec spec, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec)), m_title(new DeskLabel(QString(), DeskTextStyle(18, 700))),
      m_name(new FilledTextField(QString())), m_description(new FilledTextField(QString())),
      m_amount(new FilledTextField(QString())),
      m_typeLabel(new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::muted))),
      m_typeBox(new QComboBox),
      m_categoryLabel(new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::muted))),
      m_categoryBox(new QComboBox),
      m_cancelButton(new DeskButton({.label = QString(),
                                     .icon = QString(),
                                     .onPressed =
                                         [this] {
                                             if (PageNavigator* navigator = PageNavigator::of(this))
                                                 navigator->pop(false);
                                         }})),
      m_saveButton(new DeskButton({.label = QString(),
                                   .icon = QString(),
                                   .onPressed = [this] { startDetached(save()); },
                                   .primary = true}))
{
    setObjectName(QStringLiteral("createTemplateSheet"));
    // The first type is preselected because save() ends early without a type.
    if (!m_spec.types.isEmpty())
        m_type = m_spec.types.first().id;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    // With the Ignored policy a long title does not force the sheet to grow wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_title);
    column->addWidget(m_name);
    column->addWidget(m_description);
    // This is a hint for on-screen keyboards and does not restrict the text, so save() still has
    // to parse it.
    m_amount->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_amount);
    m_typeRow = labelled(m_typeLabel, m_typeBox);
    column->addWidget(m_typeRow);
    m_categoryRow = labelled(m_categoryLabel, m_categoryBox);
    column->addWidget(m_categoryRow);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancelButton->setMinimumHeight(40);
    m_saveButton->setMinimumHeight(40);
    m_cancelButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_saveButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(m_cancelButton, 1);
    buttons->addWidget(m_saveButton, 1);
    column->addLayout(buttons);

    // Clearing and refilling the box emits this signal as well. Without the m_refreshing test,
    // refresh() would call chooseType(), which calls refresh() again, and the first item added
    // would overwrite the chosen type.
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing && index >= 0)
            chooseType(m_typeBox->itemData(index).toLongLong());
    });
    connect(m_categoryBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_refreshing || index < 0)
            return;
        // The first row is the prompt and was added without data, so picking it clears the
        // category.
        const QVariant data = m_categoryBox->itemData(index);
        chooseCategory(data.isValid() ? std::optional<qint64>(data.toLongLong()) : std::nullopt);
    });
    connect(m_amount->input(), &QLineEdit::textEdited, this, [this] { m_amount->setError(QString()); });
    refresh();
    // Taken after the first type is preselected, so that default does not count as unsaved input.
    m_openingInput = input();
    // The zero delay puts off the focus until control is back in the event loop, once the caller
    // has had the chance to place the sheet. The field may be gone by then, hence the QPointer.
    QTimer::singleShot(0, m_name->input(), [field = QPointer<QLineEdit>(m_name->input())] {
        if (field)
            field->setFocus();
    });
}

QVariantList CreateTemplateSheet::input() const
{
    return {m_name->input()->text(), m_description->input()->text(), m_amount->input()->text(),
            m_type ? QVariant(*m_type) : QVariant(), m_category ? QVariant(*m_category) : QVariant()};
}

// Compares the present values with the opening ones, so a name that is typed and then deleted
// counts as no input. While a save is running the answer is false.
bool CreateTemplateSheet::holdsUnsavedInput() const
{
    return !m_saving && input() != m_openingInput;
}

QList<TransactionCategory> CreateTemplateSheet::offeredCategories() const
{
    if (!m_type)
        return m_spec.categories;
    // The category's type is lowered before the comparison but the kind is not, so kindOf must
    // return lower case: "Expense" in a category matches "expense" here. Without kindOf the kind
    // is taken to be expense, and without a type all categories are offered.
    const QString kind = m_spec.kindOf ? m_spec.kindOf(*m_type) : QStringLiteral("expense");
    QList<TransactionCategory> offered;
    for (const TransactionCategory& category : m_spec.categories) {
        if (category.type.toLower() == kind)
            offered.append(category);
    }
    return offered;
}

// Keeps the chosen category if it belongs to the kind of the new type. An expense category
// survives a move between two expense types but is cleared on a move to an income type; otherwise
// save() would store a category that the box no longer offers.
void CreateTemplateSheet::chooseType(qint64 typeId)
{
    m_type = typeId;
    if (m_category) {
        const QString kind = m_spec.kindOf ? m_spec.kindOf(typeId) : QStringLiteral("expense");
        const bool keeps = std::any_of(
            m_spec.categories.begin(), m_spec.categories.end(),
            [&](const TransactionCategory& c) { return c.id == *m_category && c.type.toLower() == kind; });
        if (!keeps)
            m_category.reset();
    }
    refresh();
}

void CreateTemplateSheet::chooseCategory(std::optional<qint64> categoryId)
{
    m_category = categoryId;
    refresh();
}

void CreateTemplateSheet::refresh()
{
    // Must stay set until both boxes are refilled and their current rows restored.
    m_refreshing = true;
    const QString code = langCode();
    m_title->setText(UiLanguage::text(QStringLiteral("save_as_template")));
    m_name->setCaption(UiLanguage::text(QStringLiteral("template_name")));
    m_description->setCaption(UiLanguage::text(QStringLiteral("description_optional")));
    m_amount->setCaption(UiLanguage::text(QStringLiteral("amount")) + QStringLiteral(" (") +
                         UiLanguage::text(QStringLiteral("optional")) + u')');
    m_typeLabel->setText(UiLanguage::text(QStringLiteral("transaction_type")));
    m_categoryLabel->setText(UiLanguage::text(QStringLiteral("category")) + QStringLiteral(" (") +
                             UiLanguage::text(QStringLiteral("optional")) + u')');
    m_cancelButton->setLabel(UiLanguage::text(QStringLiteral("cancel")));
    m_saveButton->setLabel(UiLanguage::text(QStringLiteral("save")));

    m_typeRow->setVisible(!m_spec.types.isEmpty());
    m_typeBox->clear();
    for (const TransactionType& type : m_spec.types)
        m_typeBox->addItem(typeName(type, code), type.id);
    m_typeBox->setCurrentIndex(m_type ? m_typeBox->findData(*m_type) : -1);

    QList<TransactionCategory> offered = offeredCategories();
    // Sorts the list returned by offeredCategories(), which is a copy, so the order in the spec
    // stays as given. The names compared are those of the current language.
    std::sort(offered.begin(), offered.end(),
              [&](const TransactionCategory& a, const TransactionCategory& b) {
                  return a.getName(code).localeAwareCompare(b.getName(code)) < 0;
              });
    m_categoryRow->setVisible(!offered.isEmpty());
    m_categoryBox->clear();
    m_categoryBox->addItem(UiLanguage::text(QStringLiteral("select_category")));
    for (const TransactionCategory& category : offered)
        m_categoryBox->addItem(category.getName(code), category.id);
    // findData() returns -1 for a category that is not in the box, and max() turns that into row
    // 0, the prompt.
    m_categoryBox->setCurrentIndex(m_category ? std::max(0, m_categoryBox->findData(*m_category)) : 0);
    // An empty function takes the place of the handler during a save, so a tap on the button has
    // nothing to start.
    m_saveButton->setOnPressed(m_saving ? std::function<void()>() : [this] { startDetached(save()); });
    m_refreshing = false;
}

QCoro::Task<void> CreateTemplateSheet::save()
{
    // A second barrier beside the emptied button handler, for a call that arrives while a save is
    // still waiting.
    if (m_saving)
        co_return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty() || !m_type)
        co_return;
    const QString descriptionText = m_description->text().trimmed();
    const std::optional<QString> description =
        descriptionText.isEmpty() ? std::nullopt : std::optional<QString>(descriptionText);
    std::optional<double> montant;
    const QString amountText = m_amount->text().trimmed();
    if (!amountText.isEmpty()) {
        QString normalised = amountText;
        normalised.replace(u',', u'.');
        bool ok = false;
        const double value = normalised.toDouble(&ok);
        if (!ok) {
            m_amount->setError(UiLanguage::text(QStringLiteral("invalid_amount")));
            co_return;
        }
        montant = value;
    }
    m_amount->setError(QString());
    // Built before the wait, so edits made while the save is running do not reach it.
    const TransactionTemplate created =
        TransactionTemplate::create(name, *m_type, description, montant, m_category);
    QPointer<CreateTemplateSheet> self = this;
    m_saving = true;
    refresh();
    bool ok = false;
    // Without a save function ok stays false, and the sheet remains open.
    if (m_spec.save) {
        auto saving = m_spec.save(created);
        ok = co_await std::move(saving);
    }
    // The sheet may have been destroyed during the wait, so this test must come before any member
    // is used.
    if (!self)
        co_return;
    // Reset before refresh() so that the button gets its handler back. After a refused save the
    // sheet stays open with its input, ready for another try.
    m_saving = false;
    refresh();
    if (ok) {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(true);
    }
}
