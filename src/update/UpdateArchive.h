#pragma once
// Unpacks the Debian package from a verified update archive. The archive is
// checked as a whole before a byte is written: an entry with an absolute
// name, a ".." step or a backslash, a link or any other entry that is no
// plain file or folder, an enciphered entry, or sizes beyond the limit
// refuse it. It must hold exactly one "folvane_<version>_<arch>.deb" whose
// version digits are the archive's version; that package alone is written,
// into a folder that did not exist before, as "folvane-<version>.deb".
#include <QString>

namespace UpdateArchive {

struct Unpacked {
    bool ok = false;
    QString package; // the written package
    QString packageVersion; // as its name writes it ("2.6.0")
    QString problem; // why nothing was written
};

Unpacked unpackPackage(const QString& archive, const QString& freshFolder, const QString& version, qint64 sizeLimit);

} // namespace UpdateArchive
