#pragma once
// The one main window: its size, position and remembered frame.
#include <QMainWindow>

class MainAppWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize kContentSize{1280, 820};
    static constexpr QSize kMinimumContentSize{960, 640};

    explicit MainAppWindow(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
