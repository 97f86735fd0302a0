#include "shell/HandOverNotice.h"

#include "app/Answers.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {
QString quoted(const QString& text)
{
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

QString fileName(const QString& file)
{
    return QFileInfo(QDir::fromNativeSeparators(file)).fileName();
}
} // namespace

QString HandOverNotice::note(const QStringList& files, const QString& until)
{
    if (files.isEmpty())
        return QString();
    if (files.size() == 1)
        return quoted(fileName(files.first())) + QStringLiteral(" opens once ") + until;
    const qsizetype more = files.size() - 1;
    return quoted(fileName(files.first()))
        + (more == 1 ? QStringLiteral(" and 1 more album open once ")
                     : QStringLiteral(" and %1 more albums open once ").arg(more))
        + until;
}

void HandOverNotice::show(QWidget* window, const QStringList& files, const QString& until)
{
    const QString text = note(files, until);
    if (!window || text.isEmpty()) {
        clear();
        return;
    }
    if (m_window != window) {
        clear();
        m_window = window;
        m_titleBefore = window->windowTitle();
    } else if (window->windowTitle() != m_titleShown) {
        // The window named itself anew since: the note follows its new name.
        m_titleBefore = window->windowTitle();
    }
    m_titleShown = m_titleBefore.isEmpty() ? text : m_titleBefore + QStringLiteral(" \u2014 ") + text;
    if (window->windowTitle() != m_titleShown)
        window->setWindowTitle(m_titleShown);
}

void HandOverNotice::clear()
{
    if (m_window && m_window->windowTitle() == m_titleShown)
        m_window->setWindowTitle(m_titleBefore);
    m_window = nullptr;
    m_titleBefore.clear();
    m_titleShown.clear();
}

bool HandOverNotice::takesThePlaceOf(const QString& file, const QString& albumOnShow)
{
    const QString name = QFileInfo(QDir::fromNativeSeparators(file)).completeBaseName();
    Question q;
    q.kind = Question::Kind::Buttons;
    q.alertIcon = false;
    q.text = QStringLiteral("Open %1 in place of %2?").arg(quoted(name), quoted(albumOnShow));
    q.explanation = QStringLiteral("%1 was opened from outside Folvane and waited; %2 has been opened since.")
                        .arg(quoted(fileName(file)), quoted(albumOnShow));
    q.buttons = QStringList{QStringLiteral("Open ") + quoted(name), QStringLiteral("Keep ") + quoted(albumOnShow)};
    return Answers::ask(q).button == 0;
}
