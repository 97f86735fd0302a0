#include "proofing/GalvoAccount.h"

GalvoAccount& GalvoAccount::instance()
{
    static GalvoAccount account;
    return account;
}

bool GalvoAccount::AuthenticateGalvo(const QString&, bool) const
{
    return GalvoAdminId >= 1 && galvoAuthed;
}

void GalvoAccount::signOut()
{
    GalvoAdminId = -1;
    galvoAuthed = false;
}
