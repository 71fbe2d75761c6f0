#pragma once
// The rows of the desktop sidebar: a navigation entry (icon, label and a
// badge, a trailing figure or a shortcut hint) and the profile row (avatar,
// name and subtitle). Both tint on hover and when selected.
#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <optional>

class QVariantAnimation;

// Background of a sidebar row and of the profile row.
QColor sidebarRowFill(bool dark, bool hovered, bool selected);

// The shared hover/selection behaviour of the rows.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
  public:
    explicit SidebarRow(QWidget* parent = nullptr);
    bool isHovered() const { return m_hovered; }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void nextCheckState() override {}
    void changeEvent(QEvent* event) override;
    QColor fill() const { return m_fill; }
    void paintFill(QPainter& painter, const QRectF& box, qreal radius) const;
    QColor labelColor() const;

  private:
    void animateFill();
    bool m_hovered = false;
    QColor m_fill;
    QVariantAnimation* m_fade;
};

struct SidebarItemSpec {
    QString icon;         // Material Icons name; empty with `logo` or a leading widget
    QString selectedIcon; // empty: `icon`
    bool logo = false;
    QString label;
    QString trailing; // right-hand text (a wallet's balance)
    QString shortcut; // hint shown on hover
    int badge = 0;    // count in a pill; 0: none
};

class SidebarItem : public SidebarRow {
    Q_OBJECT
  public:
    static constexpr int kHeight = 30;

    explicit SidebarItem(const SidebarItemSpec& spec, QWidget* parent = nullptr);
    void setSpec(const SidebarItemSpec& spec);
    const SidebarItemSpec& spec() const { return m_spec; }
    // Shown in the icon's place (the wallet badge); the row takes ownership.
    void setLeading(QWidget* leading);
    // "99+" from 100 on.
    static QString badgeText(int count);
    // What the right end shows now: the badge, the trailing text, the hint on hover, or nothing.
    QString rightText() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateAccessibleName();
    SidebarItemSpec m_spec;
    QWidget* m_leading = nullptr;
};

class ProfileItem : public SidebarRow {
    Q_OBJECT
  public:
    explicit ProfileItem(QWidget* parent = nullptr);
    void setTexts(const QString& name, const QString& subtitle);
    // The photo at `url`, fetched once per address; the person icon while
    // there is none, while it loads or when it cannot be loaded.
    void setPhotoUrl(const std::optional<QString>& url);
    bool showsPhoto() const { return !m_photo.isNull(); }
    QString name() const { return m_name; }
    QString subtitle() const { return m_subtitle; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_name;
    QString m_subtitle;
    std::optional<QString> m_photoUrl;
    QImage m_photo;
};
