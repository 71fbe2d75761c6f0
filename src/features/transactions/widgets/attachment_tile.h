#pragma once
// The 92 × 92 px square of one attachment: its preview on a neutral rounded
// ground, clickable to open it (or Enter and Space from the keyboard); a small
// round remove button in the top right corner; while it uploads (or is busy),
// a dark veil with a white progress ring, no remove button and no click.
// AddAttachmentTile is the square with a plus sign that starts picking, a
// button of the Tab order.
#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <optional>

class AttachmentTile : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kEdge = 92;
    static constexpr qreal kRadius = 14;

    struct Spec {
        QWidget* preview = nullptr; // owned by the tile
        std::function<void()> onTap = {};
        std::function<void()> onRemove = {};
        QString removeLabel = {};
        bool uploading = false;
        std::optional<double> progress = {}; // 0..1; absent: spinning without end
    };

    explicit AttachmentTile(Spec spec, QWidget* parent = nullptr);

    static QColor groundColor(bool dark);
    QWidget* preview() const { return m_spec.preview; }
    bool isUploading() const { return m_spec.uploading; }
    std::optional<double> progress() const { return m_spec.progress; }
    void setProgress(std::optional<double> progress);
    // Null while uploading or without a remove action.
    QAbstractButton* removeButton() const { return m_remove; }
    QWidget* veil() const { return m_veil; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool opens() const { return m_spec.onTap && !m_spec.uploading; }
    Spec m_spec;
    QAbstractButton* m_remove = nullptr;
    QWidget* m_veil = nullptr;
};

class AddAttachmentTile : public QAbstractButton {
    Q_OBJECT
  public:
    AddAttachmentTile(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);
    // The Add tile among `shown` with `label`, kept so that the focus on it stays through a
    // rebuild of the tiles, or a new one that runs `onTap`.
    static AddAttachmentTile* keptOrNew(const QList<QWidget*>& shown, const QString& label,
                                        std::function<void()> onTap);
    QString label() const { return text(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool m_hovered = false;
};
