/*
 * Frames a step as a scrolling column of bounded width, with the actions below it, outside the
 * scroll area, so they stay in view. In the column m_content comes before a stretch, so a short
 * step keeps its content at the top. `setBubble` puts a widget in front of that content.
 */
#include "features/guided_setup/widgets/setup_step_layout.h"

#include "ui/kit/desk_keyboard.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Centres its one child and keeps it at most kMaxContentWidth wide.
class BoundedColumn : public QWidget {
  public:
    explicit BoundedColumn(QWidget* child)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(24, 8, 24, 24);
        // The child takes the width up to its maximum; the stretches share the rest.
        row->addStretch(1);
        child->setMaximumWidth(SetupStepLayout::kMaxContentWidth);
        // The weight has to dwarf the side stretches: with 1 for each of the three, the child
        // could end up with about a third of the width.
        row->addWidget(child, 1000);
        row->addStretch(1);
    }
};
} // namespace

SetupStepLayout::SetupStepLayout(QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea), m_actions(new SetupActions)
{
    DeskKeyboard::markScope(this, true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("setupStepColumn"));
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    m_column->addLayout(m_content);
    m_column->addStretch(1);

    auto* bounded = new BoundedColumn(inner);
    bounded->setAutoFillBackground(false);
    m_scroll->setWidget(bounded);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(m_scroll, 1);
    outer->addWidget(m_actions);
}

void SetupStepLayout::setBubble(QWidget* bubble)
{
    // Index 0 puts the bubble above m_content, and the 22 px gap then goes between them at index
    // 1. Meant for one call per layout, since an earlier bubble isn't removed.
    m_column->insertWidget(0, bubble);
    m_column->insertSpacing(1, 22);
}
