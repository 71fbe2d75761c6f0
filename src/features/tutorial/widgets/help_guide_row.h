#pragma once
// One row of the help center's list: the guide's icon, title and summary on
// one line each. The shown guide's row is accent blue with white texts (and a
// white focus ring); the row under the pointer takes a faint highlight.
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
    // Marks the row as the shown guide's, or not, keeping it (and the focus on it).
    void setSelected(bool selected);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString m_guideId;
    bool m_selected = false;
    HelpGuideIcon* m_icon;
    DeskLabel* m_name;
    DeskLabel* m_summary;
    bool m_hovered = false;
};
