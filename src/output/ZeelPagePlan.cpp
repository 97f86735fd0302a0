#include "output/ZeelPagePlan.h"

#include "app/Exceptions.h"

namespace {
bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

namespace ZeelPagePlan {

QString runMode(const QString& storedMode, bool startRightEndLeft)
{
    QString mode = storedMode;
    if (startRightEndLeft) {
        if (same(mode, "spreads"))
            mode = QStringLiteral("mixedspreads");
        if (same(mode, "pages"))
            mode = QStringLiteral("mixedpages");
    }
    return mode;
}

QString restoredMode(const QString& runMode)
{
    QString mode = runMode;
    if (same(mode, "mixedspreads"))
        mode = QStringLiteral("spreads");
    if (same(mode, "mixedpages"))
        mode = QStringLiteral("pages");
    return mode;
}

QList<ZeelPiece> pieces(const QString& mode, int index, int count)
{
    if (same(mode, "spreads"))
        return {ZeelPiece::WholeSpread};
    if (same(mode, "pages"))
        return {ZeelPiece::LeftPage, ZeelPiece::RightPage};
    const int last = count - 1;
    const bool single = last == 0;
    auto edgePages = [&]() {
        QList<ZeelPiece> list;
        if (index != 0 || single)
            list << ZeelPiece::LeftPage;
        if (index != last || single)
            list << ZeelPiece::RightPage;
        return list;
    };
    if (same(mode, "mixedspreads")) {
        const bool edge = index == 0 || index == last;
        return edge ? edgePages() : QList<ZeelPiece>{ZeelPiece::WholeSpread};
    }
    if (same(mode, "mixedpages"))
        return edgePages();
    return {};
}

QString sideWord(ZeelPiece piece)
{
    switch (piece) {
    case ZeelPiece::LeftPage:
        return QStringLiteral(" Left");
    case ZeelPiece::RightPage:
        return QStringLiteral(" Right");
    case ZeelPiece::WholeSpread:
        break;
    }
    return QString();
}

QImage page(const QImage& spread, ZeelPiece side)
{
    if (spread.isNull())
        throw NilObjectException(QStringLiteral("There is no spread picture to cut into pages."));
    const int half = static_cast<int>(spread.width() / 2.0);
    const int left = side == ZeelPiece::RightPage ? half : 0;
    QImage picture = spread.copy(left, 0, half, spread.height());
    if (picture.isNull() && half > 0)
        throw std::bad_alloc();
    return picture;
}

} // namespace ZeelPagePlan
