// Paths cross between Qt and the engine as bytes in the file system's encoding, so that
// any file name that exists can be converted and shown.
#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace quillon {

inline QString FromNativePath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

inline std::string ToNativePath(const QString& strPath)
{
    return QFile::encodeName(strPath).toStdString();
}

} // namespace quillon
