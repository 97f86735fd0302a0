// Opening albums from the home screen: the selected album through the main
// window's common open routine (the comments fetched here go with it), a
// project file chosen on disk, and the new-album button.
#include "albums/CCMyAlbums.h"
#include "albums/HomeScreenHost.h"
#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/FileProbes.h"
#include "app/FileTypes.h"
#include "model/FolvaneProject.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "widgets/WQListbox.h"

#include <QFileInfo>

void CCMyAlbums::OpenRecentProjectMA(std::function<void()> opened)
{
    if (m_list->selectedItems().size() != 1 || !m_host)
        return;
    const QString path = rowPath(m_list->currentRow());
    // Whether the file opens is looked at beside the window: it may lie on a
    // disk that does not answer, and the window stays live (its card says
    // what it waits for) until it does. Only the last opening asked goes on.
    const quint64 round = ++m_openRound;
    lookBesideThen(path, [this, round, path, opened = std::move(opened)](const AlbumFileLook& look) {
        if (round != m_openRound || !m_host)
            return; // asked again, or the list went from sight
        if (!look.readable) {
            Answers::notice(QStringLiteral("Error: Cannot open file ") + QFileInfo(path).fileName());
            return; // the list stays
        }
        if (openRowAlbum(path) && opened)
            opened();
    });
}

bool CCMyAlbums::openRowAlbum(const QString& path)
{
    try {
        emit OpenProjectStart();
        const SameAlbum before(m_host->openAlbum());
        m_host->OpenRecentProject(path);
        FolvaneProject* opened = m_host->openAlbum();
        if (!opened || before.is(opened)) {
            showOpeningFailed();
            return false;
        }
        // The comments the home screen fetched travel with the album, spread
        // by spread, unless the file changed since the list read it.
        if (cp && cp->Spreads.size() == opened->Spreads.size()) {
            for (qsizetype i = 0; i < opened->Spreads.size(); ++i)
                if (opened->Spreads[i] && cp->Spreads[i])
                    opened->Spreads[i]->comments = cp->Spreads[i]->comments;
        }
        return true;
    } catch (const UnsupportedFormatException&) {
        showOpeningFailed();
        Answers::notice(QStringLiteral("This does not appear to be an XML file."));
    }
    return false;
}

void CCMyAlbums::hideEvent(QHideEvent* event)
{
    ++m_openRound;
    QWidget::hideEvent(event);
}

void CCMyAlbums::showOpeningFailed()
{
    // Nothing was opened (cancelled, file gone): the home screen is still on
    // show and the list comes back.
    setVisible(true);
}

void CCMyAlbums::BrowseToOpen()
{
    if (!m_host)
        return;
    Question q;
    q.kind = Question::Kind::OpenFile;
    q.filter = FileTypes1::FolvaneProject().filter();
    // Where the albums are, not the program's working folder.
    q.initialPath = FolvaneProject::saveFolder(QString());
    const Answer a = Answers::ask(q);
    if (!a.accepted || a.path.isEmpty())
        return;
    // The common routine asks about unsaved changes, offers the autosave
    // copy, adds the file to the recent list and shows the editor.
    const SameAlbum before(m_host->openAlbum());
    setVisible(false);
    m_host->OpenRecentProject(a.path);
    const FolvaneProject* opened = m_host->openAlbum();
    if (!opened || before.is(opened))
        showOpeningFailed();
}

void CCMyAlbums::ZSButtonPicture1_Action()
{
    OpenRecentProjectMA();
    if (m_host)
        m_host->armEditorTip();
}
