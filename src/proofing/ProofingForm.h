#pragma once
// The proofing panel's form texts kept in the preferences between openings of
// the proofing view. One form for the whole program: it is emptied when an
// album is loaded into the editor and when the program closes.
#include <QString>
#include <QStringList>

class FolvaneProject;

namespace ProofingForm {

// "GalvoAlbumName", "GalvoClientEmail", "GalvoClientName",
// "GalvoClientPassword", "GalvoClientSubject", "GalvoEmailBody", in the order
// they are emptied.
QStringList keys();

// The form's texts as stored and as they are put back.
struct Texts {
    QString albumName, clientName, clientPassword, clientEmail, subject, body;
};
// Stores all six (the e-mail address trimmed) and saves the preferences once.
void save(const Texts& texts);
Texts load();

// Sets the six keys to empty text and saves the preferences beside the
// window (Preferences::saveBeside).
void clear();

// The open album has just been made on the service: its spreads forget any
// number kept from an album removed before; the subject and body kept from
// the new-album face are its invitation, not the linked album's e-mail, so
// they are dropped (the client's details stay).
void albumLinked(FolvaneProject& album);

// The open album is no longer the service's (removed there): the subject
// and body kept from the linked album's face are its e-mail to the client,
// not an invitation to a new album, so they are dropped (the client's
// details stay, for an upload anew).
void albumUnlinked();

// The album's name and client details on the service have changed: the kept
// form takes them (its subject and body stay).
void detailsChanged(const QString& albumName, const QString& clientName, const QString& clientEmail,
                    const QString& clientPassword);

// An album is being loaded into the editor: the form is emptied and the
// account's data is asked for anew (the request runs in the background).
void albumLoaded();

} // namespace ProofingForm
