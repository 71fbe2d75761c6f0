/*
 * Builds the square tile of one attachment and the button tile that starts adding another. An
 * attachment tile paints the ground and lays child widgets over it: the preview first, then either
 * the upload veil or the remove button. Whether it can be opened is decided by opens(), which the
 * cursor, focus, mouse and keyboard code share. The uploading flag is fixed at construction, so
 * the start or end of an upload takes a new tile, while setProgress only updates the veil of an
 * existing one.
 */
#include "features/transactions/widgets/attachment_tile.h"

#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/progress_spinner.h"

#include <QKeyEvent>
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
        // The 22 px disc sits in the middle of the 30 px button, with 4 px left on each side.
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
    // The veil handles no mouse events, so a click on it passes up to the tile, where opens() is
    // false during an upload.
    UploadVeil(std::optional<double> progress, QWidget* parent) : QWidget(parent), m_progress(progress)
    {
        setObjectName(QStringLiteral("uploadVeil"));
        // Must exist before setProgress, which shows or hides it.
        m_spinner = new ProgressSpinner(22, Qt::white, 2.5, this);
        setProgress(progress);
    }
    void setProgress(std::optional<double> progress)
    {
        m_progress = progress;
        // One indicator shows at a time: the spinner without a value, the painted ring with one.
        m_spinner->setVisible(!progress);
        update();
    }

  protected:
    // The geometry is set after construction, so the spinner is centred here; in a 92 px veil it
    // lands at (35, 35).
    void resizeEvent(QResizeEvent*) override { m_spinner->move((width() - 22) / 2, (height() - 22) / 2); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), AttachmentTile::kRadius, AttachmentTile::kRadius);
        // An alpha of 89 out of 255 gives the 35 %.
        painter.fillPath(path, QColor(0, 0, 0, 89));
        if (!m_progress)
            return;
        const QRectF ring(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20);
        painter.setPen(QPen(QColor(255, 255, 255, 70), 2.5));
        painter.drawEllipse(ring);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        const double fraction = std::clamp(*m_progress, 0.0, 1.0);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The arc
        // therefore starts at the top with 90 * 16, and the negative span runs clockwise: 0.25
        // gives -1440, a quarter turn ending at three o'clock.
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
    // The tile becomes the parent and so the owner. The preview has to be added before the veil or
    // the remove button, because later children lie on top.
    if (m_spec.preview) {
        m_spec.preview->setParent(this);
        m_spec.preview->setGeometry(rect());
    }
    // Uploading wins over onRemove: even with a remove action set, a busy tile gets no button.
    if (m_spec.uploading) {
        m_veil = new UploadVeil(m_spec.progress, this);
        m_veil->setGeometry(rect());
    } else if (m_spec.onRemove) {
        m_remove = new RemoveButton(this);
        m_remove->setAccessibleName(m_spec.removeLabel);
        m_remove->setToolTip(m_spec.removeLabel);
        // Puts the button flush in the corner, at x = 92 - 30 = 62, so the disc itself keeps 4 px
        // from both edges.
        m_remove->move(kEdge - m_remove->width(), 0);
        DeskKeyboard::markDestructive(m_remove);
        connect(m_remove, &QAbstractButton::clicked, this, [this] {
            if (m_spec.onRemove)
                m_spec.onRemove();
        });
    }
    // A tile that can't be opened keeps the default focus policy and stays out of the Tab order.
    if (opens()) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        DeskFocusRing::setRadius(this, kRadius);
    }
}

QColor AttachmentTile::groundColor(bool dark)
{
    return dark ? QColor(0xFF1A1A1A) : QColor(0xFFF0F0F2);
}

// Without a veil the value is only stored. The cast holds because the constructor sets m_veil to
// an UploadVeil or leaves it null.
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
    // Accepting the left press makes Qt send the matching release here too. Other buttons are
    // ignored and go on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void AttachmentTile::mouseReleaseEvent(QMouseEvent* event)
{
    // Opening waits for the release inside the tile, so dragging off it before letting go cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && opens())
        m_spec.onTap();
    QWidget::mouseReleaseEvent(event);
}

void AttachmentTile::keyPressEvent(QKeyEvent* event)
{
    const bool press =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (press && event->modifiers() == Qt::NoModifier && opens()) {
        m_spec.onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

AddAttachmentTile::AddAttachmentTile(const QString& label, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("addAttachmentTile"));
    setFixedSize(AttachmentTile::kEdge, AttachmentTile::kEdge);
    setCursor(Qt::PointingHandCursor);
    setText(label);
    setAccessibleName(label);
    DeskFocusRing::setRadius(this, AttachmentTile::kRadius);
    // The action is bound once, for the life of the tile; keptOrNew can't swap it.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

// A kept tile gets the new label but still runs the action it was built with, and the `onTap`
// passed here is dropped. Callers must therefore pass an action equal to the earlier one, as
// AttachmentsField does with add() on the same field.
AddAttachmentTile* AddAttachmentTile::keptOrNew(const QList<QWidget*>& shown, const QString& label,
                                                std::function<void()> onTap)
{
    for (QWidget* tile : shown) {
        if (auto* add = qobject_cast<AddAttachmentTile*>(tile)) {
            add->setText(label);
            add->setAccessibleName(label);
            return add;
        }
    }
    return new AddAttachmentTile(label, std::move(onTap));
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
    // The icon's band ends at y = 50 and the label's starts at 52, which relies on the fixed 92 px
    // size. A label wider than 84 px is cut with an ellipsis.
    MaterialIcons::paint(painter, QRectF(0, 18, width(), 32), QStringLiteral("add"), kAccent, 28);
    painter.setFont(AppFonts::text(12, 600));
    painter.setPen(DeskPalette::accentText(AppTheme::isDark(this)));
    painter.drawText(QRectF(4, 52, width() - 8, 20), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8));
}

void AddAttachmentTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AddAttachmentTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
