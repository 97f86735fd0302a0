#include "net/TransferRun.h"

#include "app/SettingsSource.h"
#include "app/TaskMemory.h"
#include "net/CurlTransfer.h"
#include "net/NetGlobal.h"
#include "net/TranscriptRedaction.h"
#include "net/TransferThreads.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <new>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The connections of the runs under way, each with its run's cancel flag,
// so that a Cancel or the process's end can cut them at once (a run whose
// reply a service holds back would otherwise notice the stop only at its
// next progress call, up to a second later).
std::mutex connectionsLock;
std::map<curl_socket_t, const std::atomic<bool>*> connections;

curl_socket_t openConnection(void* data, curlsocktype, curl_sockaddr* address)
{
    const curl_socket_t made = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (made == CURL_SOCKET_BAD)
        return made;
    const auto* run = static_cast<Net::TransferRun*>(data);
    const std::lock_guard locked(connectionsLock);
    connections[made] = run->cancel.get();
    // A stop that came before the connection was made cuts it too.
    if (Net::transferStops() != run->stopsAtStart || (run->cancel && run->cancel->load()))
        ::shutdown(made, SHUT_RDWR);
    return made;
}

int closeConnection(void*, curl_socket_t connection)
{
    {
        const std::lock_guard locked(connectionsLock);
        connections.erase(connection);
    }
    return ::close(connection);
}

size_t writeCallback(char* data, size_t size, size_t count, void* run)
{
    return static_cast<Net::TransferRun*>(run)->write(data, size * count);
}

size_t headerCallback(char* data, size_t size, size_t count, void* run)
{
    return static_cast<Net::TransferRun*>(run)->header(data, size * count);
}

int progressCallback(void* run, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded)
{
    return static_cast<Net::TransferRun*>(run)->progress(downloadTotal, downloaded, uploadTotal, uploaded);
}

int debugCallback(CURL*, curl_infotype kind, char* data, size_t size, void* run)
{
    static_cast<Net::TransferRun*>(run)->debugMessage(int(kind), data, size);
    return 0;
}

// The oldest protocol version allowed is TLS 1.2, whatever the caller asks.
long safeSslVersion(long requested)
{
    long minimum = requested & 0xffff;
    long maximum = requested & ~0xffffL;
    if (minimum < CURL_SSLVERSION_TLSv1_2)
        minimum = CURL_SSLVERSION_TLSv1_2;
    if (maximum != 0 && maximum != CURL_SSLVERSION_MAX_DEFAULT && maximum < CURL_SSLVERSION_MAX_TLSv1_2)
        maximum = 0;
    return minimum | maximum;
}

// Frees what a run allocated, on every way out.
struct HandleGuard {
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    ~HandleGuard()
    {
        if (handle)
            curl_easy_cleanup(handle);
        if (mime)
            curl_mime_free(mime);
        if (headers)
            curl_slist_free_all(headers);
    }
};

} // namespace

void Net::TransferRun::execute()
{
    // Telling it allocates nothing: a telling that found no memory (as a
    // test makes it) is made here all the same, never left as a success.
    if (!TaskMemory::run([this] { perform(); }, [this] { ranOutOfMemory(); }))
        ranOutOfMemory();
}

void Net::TransferRun::ranOutOfMemory()
{
    output = QByteArray();
    headers = QByteArray();
    result = CURLE_OUT_OF_MEMORY;
    errorText = QStringLiteral("there was not enough memory for the transfer");
}

