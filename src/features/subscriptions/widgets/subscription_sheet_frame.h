#pragma once
// The frame both subscription sheets use: a header with the title and a close
// button, a grey subtitle, the body (scrolling when it does not fit, or filling
// 82 % of the window's height when `expand`) and an optional footer outside the
// scrolling. Also the one way these sheets are opened.
#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class DeskLabel;

class SubscriptionSheetFrame : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        QString title = {};
        QString subtitle = {};
        QWidget* body = nullptr;
        bool expand = false;
        QWidget* footer = nullptr; // none: no footer
    };

    explicit SubscriptionSheetFrame(Spec spec, QWidget* parent = nullptr);
    DeskLabel* titleLabel() const { return m_title; }
    QWidget* closeButton() const { return m_close; }
    bool expands() const { return m_expand; }

    QSize sizeHint() const override;

  private:
    DeskLabel* m_title;
    QWidget* m_close;
    bool m_expand;
};

// Opens a subscription sheet over `context`'s window; completes with the
// value it was closed with, or nothing.
QCoro::Task<std::optional<QVariant>> showSubscriptionSheet(std::function<QWidget*()> builder,
                                                           QWidget* context);
