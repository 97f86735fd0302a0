#pragma once
// The photos whose picture is not of the shape their place in the design was
// made with (another picture saved under their name, a photo turned by
// another program): each is shown cut to its cell and keeps its crop
// (Layer::shownInStoredCell). What the photographer is told of them.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Spread;

namespace PhotosOffTheirCells {
// The files of the spread's photos so shown, each once (any letter case):
// those the group as stored found (`savedOver` false), or those saved over
// with a picture of another frame since they were measured.
QStringList of(const Spread& spread, bool savedOver = false);
// One message naming the files the group as stored found; empty for none.
QString notice(const QStringList& paths);
// One message naming the files saved over while the album is open; empty
// for none.
QString savedOverNotice(const QStringList& paths);
// The photos of unknown shape of the spreads' groups whose shapes the file
// does not tell one by one (ZeelGroup::photosOfSharedShape), each once.
QStringList ofSharedShape(const QList<std::shared_ptr<Spread>>& spreads);
// What an edit of their groups is told of them; empty for none.
QString sharedShapeNotice(const QStringList& paths);
} // namespace PhotosOffTheirCells
