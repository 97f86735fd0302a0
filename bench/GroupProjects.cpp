#include "GroupProjects.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

const QByteArray kHead = "<?xml version=\"1.0\"?><root><album width=\"7200\" height=\"3600\" dpi=\"300\" "
                         "appVersion=\"3120\">";
const QByteArray kEnd = "</album></root>";

struct Photo {
    QByteArray path;
    QByteArray crop; // attributes, or none
};

QByteArray layer(const Photo& photo)
{
    return "<layer " + photo.crop + "pictureImagePath=\"" + photo.path + "\"/>";
}

QByteArray images(const QList<Photo>& photos)
{
    QByteArray list;
    for (const Photo& photo : photos)
        list += "<image path=\"" + photo.path + "\"/>";
    return list;
}

// Every photo in one group on the first spread; the album's list of its
// images too unless `listed` is false.
QByteArray oneGroup(const QList<Photo>& photos, bool listed = true)
{
    QByteArray xml = kHead + "<spread name=\"Spread 1\" order=\"0\" bgColor=\"255,255,255\"><zeelgroup left=\"100\" "
                             "top=\"100\" width=\"3400\" height=\"3400\" layoutCode=\"1/0\" UniqueId=\"g\">";
    for (const Photo& photo : photos)
        xml += layer(photo);
    return xml + "</zeelgroup></spread>" + (listed ? images(photos) : QByteArray()) + kEnd;
}

// The same photos a group each, four groups to a spread.
QByteArray plain(const QList<Photo>& photos)
{
    QByteArray xml = kHead;
    for (qsizetype i = 0; i < photos.size(); i += 4) {
        xml += "<spread name=\"Spread " + QByteArray::number(i / 4 + 1) + "\" order=\"" + QByteArray::number(i / 4)
               + "\" bgColor=\"255,255,255\">";
        for (qsizetype k = i; k < std::min(i + 4, photos.size()); ++k)
            xml += "<zeelgroup left=\"" + QByteArray::number(100 + (k - i) * 1700)
                   + "\" top=\"100\" width=\"1500\" height=\"1000\" layoutCode=\"1/0\" UniqueId=\"g"
                   + QByteArray::number(k) + "\">" + layer(photos.at(k)) + "</zeelgroup>";
        xml += "</spread>";
    }
    return xml + images(photos) + kEnd;
}

// Photos whose files are gone; each of its own crop when `ownCrops`.
QList<Photo> missing(qsizetype n, bool ownCrops)
{
    QList<Photo> photos;
    for (qsizetype i = 0; i < n; ++i) {
        Photo photo{"/gone/" + QByteArray::number(i) + ".jpg", {}};
        if (ownCrops)
            photo.crop = "pictureCropLeft=\"0\" pictureCropTop=\"0\" pictureCropWidth=\""
                         + QByteArray::number(600 + (i * 7) % 680) + "\" pictureCropHeight=\""
                         + QByteArray::number(500 + (i * 13) % 700) + "\" ";
        photos.append(photo);
    }
    return photos;
}

// n photos of 1600 x 1067 written into the folder (one picture's bytes).
QList<Photo> there(qsizetype n, const QString& folder)
{
    QImage picture(1600, 1067, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 1600, 1067);
    gradient.setColorAt(0, QColor(40, 90, 200));
    gradient.setColorAt(1, QColor(230, 200, 60));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 85);
    QDir().mkpath(folder);
    QList<Photo> photos;
    for (qsizetype i = 0; i < n; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(i));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        photos.append({path.toUtf8(), {}});
    }
    return photos;
}

} // namespace

QList<HostileProject> groupProjects(const QString& photoFolder)
{
    QList<HostileProject> projects;
    const auto pairOf = [&projects](const QString& what, const QList<Photo>& photos) {
        projects.append({QStringLiteral("plain album, %1").arg(what), plain(photos)});
        projects.append({QStringLiteral("one group, %1").arg(what), oneGroup(photos)});
    };
    for (const qsizetype n : {qsizetype(10), qsizetype(100), qsizetype(200)})
        pairOf(QStringLiteral("%1 missing photos").arg(n), missing(n, false));
    pairOf(QStringLiteral("200 missing photos of their own crops"), missing(200, true));
    pairOf(QStringLiteral("200 photos"), there(200, photoFolder));
    // As many as an earlier version let a photographer drop into one group.
    pairOf(QStringLiteral("260 photos"), there(260, photoFolder));
    // Larger groups, up to 8 MB of layers (within the parts a project file
    // can have): each opens, its cost bound by its parts.
    for (const qsizetype n : {qsizetype(1000), qsizetype(5000), qsizetype(10000), qsizetype(226363)})
        projects.append({QStringLiteral("one group, %1 missing photos").arg(n), oneGroup(missing(n, false), false)});
    return projects;
}
