#pragma once
// One onboarding page: its picture filling the page, darkened towards the
// bottom, with the title and description at the bottom start.
#include <QWidget>

class OnboardingPage : public QWidget {
    Q_OBJECT
  public:
    OnboardingPage(const QString& image, const QString& title, const QString& description,
                   QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& description);
    QString title() const { return m_title; }
    QString description() const { return m_description; }
    bool hasImage() const { return !m_image.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_image;
    QString m_title;
    QString m_description;
};
