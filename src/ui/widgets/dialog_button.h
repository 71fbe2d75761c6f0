#pragma once
// The buttons of the pickers' dialogs: a text button with a muted label
// (cancel), a button filled with the accent with a white label (confirm), and
// a tinted chip (presets: the accent at 6 % with an accent label, or near
// black with a white label in the dark appearance).
#include <QAbstractButton>
#include <QColor>
#include <optional>

class DialogButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum class Kind { Text, Filled, Chip };

    DialogButton(Kind kind, const QString& label, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Whether the button is on a dark surface (read at paint time otherwise).
    void setSurfaceDark(std::optional<bool> dark);
    // The label colour of a text button (a destructive choice in red); muted by default.
    void setLabelColor(const QColor& color);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    Kind m_kind;
    std::optional<bool> m_dark;
    QColor m_labelColor;
    bool m_hovered = false;
};
