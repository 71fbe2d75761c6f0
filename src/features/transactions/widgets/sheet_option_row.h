#pragma once
// A choice in a sheet's list: at least 56 px high, a leading icon in the text
// colour, the title, and an optional trailing icon that a spinner replaces
// while the choice is busy. Clickable while enabled and given a callback.
#include "ui/kit/desk_hoverable.h"

class DeskGlyph;
class DeskLabel;
class ProgressSpinner;

class SheetOptionRow : public DeskHoverable {
    Q_OBJECT
  public:
    struct Spec {
        QString icon = {};
        QString title = {};
        QString trailingIcon = {}; // empty: none
        std::function<void()> onTap = {};
    };

    static constexpr int kMinHeight = 56;

    explicit SheetOptionRow(Spec spec, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // Shows the spinner instead of the trailing icon.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // A disabled row ignores clicks and shows its texts faded.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void click();
    // What a click runs (replacing the spec's).
    void setAction(std::function<void()> action);
    // The hover look of list rows in sheets and cards: a rounded tint.
    static void paintHover(DeskHoverable& row);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void()> m_onTap;
    DeskGlyph* m_icon;
    DeskLabel* m_title;
    DeskGlyph* m_trailing = nullptr;
    ProgressSpinner* m_spinner = nullptr;
    bool m_busy = false;
    bool m_active = true;
};
