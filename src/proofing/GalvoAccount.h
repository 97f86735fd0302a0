#pragma once
// The photographer's sign-in to the proofing service as the program holds it:
// the account id and whether the service accepted the stored password. The
// sign-in fills it; every request that carries the account id asks
// AuthenticateGalvo first.
#include <QString>

class GalvoAccount {
public:
    static GalvoAccount& instance();

    // The signed-in photographer's account id; below 1: nobody signed in.
    qint64 GalvoAdminId = -1;
    // The service accepted the stored password.
    bool galvoAuthed = false;

    // True when the sign-in is good: an account id is known and the service
    // accepted the password. The first argument is not used; with showErrors
    // false nothing is shown.
    bool AuthenticateGalvo(const QString& unused, bool showErrors) const;

    void signOut();
};
