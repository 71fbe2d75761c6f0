#pragma once
// A row of a settings group: the icon in the accent colour (or a leading view
// in its place), the title with an optional muted subtitle, an optional muted
// value, then the trailing view, or a chevron when the row is clickable and not
// `danger`. A danger row shows its icon and title in the danger colour; a large
// row is taller, with a larger title. With `onTap` the row is clickable and
// tints while hovered, over 175 ms.
#include "ui/kit/desk_hoverable.h"

class DeskGlyph;
class DeskLabel;

class DeskSettingsRow : public DeskHoverable {
    Q_OBJECT
  public:
    struct Spec {
        QString icon = {};
        QWidget* leading = nullptr; // replaces the icon
        QString title = {};
        QString subtitle = {}; // empty: none
        QString value = {};    // empty: none
        QWidget* trailing = nullptr;
        std::function<void()> onTap = {};
        bool danger = false;
        bool large = false;
    };

    explicit DeskSettingsRow(Spec spec, QWidget* parent = nullptr);

    static QColor hoverTint(bool dark);
    void setTexts(const QString& title, const QString& subtitle, const QString& value);
    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* subtitleLabel() const { return m_subtitle; }
    DeskLabel* valueLabel() const { return m_value; }
    // The chevron, when the row shows one.
    DeskGlyph* chevron() const { return m_chevron; }
    bool isDanger() const { return m_danger; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DeskLabel* m_title;
    DeskLabel* m_subtitle;
    DeskLabel* m_value;
    DeskGlyph* m_chevron = nullptr;
    bool m_danger;
};
