#pragma once
// One Little CMS profile, opened from bytes and closed when the object goes.
#include <QByteArray>
#include <QString>
#include <memory>

#include <lcms2.h>

class IccProfile {
public:
    IccProfile() = default;
    // Invalid (isValid() false) for empty or malformed bytes.
    static IccProfile fromBytes(const QByteArray& bytes);

    bool isValid() const { return m_handle != nullptr; }
    cmsHPROFILE handle() const { return m_handle.get(); }
    cmsColorSpaceSignature colorSpace() const;
    // The 8-bit pixel format of the profile's colour space (Little CMS's
    // formatter, one byte a channel, integer samples).
    cmsUInt32Number eightBitFormat() const;
    // The profile written back to bytes by Little CMS.
    QByteArray toBytes() const;
    QString description() const;
    // The 16-byte profile ID of the header; all zeros when the maker set none.
    QByteArray profileId() const;

private:
    struct Closer {
        void operator()(void* handle) const { cmsCloseProfile(handle); }
    };
    std::shared_ptr<void> m_handle;
};

// A text that tells profiles apart: the description with the profile ID, or,
// for a profile without an ID, the description with a digest of its bytes.
QString iccProfileIdentity(const QByteArray& bytes);
