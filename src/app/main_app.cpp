#include "app/main_app.h"

#include <QLabel>
#include <QVBoxLayout>

MainApp::MainApp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QLabel(QStringLiteral("/splash"), this);
    content->setObjectName(QStringLiteral("routeContent"));
    content->setAlignment(Qt::AlignCenter);
    layout->addWidget(content);
}
