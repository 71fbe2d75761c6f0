#pragma once
// The help-and-support sheet: the support number (WhatsApp) and e-mail of the
// build's settings as contact tiles, and a Close button. A tile closes the
// sheet with its contact; the opener then tries to open it.
#include <QWidget>

class DeskHoverable;

class HelpSupportSheet : public QWidget {
    Q_OBJECT
  public:
    enum Contact { WhatsApp = 1, Email = 2 };

    explicit HelpSupportSheet(bool french, QWidget* parent = nullptr);

    // Null when the build sets no such contact.
    DeskHoverable* whatsAppTile() const { return m_whatsApp; }
    DeskHoverable* emailTile() const { return m_email; }

    // Whether the build sets any contact (else the sheet has nothing to offer).
    static bool hasContacts();

  private:
    DeskHoverable* m_whatsApp = nullptr;
    DeskHoverable* m_email = nullptr;
};
