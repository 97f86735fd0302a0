#pragma once
// The e-mail to the maker's support: the user's note, the listing of every
// setting and the path of the preferences file in the body; the preferences
// file, the open album's project file and the debug log attached. Secrets
// (passwords, tokens) are emptied in the listing and in the attached
// preferences, by the same rule as the crash report. Every attachment is
// bounded: of a long debug log only its newest lines go, of a large project
// file only its beginning, and the body says what was left out. The message
// is put together from values, so it can be built off the GUI thread.
#include "prefs/MailMessage.h"
#include "prefs/SmtpClient.h"

#include <QString>

class Preferences;

namespace SupportMail {

// A send whose answer may never come: support may have the mail, so the
// next send asks first, from this window or another, in this run or after a
// new start. It is recorded before the mail goes (in the records of
// unanswered work, UnansweredRecords.h, kind "supportMail"), so a kill, a
// log-out or a crash while the mail server's answer is awaited leaves it. A
// send that is told sent settles it; one the server refused or that never
// reached it leaves what was known before it.
enum class Unanswered {
    None,
    Sending, // sent and no answer judged: the program ended meanwhile, or the send is out now
    Lost,    // the mail server had the whole mail and never said whether it took it
};
Unanswered unanswered();
// A send of this run is out now.
bool sendOut();
// Before the mail goes: false, with the reason in `problem`, when the
// record could not be written; nothing may be sent then. `before` is what
// was known before, for `answered`.
bool sending(Unanswered* before, QString* problem);
// The answer: told sent, lost (the whole mail went and no answer came), or
// neither (refused, never reached the server).
enum class Told { Sent, Lost, NotSent };
void answered(Told told, Unanswered before);
// The photographer, asked whether to send again after a send that may have
// gone, said No: that settles it, and the next send goes unasked. A send of
// this run still out keeps its own record.
void settledByTheUser();

// What the user is told when no mail server is set for mail to support:
// nothing can go, and trying again does not help.
QString noMailServerText();

// The message to show for an address typed by the user, or empty when it
// may be sent.
QString addressProblem(const QString& typed);

struct Contents {
    QString sender;      // as typed
    QString note;        // the user's note
    QString projectFile; // empty when no album file
    QString debugLogFile;
    // Taken from the preference store on the GUI thread by `gather`.
    QString settingsListing; // every setting, secrets emptied
    QString preferencesFile;
};

// The most of the debug log the mail carries: its newest lines within it.
inline constexpr qint64 kNewestLogBytes = 4 * 1024 * 1024;
// The most of the album's project file the mail carries: its first lines
// within it. (A project file may be hundreds of megabytes; a mail server
// takes some tens.)
inline constexpr qint64 kProjectHeadBytes = 4 * 1024 * 1024;

// The contents with what the store holds: the listing and the file's path.
// On the GUI thread, where the store lives.
Contents gather(const Preferences& prefs, Contents contents);

struct Built {
    MailMessage message;
    // What was not attached whole, one sentence each, for the user; the
    // body says the same to support.
    QStringList leftOut;
};

// The message from gathered contents; reads the files, so it may take a
// while: any thread. Attachments whose files do not exist or are no regular
// files are left out.
Built build(const Contents& gathered);
// `gather` then `build`, on the GUI thread.
MailMessage build(const Preferences& prefs, const Contents& contents);

// The mail account and the support address, from the settings source.
SmtpAccount account();
QString supportAddress();

} // namespace SupportMail