void Net::TransferRun::perform()
{
    initNetwork();
    // Declared before the handle so that it outlives the handle's clean-up.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HandleGuard guard;
    guard.handle = curl_easy_init();
    CURL* h = guard.handle;
    if (!h) {
        result = CURLE_FAILED_INIT;
        errorText = QStringLiteral("the transfer library could not start a transfer");
        return;
    }
    const QByteArray caFile = SettingsSource::instance().value(QStringLiteral("caFile")).toLocal8Bit();

    CURLcode set = CURLE_OK;
    const auto option = [&](CURLoption o, auto value) {
        if (set == CURLE_OK)
            set = curl_easy_setopt(h, o, value);
    };
    option(CURLOPT_ERRORBUFFER, errorBuffer);
    option(CURLOPT_NOSIGNAL, 1L);
    // A run stopped while the name of its server is still being looked up
    // ends at once: the look-up's thread is left to end by itself (and free
    // what it holds) instead of being waited for, which a name server that
    // never answers would make last for many seconds.
    option(CURLOPT_QUICK_EXIT, 1L);
    option(CURLOPT_URL, options.url.constData());
    option(CURLOPT_PROTOCOLS_STR, "http,https");
    option(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    option(CURLOPT_SSLVERSION, safeSslVersion(options.sslVersion));
    option(CURLOPT_SSL_VERIFYPEER, 1L);
    option(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        option(CURLOPT_CAINFO, caFile.constData());
    option(CURLOPT_TIMEOUT, options.timeoutSeconds);
    option(CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    // A body announced larger than the limit is refused before its first
    // byte; one that does not announce its size is counted in write().
    if (options.maxBodyBytes > 0)
        option(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
    option(CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
    option(CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    option(CURLOPT_IPRESOLVE, options.ipResolve);
    // The debug function is always set so that verbose text never reaches
    // standard error.
    option(CURLOPT_DEBUGFUNCTION, debugCallback);
    option(CURLOPT_DEBUGDATA, this);
    option(CURLOPT_VERBOSE, options.verbose ? 1L : 0L);
    option(CURLOPT_WRITEFUNCTION, writeCallback);
    option(CURLOPT_WRITEDATA, this);
    option(CURLOPT_HEADERFUNCTION, headerCallback);
    option(CURLOPT_HEADERDATA, this);
    option(CURLOPT_OPENSOCKETFUNCTION, openConnection);
    option(CURLOPT_OPENSOCKETDATA, this);
    option(CURLOPT_CLOSESOCKETFUNCTION, closeConnection);
    option(CURLOPT_XFERINFOFUNCTION, progressCallback);
    option(CURLOPT_XFERINFODATA, this);
    option(CURLOPT_NOPROGRESS, 0L);
    for (const QByteArray& line : options.headerLines)
        guard.headers = curl_slist_append(guard.headers, line.constData());
    if (guard.headers)
        option(CURLOPT_HTTPHEADER, guard.headers);
    if (!options.userName.isEmpty()) {
        option(CURLOPT_USERNAME, options.userName.constData());
        option(CURLOPT_PASSWORD, options.password.constData());
        option(CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    if (options.hasForm) {
        guard.mime = curl_mime_init(h);
        for (const FormPart& part : options.form) {
            curl_mimepart* p = curl_mime_addpart(guard.mime);
            if (set == CURLE_OK)
                set = curl_mime_name(p, part.name.constData());
            if (set == CURLE_OK && !part.filePath.isEmpty())
                set = curl_mime_filedata(p, part.filePath.constData());
            else if (set == CURLE_OK)
                set = curl_mime_data(p, part.contents.constData(), size_t(part.contents.size()));
            // Set after the file data, which would name the part after the
            // file on disk.
            if (set == CURLE_OK && part.isFile)
                set = curl_mime_filename(p, part.fileName.constData());
            if (set == CURLE_OK && !part.contentType.isEmpty())
                set = curl_mime_type(p, part.contentType.constData());
        }
        option(CURLOPT_MIMEPOST, guard.mime);
    } else if (options.hasUrlEncodedBody) {
        // The body lives in this run's options until the transfer ends.
        option(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(options.urlEncodedBody.size()));
        option(CURLOPT_POSTFIELDS, options.urlEncodedBody.constData());
    } else {
        option(CURLOPT_HTTPGET, 1L);
    }

    result = set != CURLE_OK ? set : curl_easy_perform(h);
    // Thrown here, not across the library's own code.
    if (foundNoMemory)
        throw std::bad_alloc();
    // A run whose connection a Cancel or the process's end cut ends as a
    // stopped one does, whatever the cut made of it.
    const bool cut = result != CURLE_OK && (transferStops() != stopsAtStart || (cancel && cancel->load()));
    if (cut) {
        result = CURLE_ABORTED_BY_CALLBACK;
        errorBuffer[0] = 0;
    }

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    responseCode = int(status);
    char* ip = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip)
        remoteAddress = QString::fromLatin1(ip);
    if (exceededLimit > 0 || result == CURLE_FILESIZE_EXCEEDED) {
        result = CURLE_FILESIZE_EXCEEDED;
        errorText = QStringLiteral("the reply is larger than the limit of %1 bytes")
                        .arg(exceededLimit > 0 ? exceededLimit : options.maxBodyBytes);
    } else if (result != CURLE_OK) {
        errorText = QString::fromLatin1(errorBuffer[0] ? errorBuffer : curl_easy_strerror(CURLcode(result)));
        errorText = QString::fromLatin1(redactSecretsInText(errorText.toLatin1()));
    }
}

size_t Net::TransferRun::write(const char* data, size_t bytes)
{
    bodyBytes += qint64(bytes);
    if (options.maxBodyBytes > 0 && bodyBytes > options.maxBodyBytes) {
        exceededLimit = options.maxBodyBytes;
        return CURL_WRITEFUNC_ERROR;
    }
    QByteArray chunk;
    try {
        chunk = QByteArray(data, qsizetype(bytes));
        if (options.collectOutput)
            output += chunk;
    } catch (const std::bad_alloc&) {
        foundNoMemory = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (!handlers)
        return bytes;
    try {
        const qint64 taken = handlers->Write(chunk, qint64(bytes));
        return taken == qint64(bytes) ? bytes : CURL_WRITEFUNC_ERROR;
    } catch (...) {
        if (!error)
            error = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
}

size_t Net::TransferRun::header(const char* data, size_t bytes)
{
    headerBytes += qint64(bytes);
    if (options.maxHeaderBytes > 0 && headerBytes > options.maxHeaderBytes) {
        exceededLimit = options.maxHeaderBytes;
        return CURL_WRITEFUNC_ERROR;
    }
    if (options.collectHeaders) {
        try {
            headers.append(data, qsizetype(bytes));
        } catch (const std::bad_alloc&) {
            foundNoMemory = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    return bytes;
}

int Net::TransferRun::progress(qint64 downloadTotal, qint64 downloaded, qint64 uploadTotal, qint64 uploaded)
{
    if ((cancel && cancel->load()) || error || foundNoMemory || transferStops() != stopsAtStart)
        return 1;
    if (!handlers)
        return 0;
    try {
        if (downloaded != lastDownloaded || downloadTotal != lastDownloadTotal
            || uploaded != lastUploaded || uploadTotal != lastUploadTotal) {
            lastDownloaded = downloaded;
            lastDownloadTotal = downloadTotal;
            lastUploaded = uploaded;
            lastUploadTotal = uploadTotal;
            handlers->emitProgress(downloaded, downloadTotal, uploaded, uploadTotal);
        }
        double percent = 0;
        if (downloadTotal > 0)
            percent = 100.0 * double(downloaded) / double(downloadTotal);
        else if (uploadTotal > 0)
            percent = 100.0 * double(uploaded) / double(uploadTotal);
        return handlers->Progress(downloadTotal, downloaded, uploadTotal, uploaded, percent) ? 1 : 0;
    } catch (...) {
        if (!error)
            error = std::current_exception();
        return 1;
    }
}

void Net::TransferRun::debugMessage(int kind, const char* data, size_t bytes)
{
    QByteArray safe;
    try {
        safe = redactTranscriptPiece(kind, QByteArray(data, qsizetype(bytes)));
        if (options.collectDebug)
            debug += safe;
    } catch (const std::bad_alloc&) {
        // Stops the run at the next progress call.
        foundNoMemory = true;
        return;
    }
    if (!handlers)
        return;
    try {
        handlers->DebugMessage(kind, safe, safe.size());
    } catch (...) {
        // Stops the run at the next progress call.
        if (!error)
            error = std::current_exception();
    }
}

void Net::cutConnectionsUnderWay()
{
    const std::lock_guard locked(connectionsLock);
    for (const auto& [connection, cancel] : connections)
        ::shutdown(connection, SHUT_RDWR);
}

void Net::cutConnectionsOf(const std::atomic<bool>* cancel)
{
    if (!cancel)
        return;
    const std::lock_guard locked(connectionsLock);
    for (const auto& [connection, flag] : connections)
        if (flag == cancel)
            ::shutdown(connection, SHUT_RDWR);
}
