#pragma once
// The form both publication scripts receive, url-encoded:
// "majorVersionOnline" (plain), "minorVersionOnline" (two digits),
// "supplier" (the store file's bytes) and "version" (the version file text
// of the local catalogue), the last two Base64 in 76-character lines ended
// by CRLF.
#include "maker/CatalogueVersion.h"

#include <QByteArray>

namespace PublicationForm {
// Base64 as MIME writes it: 76-character lines, each ended by CRLF.
QByteArray mimeBase64(const QByteArray& data);
QByteArray body(const CatalogueVersion& online, const CatalogueVersion& local, const QByteArray& storeFile);
} // namespace PublicationForm
