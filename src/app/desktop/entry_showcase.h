#pragma once
// The brand page beside the entry screens: name, headline, pitch, four
// feature lines, the community row and a footer, on a blue gradient with two
// halos. It has no controls; its entrance plays once, when first shown.
#include <QList>
#include <QWidget>

class EntranceReveal;
class QLabel;
class QVBoxLayout;

class EntryShowcase : public QWidget {
    Q_OBJECT
  public:
    explicit EntryShowcase(QWidget* parent = nullptr);

    // Width from the window's left edge that the route panel takes, margins included.
    void setLeftInset(qreal leftInset);
    qreal leftInset() const { return m_leftInset; }

    struct Metrics {
        bool compact;
        bool wide;
        QMargins padding;
        int headlineSize;
    };
    static Metrics metricsFor(QSize area, qreal leftInset);

    // Texts in the given language (French by default); set again when the
    // computer's biometric is known, for the lock feature's wording.
    void setFrench(bool french);
    bool isFrench() const { return m_french; }
    // Ends the entrance at once (reduced motion, screenshots).
    void finishEntrance();
    // It fills the window and never sets a minimum of its own.
    QSize minimumSizeHint() const override { return {0, 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void relayout();
    void retranslate();
    qreal m_leftInset = 0;
    bool m_french = true;
    QVBoxLayout* m_layout;
    QLabel* m_headline;
    QLabel* m_pitch;
    QList<QLabel*> m_features;
    QLabel* m_community;
    QLabel* m_footer;
    QList<EntranceReveal*> m_entrance;
    QWidget* m_featureBlock;
    QWidget* m_gapAfterPitch;
};
