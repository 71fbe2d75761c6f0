#pragma once
// Window styling layer (material, title bar, toolbar, appearance). A no-op that
// records its calls on Linux.
#include <QCoro/QCoroTask>
#include <QString>

class WindowStyling {
public:
    virtual ~WindowStyling() = default;
    virtual QCoro::Task<void> initialize(bool enableWindowDelegate) = 0;
    virtual QCoro::Task<void> setMaterial(int material) = 0;
    virtual QCoro::Task<void> enableFullSizeContentView() = 0;
    virtual QCoro::Task<void> makeTitlebarTransparent() = 0;
    virtual QCoro::Task<void> hideTitle() = 0;
    virtual QCoro::Task<void> addToolbar() = 0;
    virtual QCoro::Task<void> setToolbarStyle(const QString& style) = 0;
    virtual QCoro::Task<void> overrideAppearance(bool dark) = 0;
};
