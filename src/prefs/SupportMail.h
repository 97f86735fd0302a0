#pragma once
// The e-mail to the maker's support: the user's note, the listing of every
// setting and the path of the preferences file in the body; the preferences
// file, the open album's project file and the debug log attached. Secrets
// (passwords, tokens) are emptied in the listing and in the attached
// preferences, by the same rule as the crash report. Of a long debug log
// only its newest lines go.
#include "prefs/MailMessage.h"
#include "prefs/SmtpClient.h"

#include <QString>

class Preferences;

namespace SupportMail {

// The message to show for an address typed by the user, or empty when it
// may be sent.
QString addressProblem(const QString& typed);

struct Contents {
    QString sender;      // as typed
    QString note;        // the user's note
    QString projectFile; // empty when no album file
    QString debugLogFile;
};

// The most of the debug log the mail carries: its newest lines within it.
inline constexpr qint64 kNewestLogBytes = 4 * 1024 * 1024;

// The message; attachments whose files do not exist are left out.
MailMessage build(const Preferences& prefs, const Contents& contents);

// The mail account and the support address, from the settings source.
SmtpAccount account();
QString supportAddress();

} // namespace SupportMail
