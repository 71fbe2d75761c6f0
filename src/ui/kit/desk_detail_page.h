#pragma once
// A desk page about one record: actions that each render rebuilds, the
// record's cards in two columns, side by side from kTwoColumnsFrom px of body
// width and one above the other below it (placed again whenever the body's
// width changes), and a placeholder in place of the record while it is missing.
#include "ui/kit/desk_rendered_page.h"

class QBoxLayout;

class DeskDetailPage : public DeskRenderedPage {
    Q_OBJECT
  public:
    static constexpr int kTwoColumnsFrom = 860;

    bool columnsSideBySide() const { return m_sideBySide; }

  protected:
    // Named <name>Screen, its body <name>Body.
    explicit DeskDetailPage(const QString& name, QWidget* parent = nullptr);

    struct Columns {
        QWidget* first = nullptr;
        QWidget* second = nullptr;
        int firstStretch = 1;
        int secondStretch = 1;
        int stackedGap = 14; // between the columns when one is above the other
    };
    // Fills the body with the two columns, `first` on the left or on top.
    void setColumns(Columns columns);
    // Shows `placeholder` under `title` (and no subtitle) in place of the record.
    void showMissing(const QString& title, QWidget* placeholder);

    void clearBody() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeColumns();

    QBoxLayout* m_columns = nullptr;
    int m_stackedGap = 14;
    bool m_sideBySide = true;
};
