#include "mainwindow/OpenRecentMenuItem.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "mainwindow/WindowMain.h"

OpenRecentMenuItem::OpenRecentMenuItem(const QString& path, WindowMain* window, QObject* parent)
    : QAction(captionFor(path), parent)
    , wm(window)
{
    setMenuRole(QAction::NoRole);
    connect(this, &QAction::triggered, this, [this] { Action(); });
}

QString OpenRecentMenuItem::captionFor(const QString& path)
{
    QString caption = path;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

QString OpenRecentMenuItem::pathFrom(const QString& caption)
{
    QString path = caption;
    path.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return path;
}

bool OpenRecentMenuItem::Action()
{
    if (!wm)
        return true;
    try {
        wm->OpenRecentProject(pathFrom(text()));
    } catch (const NilObjectException&) {
        Answers::notice(QStringLiteral(
            "There was an error opening that project. Can you please send that project to our support team?"));
    }
    return true;
}
