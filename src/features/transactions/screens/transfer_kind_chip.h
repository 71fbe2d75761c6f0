#pragma once
// One of the two chips that choose a transfer's kind (internal or external):
// an icon and a label, outlined, or tinted with an accent border when chosen.
#include "ui/kit/desk_hoverable.h"

#include <functional>

class TransferKindChip : public DeskHoverable {
    Q_OBJECT
  public:
    TransferKindChip(QString icon, std::function<void()> onTap, QWidget* parent = nullptr);

    void setState(const QString& label, bool selected);
    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_icon;
    QString m_label;
    bool m_selected = false;
};
