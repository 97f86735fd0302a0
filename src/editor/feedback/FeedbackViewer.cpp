#include "editor/feedback/FeedbackViewer.h"

#include <QUrl>

FeedbackViewer::FeedbackViewer(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void FeedbackViewer::LoadPage(const QString& page, const QString& baseFolder)
{
    setSearchPaths(baseFolder.isEmpty() ? QStringList() : QStringList{baseFolder});
    setHtml(page);
}

QVariant FeedbackViewer::loadResource(int type, const QUrl& name)
{
    const bool local = name.isRelative() || name.isLocalFile();
    if (!local || name.toString().startsWith(QLatin1String("//"))) {
        m_refused << name.toString();
        return QVariant();
    }
    return QTextBrowser::loadResource(type, name);
}
