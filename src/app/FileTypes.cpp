#include "app/FileTypes.h"

namespace FileTypes1 {

QString FileType::filter() const
{
    QStringList patterns;
    for (const QString& extension : Extensions)
        for (const QString& form : {extension, extension.toLower(), extension.toUpper()})
            if (!patterns.contains(QLatin1Char('*') + form))
                patterns << QLatin1Char('*') + form;
    if (patterns.isEmpty())
        return Name;
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileType::matches(const QString& path) const
{
    for (const QString& extension : Extensions)
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return true;
    return false;
}

const FileType& Jpeg()
{
    static const FileType type{QStringLiteral("image/jpeg"),
                               {QStringLiteral(".jfif"), QStringLiteral(".jpe"), QStringLiteral(".jpeg"),
                                QStringLiteral(".jpg")},
                               QStringLiteral("JPEG"), QStringLiteral("prvw"), QStringLiteral("public.jpeg"),
                               QStringLiteral("image/jpeg")};
    return type;
}

const FileType& FolvaneProject()
{
    static const FileType type{QStringLiteral("FolvaneProject"), {QStringLiteral(".Folvane")},
                               QStringLiteral("TEXT"), QStringLiteral("ZSVQ"),
                               QStringLiteral("com.folvane.project"),
                               QStringLiteral("application/x-folvane-project")};
    return type;
}

const FileType& SpecialFolder()
{
    static const FileType type{QStringLiteral("special/folder"), {}, QStringLiteral("fold"), QString(), QString(),
                               QStringLiteral("inode/directory")};
    return type;
}

const FileType& EditorApps()
{
    static const FileType type{QStringLiteral("EditorApps"), {QStringLiteral(".app"), QStringLiteral(".exe")},
                               QString(), QString(), QString(), QString()};
    return type;
}

const QList<FileType>& All()
{
    static const QList<FileType> all{Jpeg(), FolvaneProject(), SpecialFolder(), EditorApps()};
    return all;
}

QString editorPickerFilter()
{
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    return EditorApps().filter();
#else
    return EditorApps().Name + QStringLiteral(" (*)");
#endif
}

} // namespace FileTypes1
