#pragma once
// The about sheet: the product name, its tagline, the version label from the
// configuration, a short description and the legal notice, in the current
// language (it follows a change while open).
#include "core/providers/subscription.h"

#include <QWidget>

class DeskLabel;

class AboutBottomSheet : public QWidget {
    Q_OBJECT
  public:
    explicit AboutBottomSheet(QWidget* parent = nullptr);

    QString versionText() const;
    DeskLabel* taglineLabel() const { return m_tagline; }

  private:
    void retranslate();

    DeskLabel* m_tagline;
    DeskLabel* m_version;
    DeskLabel* m_description;
    DeskLabel* m_legal;
    Subscription m_language;
};
