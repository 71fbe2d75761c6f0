#pragma once
// The frame of the three entry pages: a header (the title of the kind, the
// switch between expense, income and transfer, the close button) over the
// form, both centred and at most 960 wide, on a transparent page. Escape
// anywhere inside closes the page like the close button: popped when
// something lies below it, else the home.
#include <QString>
#include <QWidget>

class DeskLabel;

enum class DesktopFormKind { expense, income, transfer };

QString desktopFormKindName(DesktopFormKind kind); // "DesktopFormKind.expense"
QString desktopFormKindRoute(DesktopFormKind kind);
QString desktopFormKindTitleKey(DesktopFormKind kind);
QString desktopFormKindLabelKey(DesktopFormKind kind);
QString desktopFormKindIcon(DesktopFormKind kind);

class DesktopTransactionFormFrame : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxWidth = 960;

    // Takes ownership of `form`.
    DesktopTransactionFormFrame(DesktopFormKind kind, QWidget* form, QWidget* parent = nullptr);

    DesktopFormKind kind() const { return m_kind; }
    QWidget* form() const { return m_form; }
    QString titleText() const;
    // The switch's segments, in the order of the kinds.
    QList<QWidget*> segments() const { return m_segments; }
    QWidget* closeButton() const { return m_close; }

    // What the close button and Escape do.
    void closePage();
    // What a click on a segment does: another kind replaces this page.
    void switchTo(DesktopFormKind kind);

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void retranslate();

    DesktopFormKind m_kind;
    QWidget* m_form;
    DeskLabel* m_title;
    QList<QWidget*> m_segments;
    QWidget* m_close;
};

// Closes an entry page: popped when the router can pop, else the router goes home.
void closeEntryPage();
