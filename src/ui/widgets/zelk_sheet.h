#pragma once
// The secondary pages of the desktop (pickers, forms opened over a screen,
// detail and action sheets, confirmations): a centred frosted panel of bounded
// width over the blurred, dimmed window.
//
//   std::optional<int> id = co_await showZelkSheet<int>([] { return new WalletPicker; }, this,
//                                                     {.maxWidth = 420});
//   if (!guard) co_return;  // the opener may have gone meanwhile
//
// The content closes the sheet with a value through its navigator:
// `PageNavigator::of(this)->pop(QVariant::fromValue(id))`. A click beside the
// panel, Escape and the close button of deskWindowHeader give nothing.
#include "ui/widgets/modal_layer.h"

#include <QImage>
#include <functional>

class DeskGlass;
class QPainter;
class QVariantAnimation;

// The sheet's bounds; a finite maximum height asks for a full-height sheet.
struct ZelkSheetConstraints {
    std::optional<qreal> maxWidth = {};
    std::optional<qreal> maxHeight = {};
};

class ZelkSheet : public ModalLayer {
    Q_OBJECT
  public:
    static constexpr int kDurationMs = 310;
    static constexpr qreal kRadius = 16;
    static constexpr qreal kBlurSigma = 14;

    // Opens `content` over the window of `context`; the sheet owns the content.
    static ZelkSheet* open(QWidget* content, QWidget* context, ZelkSheetConstraints constraints = {});

    // The maximum width, or 560, clamped to 320..760.
    static int widthFor(std::optional<qreal> maxWidth);
    // 0.86 × the window height, clamped to 320..900.
    static int heightCapFor(int windowHeight);

    QWidget* content() const { return m_content; }
    DeskGlass* glass() const { return m_glass; }
    // The entrance (0 → 1) or exit (1 → 0) progress through its curve.
    qreal progress() const { return m_t; }
    // Takes a new picture of the window below (after it changed under the sheet), for the backdrop and the
    // glass.
    void refreshBackdrop();

  protected:
    void placePanel() override;
    void animateIn() override;
    void animateOut(std::function<void()> done) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void finishEntrance();
    ZelkSheet(QWidget* content, QWidget* context, ZelkSheetConstraints constraints);
    void setProgress(qreal linear, bool opening);
    QImage panelSnapshot() const;
    void paintPanelShot(QPainter& painter) const;
    void scheduleBackdrop();

    class Backdrop;
    QWidget* m_content;
    ZelkSheetConstraints m_constraints;
    Backdrop* m_backdrop;
    DeskGlass* m_glass;
    QVariantAnimation* m_animation;
    QImage m_panelShot;
    QPointer<QWidget> m_pendingFocus;
    bool m_entering = false;
    bool m_backdropDue = false;
    qreal m_linear = 1;
    qreal m_t = 1;
};

// Opens a sheet with the content that `builder` makes and completes with the
// value the content closed it with, or nothing when it was dismissed.
template <typename T = QVariant>
QCoro::Task<std::optional<T>> showZelkSheet(std::function<QWidget*()> builder, QWidget* context,
                                            ZelkSheetConstraints constraints = {})
{
    ZelkSheet* sheet = ZelkSheet::open(builder(), context, constraints);
    co_return modalResultAs<T>(co_await sheet->result());
}

// The background a sheet's content paints: none on the desktop, where the
// sheet's glass is the surface. `color` is what the content would paint elsewhere.
QColor sheetSurface(const QWidget* context, const QColor& color);
