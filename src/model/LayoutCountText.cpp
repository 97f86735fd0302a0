#include "model/LayoutCountText.h"

#include <QLocale>
#include <cmath>

namespace LayoutCountText {

double value(const QString& piece)
{
    int i = 0;
    const int n = int(piece.size());
    while (i < n && piece.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < n && (piece.at(i) == u'-' || piece.at(i) == u'+'))
        ++i;
    const int digitsStart = i;
    while (i < n && piece.at(i).isDigit() && piece.at(i).unicode() < 128)
        ++i;
    int digits = i - digitsStart;
    if (i < n && piece.at(i) == u'.') {
        const int fractionStart = ++i;
        while (i < n && piece.at(i).isDigit() && piece.at(i).unicode() < 128)
            ++i;
        digits += i - fractionStart;
    }
    if (digits == 0)
        return 0.0;
    bool ok = false;
    const double v = QLocale::c().toDouble(piece.mid(start, i - start), &ok);
    return ok ? v : 0.0;
}

long long wholeValue(const QString& piece)
{
    return static_cast<long long>(std::trunc(value(piece)));
}

bool isSingleLine(const QStringList& pieces)
{
    return pieces.size() >= 2 && value(pieces.at(1)) == 0.0;
}

} // namespace LayoutCountText
