#pragma once
// One row of the help center's list: the guide's icon, title and summary on
// one line each. The shown guide's row is accent blue with white texts; the
// row under the pointer takes a faint highlight.
#include "features/tutorial/models/help_guide.h"

#include <QAbstractButton>

class DeskLabel;
class HelpGuideIcon;

class HelpGuideRow : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int kHeight = 54;

    HelpGuideRow(const HelpGuide& guide, bool french, bool selected, QWidget* parent = nullptr);

    const QString& guideId() const { return m_guideId; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString m_guideId;
    bool m_selected;
    bool m_hovered = false;
};
