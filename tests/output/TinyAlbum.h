#pragma once
// A small album drawn at test time: each spread's left half and right half
// have their own flat colour, so a page can be told from its spread.
#include "output/ZeelAlbum.h"

#include <QColor>
#include <QSet>
#include <functional>

class TinyAlbum : public ZeelAlbum {
public:
    explicit TinyAlbum(int spreads) : m_spreads(spreads) {}

    int spreadCount() const override { return m_spreads; }
    void prepareForZeel(int index, QStringList& warnings) override;
    QImage renderSpread(int index, int width, int height) override;
    void restoreForRuntime(int index) override
    {
        restored << index;
        if (onRestore)
            onRestore(index);
    }
    void loadAhead(int index) override { loadedAhead << index; }
    void dropLoadAhead() override { ++aheadDropped; }
    int unloadedPhotos() const override { return m_unloaded; }

    static QColor leftColour(int index);
    static QColor rightColour(int index);

    QSet<int> partlyPrepared;          // prepare throws RuntimeException
    QSet<int> missingImage;            // prepare reports a missing file
    QSet<int> unrenderable;            // render throws IOException
    std::function<void(int)> onRender; // called before each render
    // Called once a spread is rendered and the one before it written, before
    // the spread is written.
    std::function<void(int)> onRestore;
    QList<int> prepared;
    QList<int> restored;
    QList<int> loadedAhead;
    int aheadDropped = 0;

private:
    int m_spreads;
    int m_unloaded = 0; // of the spread prepared last
};
