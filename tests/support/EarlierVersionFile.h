#pragma once
// An album file as an earlier version of Folvane (or another tool) saved it:
// without the album's identity, which every save of this version writes.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace EarlierVersionFile {

// The bytes without the album element's identity attribute.
inline QByteArray withoutIdentity(const QByteArray& bytes)
{
    static const QRegularExpression identity(QStringLiteral(" albumIdentity=\"[^\"]*\""));
    return QString::fromUtf8(bytes).remove(identity).toUtf8();
}

// The file at `path` rewritten so, as a new file in its place (as that
// version's save made it); false when it could not be.
inline bool rewrite(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = withoutIdentity(in.readAll());
    in.close();
    if (!QFile::remove(path))
        return false;
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace EarlierVersionFile
