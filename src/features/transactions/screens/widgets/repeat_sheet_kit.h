#pragma once
// The pieces that the repeat sheets share: the sheet frame (title, subtitle,
// a body that scrolls when the sheet is short, a full-width confirm button),
// the option row of their cards, the day chips and pills, the small grey
// headings, and the weekday names that their texts use.
#include "ui/kit/desk_hoverable.h"

#include <QAbstractButton>
#include <QList>
#include <functional>

class DeskButton;
class DeskGlyph;
class DeskLabel;
class DeskPlainIconButton;
class QVBoxLayout;

// "lundi" … "dimanche" / "Monday" … "Sunday" for weekday 1-7.
QString repeatWeekdayName(int weekday, bool french);
// "Lun" … "Dim" / "Mon" … "Sun".
QString repeatWeekdayShortName(int weekday, bool french);
// The shorter-months note shown under a day of the month above 28.
QString repeatShortMonthsNote(bool french);

class RepeatSheetScaffold : public QWidget {
    Q_OBJECT
  public:
    explicit RepeatSheetScaffold(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle); // empty: none
    void setConfirmLabel(const QString& label);
    // None shows the button disabled.
    void setOnConfirm(std::function<void()> onConfirm);
    void addBody(QWidget* view);

    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* subtitleLabel() const { return m_subtitle; }
    DeskButton* confirmButton() const { return m_confirm; }

  private:
    DeskLabel* m_title;
    DeskLabel* m_subtitle;
    QVBoxLayout* m_body;
    DeskButton* m_confirm;
};

// A row of a repeat card: title, optional subtitle, optional value on the
// right, then a check mark when selected, a chevron, or a clear button.
class RepeatOptionRow : public DeskHoverable {
    Q_OBJECT
  public:
    struct Spec {
        QString title = {};
        QString subtitle = {};
        QString value = {};
        bool selected = false;
        bool chevron = false;
        std::function<void()> onTap = {};
        std::function<void()> onClear = {}; // set: a small × on the right
    };

    explicit RepeatOptionRow(Spec spec, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setValue(const QString& value);
    void setSelected(bool selected);
    void setChevron(bool chevron);
    void setOnClear(std::function<void()> onClear);

    QString title() const;
    QString subtitle() const;
    QString value() const;
    bool isSelected() const { return m_selected; }
    bool hasChevron() const;
    DeskPlainIconButton* clearButton() const { return m_clear; }
    // What a click on the row does.
    void tap();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void restyle();
    DeskLabel* m_title;
    DeskLabel* m_subtitle;
    DeskLabel* m_value;
    DeskGlyph* m_check;
    DeskGlyph* m_chevron;
    DeskPlainIconButton* m_clear;
    std::function<void()> m_onClear;
    bool m_selected = false;
    bool m_wantsChevron = false;
};

// A day chip (filled with the accent when selected) or a pill (tinted, with
// an accent border and text when selected).
class RepeatChip : public QAbstractButton {
    Q_OBJECT
  public:
    enum class Kind { day, pill };

    RepeatChip(Kind kind, const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    Kind kind() const { return m_kind; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    Kind m_kind;
    bool m_selected = false;
    bool m_hovered = false;
};

// The 31 day chips of a month, seven to a row.
class RepeatMonthDayGrid : public QWidget {
    Q_OBJECT
  public:
    explicit RepeatMonthDayGrid(std::function<void(int day)> onPick, QWidget* parent = nullptr);
    void setSelectedDay(int day);
    // Chip i shows day i + 1.
    const QList<RepeatChip*>& chips() const { return m_chips; }

  private:
    QList<RepeatChip*> m_chips;
};

// A small grey heading.
DeskLabel* repeatSectionLabel(const QString& text);
