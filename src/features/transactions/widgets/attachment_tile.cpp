#include "features/transactions/widgets/attachment_tile.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/progress_spinner.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF0A66C2);

// The small round dark button with a white cross; its padding catches clicks too.
class RemoveButton : public QAbstractButton {
  public:
    explicit RemoveButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(4, 4, 22, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, isDown() ? 200 : 160));
        painter.drawEllipse(disc);
        MaterialIcons::paint(painter, disc, QStringLiteral("close"), Qt::white, 14);
    }
};

// The veil of a running upload: black at 35 % with a white ring of the progress.
class UploadVeil : public QWidget {
  public:
    UploadVeil(std::optional<double> progress, QWidget* parent) : QWidget(parent), m_progress(progress)
    {
        setObjectName(QStringLiteral("uploadVeil"));
        m_spinner = new ProgressSpinner(22, Qt::white, 2.5, this);
        setProgress(progress);
    }
    void setProgress(std::optional<double> progress)
    {
        m_progress = progress;
        m_spinner->setVisible(!progress);
        update();
    }

  protected:
    void resizeEvent(QResizeEvent*) override { m_spinner->move((width() - 22) / 2, (height() - 22) / 2); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), AttachmentTile::kRadius, AttachmentTile::kRadius);
        painter.fillPath(path, QColor(0, 0, 0, 89));
        if (!m_progress)
            return;
        const QRectF ring(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20);
        painter.setPen(QPen(QColor(255, 255, 255, 70), 2.5));
        painter.drawEllipse(ring);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        const double fraction = std::clamp(*m_progress, 0.0, 1.0);
        painter.drawArc(ring, 90 * 16, -int(fraction * 360 * 16));
    }

  private:
    std::optional<double> m_progress;
    ProgressSpinner* m_spinner;
};
} // namespace

AttachmentTile::AttachmentTile(Spec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("attachmentTile"));
    setFixedSize(kEdge, kEdge);
    if (m_spec.preview) {
        m_spec.preview->setParent(this);
        m_spec.preview->setGeometry(rect());
    }
    if (m_spec.uploading) {
        m_veil = new UploadVeil(m_spec.progress, this);
        m_veil->setGeometry(rect());
    } else if (m_spec.onRemove) {
        m_remove = new RemoveButton(this);
        m_remove->setAccessibleName(m_spec.removeLabel);
        m_remove->setToolTip(m_spec.removeLabel);
        m_remove->move(kEdge - m_remove->width(), 0);
        connect(m_remove, &QAbstractButton::clicked, this, [this] {
            if (m_spec.onRemove)
                m_spec.onRemove();
        });
    }
    if (m_spec.onTap && !m_spec.uploading)
        setCursor(Qt::PointingHandCursor);
}

QColor AttachmentTile::groundColor(bool dark)
{
    return dark ? QColor(0xFF1A1A1A) : QColor(0xFFF0F0F2);
}

void AttachmentTile::setProgress(std::optional<double> progress)
{
    m_spec.progress = progress;
    if (auto* veil = static_cast<UploadVeil*>(m_veil))
        veil->setProgress(progress);
}

void AttachmentTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(path, groundColor(AppTheme::isDark(this)));
}

void AttachmentTile::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void AttachmentTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_spec.onTap &&
        !m_spec.uploading)
        m_spec.onTap();
    QWidget::mouseReleaseEvent(event);
}

AddAttachmentTile::AddAttachmentTile(const QString& label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_label(label), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("addAttachmentTile"));
    setFixedSize(AttachmentTile::kEdge, AttachmentTile::kEdge);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
}

void AddAttachmentTile::click()
{
    if (m_onTap)
        m_onTap();
}

void AddAttachmentTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), AttachmentTile::kRadius, AttachmentTile::kRadius);
    painter.fillPath(path, AttachmentTile::groundColor(AppTheme::isDark(this)));
    if (m_hovered) {
        QColor ink = kAccent;
        ink.setAlphaF(0.08);
        painter.fillPath(path, ink);
    }
    MaterialIcons::paint(painter, QRectF(0, 18, width(), 32), QStringLiteral("add"), kAccent, 28);
    painter.setFont(AppFonts::text(12, 600));
    painter.setPen(kAccent);
    painter.drawText(QRectF(4, 52, width() - 8, 20), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(m_label, Qt::ElideRight, width() - 8));
}

void AddAttachmentTile::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void AddAttachmentTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QWidget::mouseReleaseEvent(event);
}

void AddAttachmentTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void AddAttachmentTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
