#pragma once
// What a check of the screenshot tool finds on a rendered screen: the widget
// (its path of class and object names from the screen's root) and the reason.
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class QWidget;

struct ScreenFinding {
    QString widget;
    QString reason;
};

// The screen as a check sees it: the built widget and the image grabbed from it.
struct RenderedScreen {
    QString name;
    QWidget* root = nullptr;
    QImage image;
    QSize size; // the size asked of it
    bool dark = false;
    bool french = true;
};

// "MainApp/RouterView/HomeScreen/DeskLabel#title": class names, with the object name where one is set.
QString widgetPath(const QWidget* widget, const QWidget* root);
// Every widget under `root` that shows with it (windows of their own aside).
QList<QWidget*> shownWidgets(QWidget* root);
// The part of `widget` not clipped by its parents, in the root's (and the image's) coordinates.
QRect shownRect(const QWidget* widget, const QWidget* root);
// The deepest shown widget at `point` of the root, whether or not it takes the mouse.
QWidget* shownWidgetAt(QWidget* root, QPoint point);
// Whether a sheet or picker layer covers `widget`: what shows is the layer.
bool underLayer(const QWidget* widget);
