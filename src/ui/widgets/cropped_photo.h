#pragma once
// A square photo framed by the user: JPEG bytes, or PNG bytes when the crop
// has pixels that are not fully opaque.
#include <QByteArray>
#include <QMetaType>

struct CroppedPhoto {
    QByteArray bytes;
    bool isPng = false;
};

Q_DECLARE_METATYPE(CroppedPhoto)
