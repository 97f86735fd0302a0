// The editor's side of the spread strip: filling it from the open album and
// renewing every cell's thumbnail after a change that touched all spreads.
#include "editor/ccZeel.h"
#include "editor/spreads/CCSpreadSelector.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"

void ccZeel::loadFolvaneProjectSpreads(qint64)
{
    CCSpreadSelector* strip = CCSpreadSelectorUniversal();
    FolvaneProject* album = openProject();
    if (!album) {
        strip->clearForNewProject();
        return;
    }
    strip->fillFromSpreads(album->Spreads);
}

void ccZeel::refreshAllWQCinCCSS()
{
    if (!currentSpread)
        return;
    FolvaneProject* album = openProject();
    if (!album)
        return;
    CCSpreadSelector* strip = CCSpreadSelectorUniversal();
    CellBrowser& browser = strip->CellBrowser1;
    for (qsizetype i = 0; i < browser.cells.size(); ++i) {
        const WQCellRef cell = browser.getCell(i);
        if (!cell || i > album->Spreads.size() - 1)
            continue;
        const std::shared_ptr<Spread>& spread = album->Spreads.at(i);
        if (!spread)
            continue;
        // Both kept pictures show the spread as it was.
        spread->bufferThumbnail = QImage();
        spread->buffer = QImage();
        cell->fileName = spread->Name();
        cell->spread1 = spread;
        // The cell shows its old picture until the new one arrives.
        strip->askThumbnail(spread);
        browser.UpdateCell(cell, i);
    }
}
