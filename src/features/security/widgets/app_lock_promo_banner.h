#pragma once
// The card at the top of the home dashboard that invites a user without an
// app lock to set one. "Later" puts it aside for 14 days on this computer,
// whoever signs in; it never shows while the lock state is still unknown, so
// it does not flash for a user who has a lock.
#include "core/providers/subscription.h"

#include <QWidget>

class DeskLabel;
class DeskPlainIconButton;
class QPushButton;

class AppLockPromoBanner : public QWidget {
    Q_OBJECT
  public:
    static constexpr qint64 kSnoozeMs = 1'209'600LL * 1000;
    static const QString kSnoozedUntilKey;

    explicit AppLockPromoBanner(QWidget* parent = nullptr);
    ~AppLockPromoBanner() override;

    bool isSnoozed() const { return m_snoozed; }
    bool isCardShown() const;
    QWidget* card() const { return m_card; }
    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* textLabel() const { return m_text; }
    QPushButton* enableButton() const { return m_enable; }
    DeskPlainIconButton* laterButton() const { return m_later; }

    // "Later": hidden for 14 days.
    void dismiss();
    // Opens the code set-up as a full page.
    void enable();

  private:
    void loadSnoozeState();
    void render();
    bool isFrench() const;

    bool m_snoozed = false;
    bool m_enabling = false;
    QWidget* m_card;
    DeskLabel* m_title;
    DeskLabel* m_text;
    QPushButton* m_enable;
    DeskPlainIconButton* m_later;
    Subscription m_lockState;
    Subscription m_language;
    Subscription m_biometrics;
};
