#pragma once
// The text of a desk table cell: 14 px on one line (semibold when strong,
// medium otherwise) in the given colour, else muted when asked, else the main
// text colour; when given, a 12 px muted second line under it. Both lines are
// cut with an ellipsis, aligned right when alignEnd. The same drawing serves
// the cell widget and the rows of model-based tables.
#include <QColor>
#include <QWidget>

class QPainter;

struct DeskCellTextSpec {
    QString text = {};
    QString secondary = {}; // empty: none
    bool muted = false;
    bool strong = false;
    bool alignEnd = false;
    QColor color = {}; // invalid: by `muted`
};

class DeskCellText : public QWidget {
    Q_OBJECT
  public:
    explicit DeskCellText(DeskCellTextSpec spec, QWidget* parent = nullptr);

    const DeskCellTextSpec& spec() const { return m_spec; }
    void setSpec(DeskCellTextSpec spec);

    // The content's natural size.
    static QSize measure(const DeskCellTextSpec& spec);
    // Draws `spec` vertically centred in `box`, against its right edge when alignEnd.
    static void paint(QPainter& painter, const QRect& box, const DeskCellTextSpec& spec, bool dark);
    static QColor textColor(const DeskCellTextSpec& spec, bool dark);

    QSize sizeHint() const override { return measure(m_spec); }
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DeskCellTextSpec m_spec;
};
