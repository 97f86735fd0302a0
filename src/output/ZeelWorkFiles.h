#pragma once
// The work files a zeel run writes until its output is whole, and their
// clean-up once a run could not end (the program was killed): the marked
// JPEGs that wait for their page in the PDF, the PDF being written, and the
// temporary files the prints are written through (StoreFileWrite.h's
// names, hidden and marked as the program's own). Only names that are
// unmistakably such a file go, in a zeel folder ("<album> Zeeled!"), and
// only files last written before the run or the start that clears them:
// never a file a person made, a link, a folder, or a file of this run.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace ZeelWorkFiles {

// "<base> 01pdf#Zeel#.jpg", "<base>pdf#Zeel#.pdf", the temporary file a
// print is written through (".<base> 01.jpg.folvane-save-Ab12Cd"), and the
// one earlier versions wrote a marked JPEG through
// ("<base> 01pdf#Zeel#.jpg.Ab12Cd").
bool isWorkFileName(const QString& fileName);

// Removes the work files of `folder` (regular files with a work file's
// name, last written before `before`); the number removed.
int removeStale(const QString& folder, const QDateTime& before);

// The zeel folders inside each of `parents`: the default output folder, the
// Desktop, the folder of each recent album.
QStringList zeelFoldersIn(const QStringList& parents);

// At start: removes the work files last written before `before` from every
// zeel folder inside `parents`, on a thread of its own (values only). The
// caller may wait for it (tests) with the answer's wait().
struct Clearing {
    std::function<void()> wait;
};
Clearing clearAtStart(const QStringList& parents, const QDateTime& before);

} // namespace ZeelWorkFiles
