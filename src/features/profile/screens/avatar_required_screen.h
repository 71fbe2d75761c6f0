#pragma once
// The page that asks a user without a profile photo for one: take or choose
// a photo (uploaded at once as the avatar), or put it off with "Later". The
// gate gives the two actions; the page cannot be left any other way.
#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

enum class PhotoSource;
class ProfileAvatar;
class QLabel;
class QPushButton;

class AvatarRequiredScreen : public QWidget {
    Q_OBJECT
  public:
    AvatarRequiredScreen(std::function<void()> onUploaded, std::function<void()> onLater,
                         QWidget* parent = nullptr);

    void pickImage(PhotoSource source);
    bool isUploading() const { return m_uploading; }
    QString errorText() const { return m_errorText; }
    ProfileAvatar* avatar() const { return m_avatar; }
    QPushButton* cameraButton() const { return m_camera; }
    QPushButton* galleryButton() const { return m_gallery; }
    QPushButton* laterButton() const { return m_later; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QCoro::Task<void> upload();
    void setUploading(bool uploading);
    void setErrorText(const QString& text);
    QString text(const QString& key) const;
    void retranslate();
    void restyle();

    std::function<void()> m_onUploaded;
    std::function<void()> m_onLater;
    ProfileAvatar* m_avatar;
    QLabel* m_title;
    QLabel* m_explanation;
    QLabel* m_error;
    QPushButton* m_camera;
    QPushButton* m_gallery;
    QPushButton* m_later;
    QByteArray m_picked;
    bool m_pickedPng = false;
    QString m_errorText;
    bool m_uploading = false;
};
