#include "app/MemoryShort.h"

#include "app/Answers.h"
#include "app/ShownLines.h"

#include <QLocale>
#include <QSet>
#include <utility>

namespace {
thread_local MemoryShort::Gathering* innermost = nullptr;
thread_local bool failuresThrown = false;

// Enough names for the photographer to know which photos; the count says
// how many in all.
constexpr qsizetype kNamesShown = 10;

QString oneText(const QString& fileName)
{
    return fileName
           + QStringLiteral(" could not be drawn: there was not enough memory for its picture. "
                            "Try closing any running programs.");
}
} // namespace

QString MemoryShort::photosNotDrawnText(const QStringList& fileNames)
{
    if (fileNames.size() == 1)
        return oneText(fileNames.first());
    const QString names = ShownLines::inSentence(fileNames, kNamesShown);
    return QStringLiteral("%1 photos could not be drawn: there was not enough memory for their pictures (%2). "
                          "Try closing any running programs.")
        .arg(QLocale::c().toString(fileNames.size()), names);
}

QString MemoryShort::photoNotLoadedText(const QString& fileName)
{
    return fileName
           + QStringLiteral(" could not be loaded: there was not enough memory for its picture. "
                            "Try closing any running programs.");
}

void MemoryShort::photoNotDrawn(const QString& fileName)
{
    if (innermost) {
        innermost->take(fileName);
        return;
    }
    MessageSink::showOnce(oneText(fileName));
}

MemoryShort::Gathering::Gathering() : m_outer(innermost)
{
    innermost = this;
}

MemoryShort::Gathering::~Gathering()
{
    innermost = m_outer;
    if (m_outer)
        for (const QString& name : std::as_const(m_photos))
            m_outer->take(name);
}

void MemoryShort::Gathering::take(const QString& fileName)
{
    if (!m_names.contains(fileName)) {
        m_names.insert(fileName);
        m_photos.append(fileName);
    }
}

void MemoryShort::Gathering::tell()
{
    if (m_photos.isEmpty())
        return;
    const QStringList photos = std::exchange(m_photos, {});
    m_names.clear();
    if (m_outer) {
        for (const QString& name : photos)
            m_outer->take(name);
        return;
    }
    // Each photo is told once, as a photo told by itself is.
    const MessageSink::Told before = MessageSink::toldSoFar();
    const QSet<QString> told(before.texts.cbegin(), before.texts.cend());
    QStringList untold;
    MessageSink::Told now;
    for (const QString& name : photos) {
        const QString text = oneText(name);
        if (told.contains(text))
            continue;
        untold << name;
        now.texts << text;
        now.inABox << text;
    }
    if (untold.isEmpty())
        return;
    MessageSink::keepTold(now);
    MessageSink::show(photosNotDrawnText(untold));
}

MemoryShort::Thrown::Thrown() : m_before(std::exchange(failuresThrown, true)) {}

MemoryShort::Thrown::~Thrown()
{
    failuresThrown = m_before;
}

bool MemoryShort::Thrown::active()
{
    return failuresThrown;
}
