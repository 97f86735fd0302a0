#pragma once
// One builder per proofing request: the script, its time limit and the form
// with the fields in the order the sender adds them. A conditional field is
// left out entirely when its condition does not hold. Values that vary in
// type between callers (positions, which may exceed a signed 64-bit number)
// are taken as QVariant and sent as given.
#include "net/HttpCURLSMBS.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace GalvoRequests {

struct Request {
    QString path;     // below the server address, e.g. "/crm_scripts/galvo/galvogetall.php"
    int seconds = 0;  // time limit before any test cap
    FormFields form;
};

// "<serverAddress><path>".
QString serverUrl(const QString& path);

Request getAllData(const QString& checker, const QString& email, qint64 adminId, qint64 albumIdOrZero,
                   const QString& password);
Request adminIdByEmail(const QString& email);
Request adminIdWithPassword(const QString& email, const QString& password);
Request createAlbum(qint64 adminId, const QString& albumName, const QString& clientEmail, const QString& passcode,
                    const QString& clientName);
Request addSpread(qint64 albumId, const QString& pictureBase64, const QString& fileNamesBase64,
                  const QVariant& position, qint64 adminId, int width, int height);

// The three senders of the spread image add the fields in their own orders.
enum class SpreadImageOrder {
    PanelSync,      // picture, file-name picture, number, position
    SaveSync,       // picture, number, position, file-name picture
    BeforeComment,  // picture, number, position; no file-name picture
};
Request updateSpreadImage(SpreadImageOrder order, qint64 albumId, const QString& pictureBase64,
                          const QString& fileNamesBase64, const QVariant& spreadNumber, const QVariant& position,
                          qint64 adminId, int width, int height);
Request updateSpreadData(qint64 albumId, const QVariant& spreadNumber, const QVariant& position);
Request deleteSpreads(qint64 albumId, const QString& spreadNumbers, qint64 adminId);
Request projectRevision(qint64 adminId, qint64 albumId, const QString& projectName, const QString& projectBase64);
Request deleteAlbum(qint64 adminId, qint64 albumId, const QString& accessValue);
Request editAlbumDetails(qint64 albumId, const QString& passcode, const QString& clientName,
                         const QString& clientEmail, const QString& albumName);
Request passwordReminder(const QString& email);
Request spreadComments(qint64 albumId, qint64 spreadNumber);
Request addComment(qint64 albumId, qint64 spreadNumber, const QString& text);
// spreadNumber below 0: the album's approval alone (the home screen's form).
Request approval(qint64 albumId, qint64 spreadNumber = -1);
Request setApproval(qint64 albumId, bool approved);
// The read and the unread form of one spread; a form only for a list that is
// not empty, the read form first.
QList<Request> markComments(qint64 albumId, qint64 spreadNumber, const QList<qint64>& readIds,
                            const QList<qint64>& unreadIds);
Request albumComments(qint64 albumId);
Request unreadCounts(qint64 adminId);
// A client e-mail waits 35 s; the crash report passes its own wait and attachment.
Request emailRelay(const QString& to, const QString& accessValue, const QString& subject, const QString& body,
                   const QString& from, int seconds = 35, const QString& attachBase64 = QString());

} // namespace GalvoRequests
