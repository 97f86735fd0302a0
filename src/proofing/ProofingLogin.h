#pragma once
// The stored proofing login and the client login link. The e-mail address is
// kept in plain text; the password only in its enciphered form, deciphered
// right before use and never written anywhere else.
#include <QString>

namespace ProofingLogin {

struct Stored {
    QString email;
    QString password; // deciphered
    // Both are there: a login counts as stored.
    bool complete() const { return !email.isEmpty() && !password.isEmpty(); }
};
// The stored login ("galvoAdminEmail", "galvoAdminPassword" deciphered).
Stored stored();
// Stores a new login (the password enciphered) and saves the preferences;
// false when the store could not be written, or the password could not be
// kept (no cipher key can be kept anywhere safe), with why in `problem`.
// Either way the login goes on for this run: stored() gives it until the
// program ends. Never throws.
bool store(const QString& email, const QString& password, QString* problem = nullptr);

// The client login page "/login" on the proofing site; with an account id
// above 0 followed by "?c=" and the id in upper-case hexadecimal.
QString loginLink(qint64 adminId);

// The text between the one occurrence of begin and the one of end after it
// ("" when either occurs other than once, or both are empty); with end empty
// everything after begin. Nothing is trimmed.
QString parsePHPresult(const QString& text, const QString& begin, const QString& end);

} // namespace ProofingLogin
