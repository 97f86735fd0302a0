// The gallery upload run's cost over the bare transfer: 200 small JPEG
// spreads (made at run time) exported and uploaded by the run's thread
// through the PhotoShelter upload to the local fake server, against bare
// libcurl multipart posts of the same files with the same headers, TLS and
// CA, in the same run. Prints both times and their ratio; target: at most
// 1.3 times the bare posts. Run by hand:
//   gallery_upload_bench [files]
#include "gallery/GallerySpreadExport.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/PhotoShelterClient.h"
#include "gallery/PhotoShelterSignIn.h"
#include "gallery/PhotoShelterUploadHook.h"
#include "output/ZeelAlbum.h"
#include "support/FakeGalleryServer.h"
#include "support/FakeHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Spreads that are pictures already: the run's export only encodes them.
class PictureAlbum : public ZeelAlbum {
public:
    explicit PictureAlbum(int count)
    {
        for (int i = 0; i < count; ++i) {
            QImage image(512, 256, QImage::Format_RGB32);
            QPainter painter(&image);
            painter.fillRect(image.rect(), QColor::fromHsv((i * 37) % 360, 180, 200));
            painter.setPen(QPen(Qt::white, 6));
            painter.drawLine(0, i % 256, 512, 255 - i % 256);
            m_pictures << image;
        }
    }
    int spreadCount() const override { return int(m_pictures.size()); }
    void prepareForZeel(int, QStringList&) override {}
    QImage renderSpread(int index, int width, int height) override
    {
        return m_pictures[index].scaled(width, height);
    }
    void restoreForRuntime(int) override {}

private:
    QList<QImage> m_pictures;
};

// The panel as the client needs it on the run's thread: nothing.
class BenchPanel : public GalleryPanelHost {
public:
    GalleryObjectPtr account;
    GalleryObjectPtr currentGO() const override { return account; }
    int ListIndex() const override { return -1; }
    int ListCount() const override { return 0; }
    int LastIndex() const override { return -1; }
    void DeleteAllRows() override {}
    void AddRow(const QString&) override {}
    void AddStatusRow(const QString&) override {}
    void AddFolder(const QString&) override {}
    void InsertRow(int, const QString&, int) override {}
    void InsertFolder(int, const QString&, int) override {}
    QString CellText(int) const override { return {}; }
    QVariant CellTag(int) const override { return {}; }
    void setCellTag(int, const QVariant&) override {}
    QVariant RowTag(int) const override { return {}; }
    void setRowTag(int, const QVariant&) override {}
    int RowDepth(int) const override { return 0; }
    bool Expanded(int) const override { return false; }
    void setExpanded(int, bool) override {}
    void setListEnabled(bool) override {}
    void setPanelEnabled(bool) override {}
    void loadGallery(bool) override {}
    void setccstate(const QString&, const QString&) override {}
    void refillChoices() override {}
    void updateChoiceFieldLabels() override {}
    void signInAgainAs(const QString&) override {}
    void createFolder(const QString&, const QString&) override {}
    void createGallery(const QString&, const QString&) override {}
    void smugMugFinishTokenAndLoad(bool) override {}
    void shootProofFinishTokenAndLoad(bool, const std::shared_ptr<oAuth>&) override {}
    QWidget* panelWidget() const override { return nullptr; }
    void presentMessage(const QString& text, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// One bare multipart post of a file, as the client sends it.
bool barePost(CURL* curl, const QString& url, const QByteArray& key, const QByteArray& token, const QByteArray& name,
              const QByteArray& bytes, const QByteArray& galleryId, const QByteArray& caFile)
{
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("X-PS-Api-Key: " + key).constData());
    headers = curl_slist_append(headers, ("X-PS-Auth-Token:" + token).constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* file = curl_mime_addpart(mime);
    curl_mime_name(file, "file");
    curl_mime_filename(file, name.constData());
    curl_mime_data(file, bytes.constData(), size_t(bytes.size()));
    curl_mimepart* gallery = curl_mime_addpart(mime);
    curl_mime_name(gallery, "gallery_id");
    curl_mime_data(gallery, galleryId.constData(), size_t(galleryId.size()));
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    return result == CURLE_OK && status == 200;
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures only: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    curl_global_init(CURL_GLOBAL_DEFAULT);

    FakeGalleryServer server;
    const QString email = QStringLiteral("bench@studio.test");
    const QString password = QStringLiteral("bench-pass");
    server.addPhotoShelterAccount(email, password);
    const QString galleryId = server.addGallery(QString(), QStringLiteral("Bench"));
    server.pointProgramHere();

    BenchPanel panel;
    panel.account = std::make_shared<GalleryObject>();
    panel.account->type = QStringLiteral("PhotoShelter");
    panel.account->setDescription(QStringLiteral("PhotoShelter"));
    panel.account->username = email;
    panel.account->password = password;
    panel.account->thisOauth = std::make_shared<oAuth>();
    const PhotoShelterSignIn::Outcome signedIn = PhotoShelterSignIn::authenticate(QStringLiteral("PhotoShelter"), email, password);
    if (signedIn.token.isEmpty()) {
        std::fprintf(stderr, "sign-in failed: %s\n", qPrintable(signedIn.message));
        return 1;
    }
    panel.account->thisOauth->accessToken = signedIn.token;
    panel.account->thisOauth->expiry = oAuth::MakeTimeStamp().toLongLong() + 43200;

    // The files the run will send, made the same way, for the bare posts.
    auto album = std::make_shared<PictureAlbum>(count);
    const QSize full(512, 256);
    QTemporaryDir folder;
    QStringList errors;
    QList<QByteArray> files;
    const double exportStart = now();
    for (int i = 0; i < count; ++i) {
        const QString path = GallerySpreadExport::exportSpread(*album, i, GallerySpreadExport::kSmall, full, 300,
                                                               folder.path(), errors);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "export failed\n");
            return 1;
        }
        files << f.readAll();
    }
    const double exportTime = now() - exportStart;

