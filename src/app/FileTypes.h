#pragma once
// The program's document and file types, one set for the whole program: the
// project file, JPEG images, folders and external editor programs. The open
// and save dialogs take their filters from here, drops check files against
// them. On the desktop the project type is registered by the installed
// .desktop entry and MIME type (application/x-folvane-project).
#include <QList>
#include <QString>
#include <QStringList>

namespace FileTypes1 {

struct FileType {
    QString Name;
    QStringList Extensions; // with the dot, as written: ".Folvane"
    QString MacType;        // four-character type code, empty when none
    QString MacCreator;
    QString Identifier;     // uniform type identifier, empty when none
    QString MimeType;       // the desktop's type, empty when none

    // A file-dialog filter: the name and every extension, in the case
    // written and in lower and upper case (file names are case-sensitive
    // here). A type without extensions gives the name alone.
    QString filter() const;
    // True when the path ends in one of the extensions, ignoring case.
    bool matches(const QString& path) const;
};

const FileType& Jpeg();
const FileType& FolvaneProject();
const FileType& SpecialFolder();
const FileType& EditorApps();
// The four types in the order above.
const QList<FileType>& All();

// The filter of the dialog that picks the external image editor: the
// application type where programs carry its extensions (macOS, Windows);
// elsewhere programs have no extension, so every file is offered.
QString editorPickerFilter();

} // namespace FileTypes1
