#pragma once
// The rounded choice control of the entry forms (wallet, category, date): a
// leading icon, a text cut with an ellipsis and a down arrow; a click runs
// the form's picker.
#include "ui/kit/desk_hoverable.h"

class DeskLabel;
class QHBoxLayout;

class EntrySelector : public DeskHoverable {
    Q_OBJECT
  public:
    // `compact`: the smaller control of the transfer form's wallet row.
    explicit EntrySelector(std::function<void()> onTap, bool compact = false, QWidget* parent = nullptr);

    // Replaces the leading icon; the selector owns it.
    void setLeading(QWidget* leading);
    QWidget* leading() const { return m_leading; }
    void setText(const QString& text, bool placeholder = false);
    QString text() const;
    // Runs the tap as a click would.
    void click();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QHBoxLayout* m_row;
    QWidget* m_leading = nullptr;
    DeskLabel* m_label;
    std::function<void()> m_onTap;
};
