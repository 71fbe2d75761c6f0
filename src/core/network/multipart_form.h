#pragma once
// A multipart/form-data body: file parts from bytes or streamed from a file.
#include <QByteArray>
#include <QList>
#include <QString>

class QHttpMultiPart;
class QObject;

class MultipartForm {
  public:
    struct FilePart {
        QString field;
        QString fileName;
        QByteArray contentType;
        QByteArray bytes; // used when path is empty
        QString path;     // streamed from disk when set
    };

    void addBytes(const QString& field, const QString& fileName, const QByteArray& contentType,
                  const QByteArray& bytes);
    void addFile(const QString& field, const QString& fileName, const QByteArray& contentType,
                 const QString& path);

    const QList<FilePart>& parts() const { return m_parts; }

    // Builds the body for one request; throws AppException when a file cannot
    // be opened.
    QHttpMultiPart* build(QObject* parent) const;

  private:
    QList<FilePart> m_parts;
};
