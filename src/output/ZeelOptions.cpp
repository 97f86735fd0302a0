#include "output/ZeelOptions.h"

#include "prefs/Preferences.h"

namespace {
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
const QString kEntire = QStringLiteral("Zeel Entire Album");
const QString kThisSpread = QStringLiteral("Zeel this spread only");
const QString kSpreads = QStringLiteral("Zeel as spreads");
const QString kPages = QStringLiteral("Zeel as pages");
const QString kStartRight = QStringLiteral("Start on right page, end on left");
} // namespace

namespace ZeelOptions {

QStringList captions()
{
    return {kEntire, kThisSpread, QStringLiteral("-"), kSpreads, kPages, QStringLiteral("-"), kStartRight};
}

Marks marks(const Preferences& prefs, bool zeelEntireAlbum)
{
    const bool startRight = same(prefs.getValue(QStringLiteral("startrightendleft")).toString().trimmed(), "true");
    const QString stored = prefs.getValue(QStringLiteral("zeelas")).toString().trimmed();
    Marks m;
    m.entireAlbum = zeelEntireAlbum;
    m.thisSpreadOnly = !zeelEntireAlbum;
    m.pages = same(stored, QStringLiteral("pages"));
    m.spreads = !m.pages;
    m.startRight = startRight || same(stored, QStringLiteral("mixed"));
    return m;
}

bool markFor(const Marks& marks, const QString& caption)
{
    if (same(caption, kEntire))
        return marks.entireAlbum;
    if (same(caption, kThisSpread))
        return marks.thisSpreadOnly;
    if (same(caption, kSpreads))
        return marks.spreads;
    if (same(caption, kPages))
        return marks.pages;
    if (same(caption, kStartRight))
        return marks.startRight;
    return false;
}

QString apply(const QString& caption, bool shownChecked, EditorChoice& editor, Preferences& prefs)
{
    if (same(caption, kThisSpread)) {
        editor.zeelEntireAlbum = false;
    } else if (same(caption, kEntire)) {
        editor.zeelEntireAlbum = true;
    } else if (same(caption, kPages)) {
        editor.zeelAs = QStringLiteral("pages");
    } else if (same(caption, kSpreads)) {
        editor.zeelAs = QStringLiteral("spreads");
    } else if (same(caption, kStartRight)) {
        prefs.setValue(QStringLiteral("startrightendleft"), shownChecked ? QStringLiteral("false") : QStringLiteral("true"));
        if (shownChecked) {
            if (same(editor.zeelAs, QStringLiteral("mixedspreads")))
                editor.zeelAs = QStringLiteral("spreads");
            if (same(editor.zeelAs, QStringLiteral("mixedpages")))
                editor.zeelAs = QStringLiteral("pages");
        }
    }
    prefs.setValue(QStringLiteral("zeelas"), editor.zeelAs);
    prefs.save();
    return editor.zeelAs;
}

} // namespace ZeelOptions
