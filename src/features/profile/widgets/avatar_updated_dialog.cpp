#include "features/profile/widgets/avatar_updated_dialog.h"

#include "core/localization/text_tables.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/page_navigator.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
class CheckDisc : public QWidget {
  public:
    CheckDisc()
    {
        setFixedSize(64, 64);
        auto* glyph = new DeskGlyph(QStringLiteral("check"), 34, DeskTextTone::text, 64, this);
        glyph->setColor(Qt::white);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF0A66C2));
        p.drawEllipse(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

// On the app's dialog surface, as its other confirmations: the white of the light look, the dark
// panel of the dark one.
AvatarUpdatedDialog::AvatarUpdatedDialog(bool french, QWidget* parent) : DialogPanel(20, parent)
{
    setObjectName(QStringLiteral("avatarUpdatedDialog"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 28, 24, 20);
    column->setSpacing(12);
    column->addWidget(new CheckDisc, 0, Qt::AlignHCenter);
    auto* title =
        new DeskLabel(zelkText(french, QStringLiteral("avatar_updated_title")), DeskTextStyle(20, 700));
    title->setObjectName(QStringLiteral("avatarUpdatedTitle"));
    auto* message = new DeskLabel(zelkText(french, QStringLiteral("avatar_updated_message")),
                                  DeskTextStyle(14, 400, DeskTextTone::muted));
    for (DeskLabel* label : {title, message}) {
        label->setWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
    }
    column->addSpacing(6);
    auto* action = new DeskButton({.label = zelkText(french, QStringLiteral("avatar_updated_action")),
                                   .onPressed =
                                       [this] {
                                           if (PageNavigator* navigator = PageNavigator::of(this))
                                               navigator->pop(QVariant::fromValue(true));
                                       },
                                   .primary = true});
    action->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The dialog opens with the focus on it, and Enter closes it.
    DeskKeyboard::markMainAction(action);
    m_action = action;
    column->addWidget(action);
}

QSize AvatarUpdatedDialog::sizeHint() const
{
    // The layout alone would ask for its texts wrapped at their narrowest: a tall, narrow hint.
    return {kWidth, heightForWidth(kWidth)};
}
