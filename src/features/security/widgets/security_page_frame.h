#pragma once
// The frame of the account-security pages: the window header with its close
// button, then a padded, scrolling column that the page fills.
#include <QWidget>

class DeskWindowHeader;
class QScrollArea;
class QVBoxLayout;

class SecurityPageFrame : public QWidget {
    Q_OBJECT
  public:
    explicit SecurityPageFrame(const QString& title, QWidget* parent = nullptr);

    DeskWindowHeader* header() const { return m_header; }
    QVBoxLayout* body() const { return m_body; }
    // Removes and deletes every widget of the column.
    void clearBody();

  private:
    DeskWindowHeader* m_header;
    QScrollArea* m_scroll;
    QVBoxLayout* m_body;
};

// The user's language code for the error mapper: "fr" or "en".
QString securityLanguageCode();
