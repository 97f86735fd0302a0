#pragma once
// The network steps of the main window's start-up: the supplier catalogue's
// version check and, when a newer or complete one is needed, its download.
// Every request is a synchronous GET with a time-out; while one waits, timers
// and sockets keep running but user input waits, so nothing the user does
// can start a second start-up step or close the window half-way.
#include "net/HttpReply.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct StartupNetwork {
    // A GET: the reply body, or empty text on any failure, a status other
    // than 2xx or the time-out.
    using Fetch = std::function<QString(const QString& url, int timeoutSeconds)>;
    Fetch fetch;
    // The catalogue's GET: the reply as a whole, its body's bytes as they
    // came (the catalogue is judged and written as bytes, never decoded and
    // encoded again). Without one, fetch's text is taken as a whole reply.
    std::function<HttpReply(const QString& url, int timeoutSeconds)> fetchBytes;
    // App.IsOnline(false): whether the maker's server answers.
    std::function<bool()> isOnline;
    // The maker's web server without a trailing "/"; empty: no server is
    // configured and nothing is asked.
    QString serverAddress;
    int versionTimeoutSeconds = 4;
    int catalogueTimeoutSeconds = 30;
    // True once the checks were stopped (a quit): what is left is neither
    // asked nor told, and nothing is replaced. Never, when empty.
    std::function<bool()> stopped;

    // The real network: the settings' server address and held user input.
    static StartupNetwork standard(std::function<bool()> isOnline);
};

namespace StartupChecks {

// The GET used by the start-up: user input waits until it has ended.
QString fetchHoldingUserInput(const QString& url, int timeoutSeconds);
HttpReply fetchBytesHoldingUserInput(const QString& url, int timeoutSeconds);

// The value of the first "<newItem>"-separated item that contains key (any
// case) and splits at "=" into exactly two parts, trimmed; empty when none
// does.
QString versionItem(const QString& text, const QString& key);

// What to do with the catalogue file.
struct CatalogueStore {
    QString file;     // "suppliers.txt"
    int majorVersion = 0;
    int minorVersion = 0;
    // Reads the replaced file into a new store; throws IOException.
    std::function<void()> reload;
};

// Makes sure the local catalogue file is complete and current: reads it,
// asks for the online version and downloads the catalogue when a newer one
// is online or the local file lacks its end marker. The file is replaced
// whole (a failed write leaves the old one) and the store is read again.
// Every problem is told to the user and the start-up goes on. True when the
// catalogue was replaced.
bool refreshCatalogue(const CatalogueStore& store, const StartupNetwork& net);

} // namespace StartupChecks
