#pragma once
// The generic glyph of a wallet key (wallet, bank, cash...), size × size in one colour.
#include <QColor>
#include <QWidget>

class WalletGlyph : public QWidget {
    Q_OBJECT
  public:
    WalletGlyph(const QString& key, qreal size, const QColor& color, QWidget* parent = nullptr);
    // The Material glyph's name.
    const QString& glyphName() const { return m_glyph; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_glyph;
    qreal m_size;
    QColor m_color;
};
