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

QString GalleryUploadReport::spreadNumbers(const QList<int>& numbers)
{
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1)
            ++j;
        if (j - i >= 2) {
            parts << QString::number(numbers.at(i)) + QStringLiteral(" to ") + QString::number(numbers.at(j));
        } else {
            for (qsizetype k = i; k <= j; ++k)
                parts << QString::number(numbers.at(k));
        }
        i = j + 1;
    }
    if (parts.size() <= 1)
        return parts.join(QString());
    const QString lastPart = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + lastPart;
}

QString GalleryUploadReport::report(const QStringList& errors, const GalleryUploadRun::Ending& ending,
                                    const QString& service)
{
    QList<int> missing;
    for (int k = 0; k < ending.spreads; ++k)
        if (!ending.uploaded.contains(k))
            missing << k + 1;
    if (!ending.unreachable && (!ending.stopped || missing.isEmpty()))
        return report(errors, ending.spreads, service);

    QString line = ending.unreachable
                       ? service + QStringLiteral(" cannot be reached, so the upload stopped: ")
                       : QStringLiteral("The upload to ") + service + QStringLiteral(" was cancelled: ");
    const qsizetype went = ending.uploaded.size();
    if (went == 0)
        line += QStringLiteral("no spread went up.");
    else
        line += QString::number(went) + QStringLiteral(" of ") + QString::number(ending.spreads)
                + QStringLiteral(" spreads went up, ") + (missing.size() == 1 ? QStringLiteral("spread ") : QStringLiteral("spreads "))
                + spreadNumbers(missing) + QStringLiteral(" did not.");
    if (errors.isEmpty())
        return line;
    return report(errors, ending.spreads, service) + line;
}
