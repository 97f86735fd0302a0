#pragma once
// The photographer's account on the proofing service as the program holds it
// for one run: the id, the holder's first name, the album count, the flags of
// the last reply and the reply itself. Every request that carries the account
// id asks AuthenticateGalvo first; the get-all-data reply (from the main
// window's own request or from the proofing panel's sign-in) fills the state.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HttpCURLSMBS;

class GalvoAccount {
public:
    static GalvoAccount& instance();
    ~GalvoAccount();

    // The account's id on the service; below 1: not known.
    qint64 GalvoAdminId = -1;
    // The last evaluated reply accepted the stored password.
    bool galvoAuthed = false;
    // A reply said the open album is on the service under another account.
    bool galvoIDmismatch = false;
    // A reply said the service has no account with the stored e-mail address.
    bool galvoNoAcct = false;
    QString galvoFirstname;
    qint64 GalvoNumberOfAlbums = -1;
    // The last get-all-data reply that parsed as JSON.
    QString rawAdminJson;
    // Why the main window's last get-all-data request brought no usable
    // reply, in a person's words; empty once a reply parsed.
    QString lastProblem;

    // Signed in: the account's id is known, Galvo accepted its password and
    // the id is the one the stored login belongs to. Asks nothing.
    bool signedIn() const { return GalvoAdminId > 0 && galvoAuthed && !galvoIDmismatch; }

    // True when the account is good. Otherwise false: with the id missing it
    // posts the get-all-data request (no more than one at a time, and no
    // more than one such automatic request a minute); with showErrors it
    // says why. The first argument is not used.
    bool AuthenticateGalvo(const QString& unused, bool showErrors);

    // Posts the get-all-data request with the stored login and returns at
    // once; nothing without a stored e-mail address. A request still out is
    // abandoned: only the latest reply counts. With tellFailure (an album's
    // opening) a reply that fails for a linked album is told, its cause
    // once until a reply comes through.
    void PopulateGalvoData(bool tellFailure = false);

    // The main window's reply: not taken when empty, "timed out" or not
    // JSON (lastProblem says why); otherwise stored and evaluated. Either
    // way the home screen refreshes.
    void SocketGetAllUsersData_Done(const QString& reply);

    // Sets the state from rawAdminJson. Album steps act only on the album
    // whose id the request carried, when it is still open.
    void AuthenticateGalvoJson(bool showErrors);
    // The album id the reply about to be evaluated was asked for (0: none);
    // set by a sender of its own before it calls AuthenticateGalvoJson.
    void setReplyAlbum(qint64 albumId) { m_evalAlbumId = albumId; }

    // Logout: the stored login emptied and saved, the state reset.
    void clearGalvoData();

    // Gives every spread of the open album its comments from rawAdminJson.
    void loadCommentsFromJson();

    // The id in upper-case hexadecimal, or "-1".
    QString GalvoAdminHex() const;

    // The id learned from the stored e-mail address alone, when it is
    // missing and the computer is online; returns at once. Nothing calls it:
    // an id must come with a checked password.
    void GetAdminIdWithoutPW();
    // Its reply: "not found" forgets the id, "AdminId=<n>" sets it.
    void SocketGalvoGetAdminID_Done(const QString& reply);

    // The older check: true at once for a good account; with the id missing
    // it posts the get-all-data request and then asks for the id and album
    // count with the password (the given one, else the stored one), waiting
    // up to its time limit while the event loop runs. Nothing calls it.
    bool AuthenticateGalvoOld(const QString& password, bool showErrors);

    // The mismatch message.
    static QString mismatchMessage();

    // Called after a reply has been evaluated (the home screen's unread
    // counts); set by the window layer.
    std::function<void()> afterReply;
    // Milliseconds of a steady clock; tests may replace it.
    std::function<qint64()> clock;

    void signOut() { clearState(); }
    // A request still out.
    bool requestOut() const;

private:
    GalvoAccount();
    void clearState();
    void setAccountFields(const QString& id, const QString& count, const QString& first, const QString& verdict);
    void tellFailureOnce();

    std::unique_ptr<HttpCURLSMBS> m_socket;
    std::unique_ptr<HttpCURLSMBS> m_idSocket; // SocketGalvoGetAdminID
    QMetaObject::Connection m_replyConnection;
    qint64 m_sentAlbumId = 0;   // the album id the request out carried
    qint64 m_evalAlbumId = 0;   // the album id of the reply being evaluated
    qint64 m_lastAutoPost = -1; // clock of the last automatic request
    bool m_tellFailure = false; // the reply being evaluated is told when it fails
    QString m_toldProblem;      // the failure last told; empty after a reply came
};
