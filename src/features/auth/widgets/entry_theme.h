#pragma once
// Re-themes a subtree white-on-blue while it sits in the frame's entry panel:
// labels, fields, text buttons, selection and placeholder colours. Elsewhere
// the subtree keeps the ambient look. It follows the panel as the widget is
// moved or the frame changes layout, and tells its screen when the look changed.
#include "features/auth/widgets/entry_palette.h"

#include <QPointer>
#include <QWidget>

class DesktopLayout;

class EntryTheme : public QWidget {
    Q_OBJECT
  public:
    explicit EntryTheme(QWidget* child = nullptr, QWidget* parent = nullptr);

    bool isOnBlue() const { return m_onBlue; }
    const EntryPalette& entryPalette() const { return m_palette; }
    // The style sheet put on the subtree on the blue surface.
    static QString onBlueStyleSheet();

  signals:
    void lookChanged();

  protected:
    bool event(QEvent* event) override;

  private:
    void follow();
    void apply();

    QPointer<DesktopLayout> m_scope;
    EntryPalette m_palette = EntryPalette::plain(false);
    bool m_onBlue = false;
    bool m_appliedOnce = false;
};
