#pragma once
// The main button of an entry screen: a filled pill or rounded box whose label
// gives way to a spinner while its screen is busy (the button is then disabled).
#include <QColor>
#include <QPushButton>

class ButtonLoadingLabel;
class QLabel;

class EntryButton : public QPushButton {
    Q_OBJECT
  public:
    struct Look {
        QColor background;
        QColor foreground;
        QColor disabledBackground;
        QColor disabledForeground;
        int height = 52;
        int radius = 12;
    };

    EntryButton(const QString& label, qreal spinnerSize, QWidget* parent = nullptr);

    void setLook(const Look& look);
    void setLabel(const QString& label);
    QString label() const;
    // Busy: disabled, with the spinner in place of the label.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    ButtonLoadingLabel* loadingLabel() const { return m_loading; }

  private:
    QLabel* m_text;
    ButtonLoadingLabel* m_loading;
    bool m_busy = false;
};
