#pragma once
// The guide of the application: a searchable list of the help guides on the
// left and the chosen guide on the right, with a header button that replays
// every tour the next time its screen opens.
#include "features/tutorial/models/help_guide.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class DeskIconButton;
class DeskLabel;
class DeskLinkButton;
class HelpGuideRow;
class HelpGuideScreen;
class QLineEdit;
class QVBoxLayout;

class HelpCenterScreen : public QWidget {
    Q_OBJECT
  public:
    explicit HelpCenterScreen(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    DeskLinkButton* replayButton() const { return m_replay; }
    DeskIconButton* backButton() const { return m_back; }
    // The rows of the guides listed, top to bottom.
    QList<HelpGuideRow*> rows() const;
    // The guide shown on the right, or null when none matches.
    HelpGuideScreen* guidePage() const { return m_page; }
    // The "no guide found" text while it shows, else empty.
    QString emptyText() const;
    QCoro::Task<void> replayAll();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void buildTexts();
    void render();
    void select(const QString& guideId);
    // Enter in the search field: the first guide listed is shown and takes the keyboard.
    bool openFirstMatch();

    QString m_query;
    std::optional<QString> m_selected;
    QString m_shownId;
    bool m_shownFrench = true;
    bool m_rowsFrench = true;
    QList<HelpGuide> m_guides;
    DeskIconButton* m_back;
    DeskLabel* m_title;
    DeskLabel* m_subtitle;
    DeskLinkButton* m_replay;
    QLineEdit* m_search;
    QWidget* m_listScroll;
    QWidget* m_listBody;
    QVBoxLayout* m_list;
    DeskLabel* m_empty;
    QVBoxLayout* m_right;
    HelpGuideScreen* m_page = nullptr;
};
