#include "editor/commands/ExternalEditor.h"

#include "widgets/controls/DesktopOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ExternalEditor {

std::optional<Launch> launchFor(const QString& editor, const QString& file)
{
    const QFileInfo program(editor.trimmed());
    if (editor.trimmed().isEmpty() || !program.isFile())
        return std::nullopt;
    const QString image = QFileInfo(file).absoluteFilePath();
    if (program.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return Launch{QStringLiteral("gio"), {QStringLiteral("launch"), program.absoluteFilePath(), image}};
    if (program.isExecutable())
        return Launch{program.absoluteFilePath(), {image}};
    return std::nullopt;
}

void open(const QString& editor, const QString& file)
{
    if (editor.trimmed().isEmpty()) {
        DesktopOpen::open(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        return;
    }
    if (const std::optional<Launch> launch = launchFor(editor, file))
        QProcess::startDetached(launch->program, launch->arguments);
}

} // namespace ExternalEditor
