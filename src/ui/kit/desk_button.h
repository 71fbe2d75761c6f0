#pragma once
// The buttons of the desk kit: at least 32 px high, 12 px corners, a 13 px
// label with an optional 16 px icon before it. Primary buttons are filled with
// the accent (the danger colour when `danger`); the others are outlined, with
// the label in the main text colour (danger colour when `danger`). Without a
// callback the button shows the disabled look and ignores clicks: screens pass
// none while they are busy.
#include <QAbstractButton>
#include <functional>

class DeskButton : public QAbstractButton {
    Q_OBJECT
  public:
    struct Spec {
        QString label = {};
        QString icon = {}; // Material Icons name; empty for none
        std::function<void()> onPressed = {};
        bool primary = false;
        bool danger = false;
    };

    explicit DeskButton(Spec spec, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    void setLabel(const QString& label);
    QString label() const { return text(); }
    bool isPrimary() const { return m_spec.primary; }
    bool isDanger() const { return m_spec.danger; }
    // What the button shows now (transparent fill when outlined).
    QColor fillColor() const;
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    Spec m_spec;
    bool m_hovered = false;
};

// Shows a turning spinner in place of the button's label while `busy`, and
// takes its callback away meanwhile so that repeat clicks do nothing.
void setDeskButtonBusy(DeskButton* button, bool busy, const QString& label, std::function<void()> onPressed);
