#pragma once
// What the three password-recovery pages share: the entry look, the top bar
// with its title, a column of at most 480 px, pill fields, the main pill
// button, the account client and the green or red messages.
#include "core/providers/subscription.h"

#include <QWidget>
#include <memory>

class AuthService;
class EntryButton;
class EntryTheme;
class EntryTopBar;
class QLineEdit;
class QVBoxLayout;
class Router;

class RecoveryPage : public QWidget {
    Q_OBJECT
  public:
    EntryButton* mainButton() const { return m_main; }
    bool isBusy() const { return m_busy; }

  protected:
    RecoveryPage(Router& router, const QString& objectName, QWidget* parent);

    // The column the page fills, under the top bar.
    QVBoxLayout* rows() const { return m_rows; }
    Router& router() const { return m_router; }
    void setTitle(const QString& title);
    // A field in the pages' pill look.
    QLineEdit* pillField(QLineEdit* field);
    void setBusy(bool busy);
    // The client of this page's requests: the shared client and API_URL.
    std::shared_ptr<AuthService> authService() const;
    QString languageCode() const;
    bool isFrench() const;
    QString text(const QString& key) const;
    void showMessage(const QString& text, bool success);
    // Called at start and at each change of language or look.
    virtual void retranslate() = 0;
    virtual void restyle();
    // Calls retranslate and restyle once the subclass is built, and on every change after.
    void follow();

    EntryTheme* theme() const { return m_theme; }

  private:
    Router& m_router;
    EntryTheme* m_theme;
    EntryTopBar* m_bar;
    QVBoxLayout* m_rows;
    EntryButton* m_main;
    QList<QLineEdit*> m_pills;
    bool m_busy = false;
    Subscription m_language;
};
