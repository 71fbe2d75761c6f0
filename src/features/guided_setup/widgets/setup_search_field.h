#pragma once
// The one-line search field of the selection step and the type picker: a
// search glyph, the text, and a clear button while there is text. Every edit
// and the clear button report the text through `onChanged`.
#include "features/guided_setup/widgets/setup_surface.h"

#include <functional>

class QLineEdit;
class QToolButton;

class SetupSearchField : public SetupSurface {
    Q_OBJECT
  public:
    SetupSearchField(const QString& hint, std::function<void(const QString&)> onChanged,
                     QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    void clear();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void changed(const QString& text);
    QLineEdit* m_edit;
    QToolButton* m_clear;
    std::function<void(const QString&)> m_onChanged;
};
