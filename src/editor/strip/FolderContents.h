#pragma once
// Emptying a folder of its files: every file lying directly in it (hidden
// ones and links too; a link goes, its target stays) is deleted, in name
// order; subfolders are neither entered nor deleted.
#include <QString>
#include <functional>

namespace FolderContents {
// Deletes one file; 0 or the file-system error number (errno).
using Remover = std::function<int(const QString& path)>;
int unlinkFile(const QString& path);

// 0 when every file went (and for an empty path or a folder that does not
// exist), else the error number of the first deletion that failed. With
// goOnAfterFailure false the first failure stops the run and the later
// files stay.
int deleteFiles(const QString& folder, bool goOnAfterFailure, const Remover& remove = unlinkFile);
} // namespace FolderContents
