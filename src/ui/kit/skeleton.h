#pragma once
// The wrapper that gives a group of placeholder shapes one shimmer: a light
// band sweeping across the whole group every 1.3 s, drawn by each shape
// inside its own outline. The group is one accessible element labelled
// "Chargement" / "Loading". With reduced motion the shapes stay still.
#include <QPointer>
#include <QWidget>

class QPainter;
class QPainterPath;
class QVariantAnimation;

class Skeleton : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSweepMs = 1300;

    explicit Skeleton(QWidget* child = nullptr, QWidget* parent = nullptr);

    static QColor blockColor(bool dark);
    static QColor cardColor(bool dark);
    static QColor borderColor(bool dark);
    static QColor highlightColor(bool dark);
    // "Chargement" when the default locale is French, else "Loading".
    static QString spokenLabel();

    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    bool isShimmering() const;
    // Position of the band, 0 (entering at the left) to 1 (gone at the right).
    qreal phase() const;

    // Fills `outline` (in `shape`'s coordinates) with the block colour and,
    // while the enclosing Skeleton shimmers, with its band.
    static void paintShape(const QWidget* shape, QPainter& painter, const QPainterPath& outline);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QWidget* m_child = nullptr;
    QVariantAnimation* m_sweep;
};
