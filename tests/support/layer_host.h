#pragma once
// A shown window, with reduced motion and the French locale, on which the
// dialog layers of a test open; `top<T>()` is the panel of the newest layer.
#include "support/platform_doubles.h"
#include "ui/theme/motion.h"
#include "ui/widgets/dialog_layer.h"

#include <QLocale>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

struct LayerHost {
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QWidget window;

    LayerHost()
    {
        Motion::setReduced(true);
        QLocale::setDefault(QLocale(QLocale::French));
        window.resize(1000, 800);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~LayerHost() { Motion::setReduced(false); }

    template <typename Panel> Panel* top() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(&window);
        return layers.isEmpty() ? nullptr : qobject_cast<Panel*>(layers.last()->panel());
    }
};
