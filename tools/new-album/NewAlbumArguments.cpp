// The command line of folvane-new-album.
#include "NewAlbum.h"

#include <QRegularExpression>

namespace NewAlbum {

namespace {

bool wholeNumber(const QString& text, int least, int most, int& value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < least || n > most)
        return false;
    value = n;
    return true;
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Usage: folvane-new-album <file.Folvane> [--size WIDTHxHEIGHT] [--dpi DPI] [--spreads N]\n"
        "                         [--photos <folder> <count>]\n"
        "Writes a new album project of N empty spreads (default 10) of WIDTH x HEIGHT pixels\n"
        "(the whole spread, both pages; default 7200x3600) at DPI (default 300). With --photos,\n"
        "also writes <count> sample JPEG files into <folder> to drop on the album.\n"
        "An existing project file is never replaced.\n");
}

std::optional<Request> parseArguments(const QStringList& arguments, QString& error)
{
    Request request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (arg == QLatin1String("--size")) {
            static const QRegularExpression form(QStringLiteral("^(\\d{1,6})[xX](\\d{1,6})$"));
            const auto match = hasValue ? form.match(arguments.at(i + 1)) : QRegularExpressionMatch();
            int w = 0, h = 0;
            if (!match.hasMatch() || !wholeNumber(match.captured(1), 2, 100000, w)
                || !wholeNumber(match.captured(2), 1, 100000, h)) {
                error = QStringLiteral("--size needs WIDTHxHEIGHT in pixels, e.g. 7200x3600");
                return std::nullopt;
            }
            request.spreadSize = QSize(w, h);
            ++i;
        } else if (arg == QLatin1String("--dpi")) {
            int dpi = 0;
            if (!hasValue || !wholeNumber(arguments.at(i + 1), 1, 10000, dpi)) {
                error = QStringLiteral("--dpi needs a whole number from 1 to 10000");
                return std::nullopt;
            }
            request.dpi = dpi;
            ++i;
        } else if (arg == QLatin1String("--spreads")) {
            if (!hasValue || !wholeNumber(arguments.at(i + 1), 1, 500, request.spreads)) {
                error = QStringLiteral("--spreads needs a whole number from 1 to 500");
                return std::nullopt;
            }
            ++i;
        } else if (arg == QLatin1String("--photos")) {
            if (i + 2 >= arguments.size() || arguments.at(i + 1).isEmpty()
                || !wholeNumber(arguments.at(i + 2), 1, 1000, request.photoCount)) {
                error = QStringLiteral("--photos needs a folder and a count from 1 to 1000");
                return std::nullopt;
            }
            request.photoFolder = arguments.at(i + 1);
            i += 2;
        } else if (arg.startsWith(QLatin1Char('-')) || !request.projectFile.isEmpty()) {
            error = QStringLiteral("unexpected argument: ") + arg;
            return std::nullopt;
        } else {
            request.projectFile = arg;
        }
    }
    if (request.projectFile.isEmpty()) {
        error = QStringLiteral("no project file named");
        return std::nullopt;
    }
    if (!request.projectFile.endsWith(QStringLiteral(".Folvane"), Qt::CaseInsensitive))
        request.projectFile += QStringLiteral(".Folvane");
    return request;
}

} // namespace NewAlbum
