#pragma once
// What widget tests ask of a page: waiting for a condition, the labels it
// shows, a named child, a click in the middle of a widget.
#include "ui/kit/desk_label.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

inline constexpr int kWaitMs = 15000;

inline bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kWaitMs);
}

// The texts of the labels shown under `root`, in creation order.
inline QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    if (!root)
        return texts;
    // Widgets added to a shown layout appear on the next turn of the loop.
    QCoreApplication::processEvents();
    for (const DeskLabel* label : root->findChildren<DeskLabel*>()) {
        if (label->isVisibleTo(root))
            texts.append(label->text());
    }
    return texts;
}

inline bool shows(const QWidget* root, const QString& text)
{
    return labelTexts(root).contains(text);
}

template <typename T> T* find(const QWidget* root, const QString& name)
{
    return root ? root->findChild<T*>(name) : nullptr;
}

inline void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
