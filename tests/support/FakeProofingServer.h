#pragma once
// The proofing service as tests meet it: an HTTPS FakeHttpServer that keeps
// accounts, albums, spreads and comments in memory and answers every proofing
// script with the fields and reply forms the program speaks, plus the
// maker's version text (the online test) and the client "/login" page.
//
//   FakeProofingServer proofing;
//   const qint64 anna = proofing.addAccount("anna@studio.test", "secret", "Anna", "Berg");
//   const qint64 album = proofing.addAlbum(anna, "Wedding", "c@client.test", "Carl", "pass");
//   proofing.pointProgramHere();       // serverAddress, proofing site, CA file, access values
//   ... run the code under test ...
//   EXPECT_TRUE(proofing.violations().isEmpty());
//
// Per script a fault can be set (empty reply, time-out, dropped connection,
// garbage, a body that never ends, a reply cut off halfway, words in odd
// letter case, a trailing blank, a 500 page, a 429; or the script does its
// work and then its reply is cut halfway, lost with the connection, never
// sent, or held until releaseLate(), at most kLateHoldMs). http().goDown() and
// comeBack() take the whole server away and back, the records kept. A request whose "adminid" is not the
// signed-in account's, or whose "albumid" names another account's album, is
// recorded as a violation. The account signed in is the
// last one whose password a get-all-data request carried correctly.
#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <map>
#include <mutex>

class FakeProofingServer {
public:
    // ServerError: status 500 with an HTML page; TooMany: status 429 with a
    // short text, as a busy service answers. Cut, Lost, DoneSilent and Late
    // do the script's work first, as when the answer is lost on its way:
    // Cut sends half the reply, Lost closes the connection without a reply,
    // DoneSilent never answers (the request times out), Late holds the
    // whole reply back.
    enum class Fault {
        None, Empty, TimeOut, Drop, Garbage, Endless, Cut, OddCase, TrailingBlank, ServerError, TooMany, Late,
        Lost, DoneSilent
    };
    // The longest a late reply is held when nobody releases it (time
    // enough to press a button by hand).
    static constexpr int kLateHoldMs = 5000;

    struct Account {
        qint64 id = 0;
        QString email;
        QString password;
        QString firstName;
        QString lastName;
    };
    struct Album {
        qint64 id = 0;
        qint64 adminId = 0;
        QString name;
        QString clientEmail;
        QString clientName;
        QString passcode;
        QString approvedUTC;          // "" or "0000-00-00 00:00:00": not approved
        bool legacyApproved = false;  // "all spreads approved"
        QString lastClientLoginUTC;
        QString createdUTC;           // when the service made it
    };
    struct Spread {
        qint64 albumId = 0;
        qint64 number = 0;
        qint64 displayOrder = 0;
        int width = 0;
        int height = 0;
        QByteArray picture;    // Base64 as sent
        QByteArray fileNames;  // Base64 as sent
    };
    struct Comment {
        qint64 id = 0;
        qint64 albumId = 0;
        qint64 spreadNumber = 0;
        QString dateUTC;
        QString author;  // "C" or "P"
        QString text;
        bool readByClient = false;
        bool readByAdmin = false;
    };
    struct Email {
        QString to, from, subject, body;
    };

    // The access values the scripts expect.
    static constexpr const char* kChecker = "qzpwmxnvbrtl";
    static constexpr const char* kDeleteValue = "hjkdwqpe7!";
    static constexpr const char* kRelayValue = "relaytests";

    FakeProofingServer();
    // Stops serving before the records go: a request still in flight (one
    // the program let go of at the end of a test) is answered or dropped,
    // never answered from freed records.
    ~FakeProofingServer();

    FakeHttpServer& http() { return m_http; }
    // "https://127.0.0.1:<port>": the maker's server and the proofing site.
    QString address() const;
    // Sets FOLVANE_SETTING_… for the server and site address, the CA file and
    // the three access values (the environment of this process).
    void pointProgramHere() const;
    // The same settings as "KEY=value" lines for a shell.
    QStringList settingsLines() const;

