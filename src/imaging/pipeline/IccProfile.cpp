#include "imaging/pipeline/IccProfile.h"

#include <QCryptographicHash>
#include <vector>

IccProfile IccProfile::fromBytes(const QByteArray& bytes)
{
    IccProfile profile;
    if (bytes.isEmpty())
        return profile;
    cmsHPROFILE handle = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    if (handle)
        profile.m_handle = std::shared_ptr<void>(handle, Closer{});
    return profile;
}

cmsColorSpaceSignature IccProfile::colorSpace() const
{
    return isValid() ? cmsGetColorSpace(handle()) : cmsColorSpaceSignature(0);
}

cmsUInt32Number IccProfile::eightBitFormat() const
{
    return isValid() ? cmsFormatterForColorspaceOfProfile(handle(), 1, FALSE) : 0;
}

QByteArray IccProfile::toBytes() const
{
    if (!isValid())
        return {};
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(handle(), nullptr, &size) || size == 0)
        return {};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(handle(), bytes.data(), &size))
        return {};
    bytes.resize(qsizetype(size));
    return bytes;
}

QString IccProfile::description() const
{
    if (!isValid())
        return {};
    const cmsUInt32Number length = cmsGetProfileInfoASCII(handle(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (length == 0)
        return {};
    std::vector<char> text(length);
    cmsGetProfileInfoASCII(handle(), cmsInfoDescription, "en", "US", text.data(), length);
    return QString::fromLatin1(text.data()).trimmed();
}

QByteArray IccProfile::profileId() const
{
    if (!isValid())
        return {};
    cmsUInt8Number id[16] = {};
    cmsGetHeaderProfileID(handle(), id);
    return QByteArray(reinterpret_cast<const char*>(id), 16);
}

QString iccProfileIdentity(const QByteArray& bytes)
{
    const IccProfile profile = IccProfile::fromBytes(bytes);
    if (!profile.isValid())
        return {};
    QByteArray key = profile.profileId();
    if (key.count('\0') == key.size())
        key = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    QString description = profile.description();
    if (description.isEmpty())
        description = QStringLiteral("ICC profile");
    return description + QStringLiteral(" [") + QString::fromLatin1(key.toHex()) + QLatin1Char(']');
}
