#pragma once
// What the program knows of the folders it hands spreads to the blog tool
// in: each send folder it made (by the folder it is, its device and inode,
// and when), and each file it wrote there (by its name, size and SHA-256),
// recorded as it makes them in "pindral-sends.txt" in the program folder.
// The tool reads the files after the send, so they stay a day; then a later
// send removes what the record names, only while each file still holds the
// bytes written and each folder is still the one made and empty, with no
// link followed. No name, owner or age alone ever makes anything go.
#include <QDateTime>
#include <QString>

namespace PindralSendRecord {

// "<program folder>/pindral-sends.txt"; empty when there is no program folder.
QString recordFile();

// Records `folder`, a send folder just made (a folder directly under the
// temporary folder). False when it could not be recorded (nothing made
// there is then ever removed).
bool madeFolder(const QString& folder);
// Records `file`, just written in a recorded send folder, by its bytes.
void wroteFile(const QString& file);

// Removes what the record names of the sends made before `staleBefore`, as
// described above; the number of files and folders removed. Sends whose
// folder is gone, is another, or holds what the program did not write are
// struck off.
int clearBefore(const QDateTime& staleBefore);

} // namespace PindralSendRecord
