#pragma once
// The message a later start of the program sends the running one: the file
// names it was given, as a QDataStream QStringList (a 32-bit big-endian
// count, then each name as a 32-bit byte length and UTF-16 big-endian text).
// It comes from outside the running program, so it is read with limits: at
// most kMaxFiles names of at most kMaxPathChars characters, each part read
// once as it arrives, nothing reserved before the bytes are there.
//
// The running program answers with lines: kWaiting as soon as it has taken
// the files (something may hold their opening: a question on show, a run);
// then kShown once they are opened (or the photographer told why not) and
// its window is on show, or kEnding when it ends before (the later start
// then waits for it to end and runs itself, with its files).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace HandOverMessage {

inline constexpr qsizetype kMaxFiles = 64;      // a hand-over is a few files
inline constexpr qsizetype kMaxPathChars = 4096; // the system's longest path
// The longest message the limits allow.
inline constexpr qsizetype kMaxBytes = 4 + kMaxFiles * (4 + 2 * kMaxPathChars);

inline constexpr char kWaiting[] = "waiting\n";
inline constexpr char kShown[] = "shown\n";
inline constexpr char kEnding[] = "ending\n";

QByteArray encode(const QStringList& files);

class Reader {
public:
    enum class State { NeedMore, Complete, Invalid };

    // Takes the next bytes of the message. Once Complete or Invalid, the
    // state stays and further bytes are ignored.
    State add(const QByteArray& bytes);
    State state() const { return m_state; }
    QStringList files() const { return m_files; }

private:
    State m_state = State::NeedMore;
    QByteArray m_buffer; // bytes not yet read into a part
    qint64 m_count = -1; // names announced, once read
    QStringList m_files;
};

// A name fit to open: an absolute path of an existing regular file (after
// links) whose name ends in ".Folvane" (any case).
bool isAcceptableFile(const QString& path);
// Why a start's file is not handed over (one sentence naming it), or empty
// when it is acceptable.
QString whyNotTaken(const QString& path);
// The sentence for a file named that is not there.
QString missingText(const QString& path);

} // namespace HandOverMessage
