/*
 * Satisfies the window styling interface by turning each call into one line of text in a list,
 * with no effect on any window. The overrides are coroutines that append their entry and finish
 * without suspending, so a caller that awaits one goes straight on. Arguments become part of the
 * entry: initialize(true) is kept as "initialize(1)", a dark appearance as
 * "overrideAppearance(dark)".
 */
#pragma once
// Linux windows keep their native decoration; the calls are only recorded so
// that start-up can be checked.
#include "core/platform/window_styling.h"

#include <QStringList>

class RecordingWindowStyling : public WindowStyling {
public:
    QCoro::Task<void> initialize(bool enableWindowDelegate) override
    {
        record(QStringLiteral("initialize(%1)").arg(enableWindowDelegate));
        co_return;
    }
    QCoro::Task<void> setMaterial(int material) override
    {
        record(QStringLiteral("setMaterial(%1)").arg(material));
        co_return;
    }
    QCoro::Task<void> enableFullSizeContentView() override
    {
        record(QStringLiteral("enableFullSizeContentView"));
        co_return;
    }
    QCoro::Task<void> makeTitlebarTransparent() override
    {
        record(QStringLiteral("makeTitlebarTransparent"));
        co_return;
    }
    QCoro::Task<void> hideTitle() override
    {
        record(QStringLiteral("hideTitle"));
        co_return;
    }
    QCoro::Task<void> addToolbar() override
    {
        record(QStringLiteral("addToolbar"));
        co_return;
    }
    QCoro::Task<void> setToolbarStyle(const QString& style) override
    {
        record(QStringLiteral("setToolbarStyle(%1)").arg(style));
        co_return;
    }
    QCoro::Task<void> overrideAppearance(bool dark) override
    {
        record(QStringLiteral("overrideAppearance(%1)").arg(dark ? u"dark" : u"light"));
        co_return;
    }

    // A reference to the live list: later calls show up in it too, in call order and with repeats.
    const QStringList& calls() const { return m_calls; }

private:
    void record(const QString& call) { m_calls.append(call); }
    QStringList m_calls;
};
