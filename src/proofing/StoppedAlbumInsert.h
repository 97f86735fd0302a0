#pragma once
// An album insert whose upload was stopped while the request was out (Cancel,
// or the proofing window went). The service may make the album all the same:
// its reply is awaited here, apart from any window, and an album the service
// made is linked to the album the upload was for when that album is still
// open, so that Sync Album fills it instead of an Upload making a second
// one. The photographer is told what was made.
//
// The album is known by its identity (the one its file carries) and the
// file it was sent from: no pointer to it or to a window is kept, and the
// reply links the album open then only when it is the album that sent the
// upload (not a Save As copy, which is another album) and not yet linked.
// The record of the insert (UnansweredWork) was written before it was sent;
// a reply that names the album made keeps it, holding that album, until a
// save of the album's file has written the link (an album not open then
// goes on into it at its next Upload); a reply that says nothing was made
// settles it, one that says nothing keeps it.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

#include "net/HttpReply.h"

class HttpCURLSMBS;

class StoppedAlbumInsert : public QObject {
    Q_OBJECT
public:
    // What the stopped upload sent, as the messages and the link need it.
    struct Upload {
        QString album;       // the album's identity
        QString albumName;   // the album's name on the service
        QString clientName;  // the client's name, as typed
        QString clientEmail; // the client's address, trimmed
        QDateTime sentUtc;   // when it was sent
        QList<qint64> heldBefore; // the account's albums listed before it was sent
        QString sentFrom;    // the album's project file when it was sent
    };

    static StoppedAlbumInsert& instance();

    // While one lives, replies wait: the photographer reads of the stop
    // first, then of what the service made.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    // Takes over the client whose insert request is out (its owner has
    // disconnected its own handlers); its reply comes here from now on.
    void adopt(std::unique_ptr<HttpCURLSMBS> client, const Upload& upload);
    // An insert for the album of this identity is still awaited.
    bool awaited(const QString& album) const;

signals:
    // The open album was linked to an album the service made after its
    // upload was stopped.
    void albumLinked();

private:
    void replied(const Upload& upload, const HttpReply& exchange);
    void release();

    QList<QString> m_awaited; // album identities, one entry per insert out
    int m_holds = 0;
    QList<std::pair<Upload, HttpReply>> m_held;
};