    qint64 addAccount(const QString& email, const QString& password, const QString& firstName = QString(),
                      const QString& lastName = QString());
    qint64 addAlbum(qint64 adminId, const QString& name, const QString& clientEmail = QString(),
                    const QString& clientName = QString(), const QString& passcode = QString());
    qint64 addSpread(qint64 albumId, qint64 displayOrder);
    qint64 addComment(qint64 albumId, qint64 spreadNumber, const QString& author, const QString& text,
                      const QString& dateUTC, bool readByClient = false, bool readByAdmin = false);
    // The photographer removes the album in the service's own web pages,
    // with its spreads and comments.
    void removeAlbum(qint64 albumId);
    // When the service made the album ("yyyy-MM-dd HH:mm:ss", UTC; empty:
    // no time). Albums are made at the current time.
    void setAlbumCreated(qint64 albumId, const QString& createdUTC);
    // Whether the account's reply lists its albums with their names, the
    // times they were made, their clients and how many spreads they hold
    // (it does unless told otherwise), as a service of an earlier version
    // would not.
    void setAlbumListing(bool on);
    void setApproval(qint64 albumId, const QString& approvedUTC, bool legacy = false);
    void setLastClientLogin(qint64 albumId, const QString& utc);
    // The client comments on every new spread the program sends (unread by
    // the photographer), as if the client had looked at it at once.
    void setClientComments(bool on);

    // script: the file name, e.g. "galvogetall.php" (or "softwareupdate.txt").
    void setFault(const QString& script, Fault fault);
    // The same from the request-th request to the script on (counted from
    // the server's start, the first is 1): those before are answered.
    void setFaultFrom(const QString& script, int request, Fault fault);
    // The file names of every script the fake answers, the version text last.
    static QStringList scripts();
    // The fault named by a word ("none", "empty", "timeout", "drop",
    // "garbage", "endless", "cut", "oddcase", "trailingblank", "500", "429",
    // "late", "lost", "donesilent");
    // false for a word that names none.
    static bool faultNamed(const QString& word, Fault* fault);
    // A fixed reply for a script in place of the computed one; empty text
    // goes back to the computed reply (Fault::Empty gives an empty one).
    void setReplyText(const QString& script, const QByteArray& reply);
    // Sends every late reply held now; number of late replies held so far.
    void releaseLate();
    // How long a late reply is held when nobody releases it (kLateHoldMs
    // unless set): a test that holds a reply while a window is worked on.
    void setLateHold(int milliseconds);
    int lateRepliesHeld() const;

    QStringList violations() const;
    qint64 signedInAccount() const;
    QList<Album> albums() const;
    QList<Spread> spreads(qint64 albumId) const;
    QList<Comment> comments(qint64 albumId) const;
    QList<Email> emails() const;
    // The addresses whose account password the reset script reset and
    // mailed, one entry per reset.
    QStringList passwordResets() const;
    int revisionCount(qint64 albumId) const;

private:
    using Fields = FakeHttpServer::Request;
    FakeHttpServer::Reply handle(const QString& script, const FakeHttpServer::Request& request);
    QByteArray answer(const QString& script, const FakeHttpServer::Request& request);
    void checkIds(const QString& script, const FakeHttpServer::Request& request);
    QByteArray getAll(const FakeHttpServer::Request& request);
    const Album* album(qint64 id) const;
    Album* album(qint64 id);

    FakeHttpServer m_http;
    mutable std::mutex m_mutex;
    qint64 m_nextId = 1;
    bool m_clientComments = false;
    bool m_albumListing = true;
    qint64 m_signedIn = 0;
    QList<Account> m_accounts;
    QList<Album> m_albums;
    QList<Spread> m_spreads;
    QList<Comment> m_comments;
    QList<Email> m_emails;
    QStringList m_resets;
    std::map<qint64, int> m_revisions;
    std::map<QString, Fault> m_faults;
    std::map<QString, int> m_faultFrom;    // first request a fault applies to
    std::map<QString, int> m_requestCount; // requests to each script so far
    std::map<QString, QByteArray> m_fixedReplies;
    QStringList m_violations;
    // Late replies go out when the release count passes the one they were
    // held at (or the server stops).
    std::condition_variable m_lateChanged;
    int m_lateReleases = 0;
    int m_lateHoldMs = kLateHoldMs;
    int m_lateHeld = 0;
    bool m_stopping = false;
};
