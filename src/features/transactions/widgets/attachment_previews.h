#pragma once
// What an attachment tile shows: a photo from a local file (decoded at the
// tile's size), a photo still downloading (a placeholder, then the photo or a
// broken-image glyph), or a PDF's glyph with its name and size.
#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

class QStackedLayout;

// A muted image glyph: a photo that cannot be read or decoded.
class BrokenImagePreview : public QWidget {
    Q_OBJECT
  public:
    explicit BrokenImagePreview(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class FileImagePreview : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kEdge = 92;
    static constexpr qreal kRadius = 14;

    explicit FileImagePreview(const QString& path, QWidget* parent = nullptr);
    bool isBroken() const { return m_image.isNull(); }
    // The decoded image (a width of the tile's edge in device pixels).
    const QImage& image() const { return m_image; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_image;
    BrokenImagePreview* m_broken = nullptr;
};

class FutureImagePreview : public QWidget {
    Q_OBJECT
  public:
    enum class State { pending, ready, failed };

    // `file` gives the local path of the photo, or fails.
    explicit FutureImagePreview(QCoro::Task<QString> file, QWidget* parent = nullptr);
    State state() const { return m_state; }

  private:
    void show(QWidget* content, State state);
    QStackedLayout* m_stack;
    State m_state = State::pending;
};

class PdfAttachmentPreview : public QWidget {
    Q_OBJECT
  public:
    PdfAttachmentPreview(const QString& name, qint64 size, const QString& languageCode,
                         QWidget* parent = nullptr);
    QString sizeText() const { return m_sizeText; }

  private:
    QString m_sizeText;
};
