#include "gallery/GalleryUploadReport.h"

QString GalleryUploadReport::starting(const QString& service)
{
    return QStringLiteral("Starting upload to ") + service;
}

QString GalleryUploadReport::progress(qint64 current, qint64 total, const QString& suffix)
{
    return QStringLiteral("Uploading ") + QString::number(current) + QStringLiteral(" of ") + QString::number(total)
           + QStringLiteral(" images  ") + suffix;
}

QString GalleryUploadReport::sentSuffix(int percent)
{
    return percent < 0 ? QString() : QString::number(percent) + QStringLiteral("% sent");
}

QString GalleryUploadReport::closing(const QString& service)
{
    return QStringLiteral("Closing connection to ") + service;
}

QString GalleryUploadReport::report(const QStringList& errors, qint64 spreads, const QString& service)
{
    if (errors.isEmpty())
        return QStringLiteral("All good, ") + QString::number(spreads) + QStringLiteral(" spreads uploaded to ") + service;
    QString text = QStringLiteral("Some errors occurred:\n");
    for (const QString& line : errors)
        text += line + QLatin1Char('\n');
    return text;
}