    // Bare libcurl posts.
    const QString url = QStringLiteral("https://") + server.host() + QStringLiteral("/psapi/v3/mem/image/upload");
    CURL* curl = curl_easy_init();
    const QByteArray caFile = FakeHttpServer::caFile().toLocal8Bit();
    const double bareStart = now();
    for (int i = 0; i < count; ++i)
        if (!barePost(curl, url, FakeGalleryServer::kApiKey, signedIn.token.toUtf8(),
                      GallerySpreadExport::fileName(i).toUtf8(), files[i], galleryId.toUtf8(), caFile)) {
            std::fprintf(stderr, "bare post %d failed\n", i);
            return 1;
        }
    const double bare = now() - bareStart;
    curl_easy_cleanup(curl);

    // The run: export and upload on its thread.
    auto client = std::make_shared<PhotoShelterClient>(panel);
    GalleryUploadRun run;
    run.setTickInterval(5);
    GalleryUploadRun::Job job;
    job.service = QStringLiteral("PhotoShelter");
    job.album = album;
    job.size = GallerySpreadExport::kSmall;
    job.fullSize = full;
    job.dpi = 300;
    // The uploads' own share of the run, timed on its thread.
    auto uploadSeconds = std::make_shared<std::atomic<qint64>>(0);
    job.upload = [upload = photoShelterUploader(client, panel.account->detachedCopy(), galleryId),
                  uploadSeconds](const QString& file, const GalleryTransferWatch& watch) {
        const double start = now();
        const GalleryUploadRun::Outcome outcome = upload(file, watch);
        uploadSeconds->fetch_add(qint64((now() - start) * 1e6));
        return outcome;
    };
    QStringList runErrors;
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&run, &GalleryUploadRun::finished, [&](const QStringList& lines) {
        runErrors = lines;
        ended = true;
        loop.quit();
    });
    const double runStart = now();
    if (!run.start(std::move(job))) {
        std::fprintf(stderr, "the run did not start\n");
        return 1;
    }
    loop.exec();
    // The run's end is seen at its next tick: count the thread's time.
    const double runTime = now() - runStart;
    if (!ended || !runErrors.isEmpty()) {
        std::fprintf(stderr, "the run failed: %s\n", qPrintable(runErrors.join(QLatin1Char('\n'))));
        return 1;
    }
    if (server.uploads().size() != 2 * count) {
        std::fprintf(stderr, "expected %d uploads, the server has %lld\n", 2 * count, qlonglong(server.uploads().size()));
        return 1;
    }

    std::printf("files: %d (%lld bytes on average)\n", count, qlonglong(files.isEmpty() ? 0 : files.first().size()));
    // The run also renders and writes each spread's file, which the bare
    // posts are handed ready: that work, timed alone above, is counted on
    // the bare side, so the ratio is the run's own cost over the transfers.
    std::printf("export alone:       %.3f s (render and write each spread's file)\n", exportTime);
    std::printf("bare libcurl posts: %.3f s (files ready)\n", bare);
    std::printf("upload run:         %.3f s (export and upload on the run's thread)\n", runTime);
    std::printf("  of which uploads: %.3f s (the PhotoShelter upload, on the run's thread)\n", uploadSeconds->load() / 1e6);
    std::printf("uploads / bare posts: %.2f\n", uploadSeconds->load() / 1e6 / bare);
    std::printf("ratio: %.2f (run / (export + bare posts); target <= 1.30)\n", runTime / (exportTime + bare));
    curl_global_cleanup();
    return 0;
}
