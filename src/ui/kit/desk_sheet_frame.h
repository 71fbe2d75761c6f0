#pragma once
// The frame of a sheet: the title with a close button that pops the sheet,
// the subtitle (hidden while empty), then the body, scrolling within 88 % of
// the window's height or, when `expand`, filling 82 % of it, and an optional
// footer outside the scrolling. The subtitle stands under the title, beside
// the close button, or across the sheet under the title row.
#include <QWidget>

class DeskLabel;

class DeskSheetFrame : public QWidget {
    Q_OBJECT
  public:
    enum class Subtitle { underTitle, acrossSheet };
    struct Spec {
        QString title = {};
        QString subtitle = {};
        QWidget* body = nullptr;
        Subtitle subtitlePlace = Subtitle::underTitle;
        bool expand = false;
        QWidget* footer = nullptr; // none: no footer
    };

    explicit DeskSheetFrame(Spec spec, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* subtitleLabel() const { return m_subtitle; }
    QWidget* closeButton() const { return m_close; }
    bool expands() const { return m_expand; }

    QSize sizeHint() const override;

  private:
    DeskLabel* m_title;
    DeskLabel* m_subtitle;
    QWidget* m_close;
    bool m_expand;
};
