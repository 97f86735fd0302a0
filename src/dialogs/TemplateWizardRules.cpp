#include "dialogs/TemplateWizardRules.h"

#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The counts field's text with zero counts and runs of commas cleaned away
// and one leading and one trailing comma removed.
QString cleaned(QString t)
{
    t.replace(QStringLiteral(",00"), QStringLiteral(","));
    t.replace(QStringLiteral(",0"), QStringLiteral(","));
    t.replace(QStringLiteral(",,,"), QStringLiteral(","));
    t.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (t.endsWith(u','))
        t.chop(1);
    if (t.startsWith(u','))
        t.remove(0, 1);
    return t;
}

} // namespace

namespace TemplateWizardRules {

QString prefilledCounts(qint64 n)
{
    QString text;
    qint64 a = 0;
    for (qint64 i = 1; i <= n; ++i) {
        const qint64 b = a + i;
        if (b > n) {
            text += QString::number(n - a) + u',';
            break;
        }
        text += QString::number(i) + u',';
        a = b;
    }
    text.chop(1);
    return text;
}

qint64 total(const QString& counts)
{
    double sum = 0;
    for (const QString& part : counts.split(u','))
        sum = std::trunc(sum + part.trimmed().toDouble());
    return static_cast<qint64>(sum);
}

QString convertToLayoutString(const QString& counts, bool columns, qint64 imageCount)
{
    const QString t = cleaned(counts);
    const QStringList parts = t.split(u',');
    const bool allOnes = std::all_of(parts.cbegin(), parts.cend(), [](const QString& p) { return p == u"1"; });
    const QString joint = columns ? QStringLiteral("|") : QStringLiteral("/");
    if (allOnes)
        return QString::number(imageCount) + joint + u'0';
    QString code = t;
    code.replace(u',', joint);
    return code;
}

bool hasEmptyCount(const QString& counts)
{
    const QStringList parts = cleaned(counts).split(u',');
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString& p) {
        bool ok = false;
        const int n = p.toInt(&ok);
        return !ok || n == 0;
    });
}

QString countsOfCode(const QString& code, bool columns)
{
    QString text = code;
    text.replace(columns ? u'|' : u'/', u',');
    return text;
}

Frame fitAroundCentre(const Frame& before, double r, double W, double H)
{
    Frame after = before;
    double S = std::max({before.height, before.width, before.oldWidth});
    const double cx = before.left + before.width / 2.0;
    const double cy = before.top + before.height / 2.0;
    if (r > 1) {
        S = std::min(W, S);
        after.width = S;
        after.height = after.width / r;
        if (after.height > H) {
            after.height = H;
            after.width = after.height * r;
        }
    } else {
        S = std::min(H, S);
        after.height = S;
        after.width = after.height * r;
        if (after.width > W) {
            after.width = W;
            after.height = after.width / r;
        }
    }
    if (after.width > after.oldWidth)
        after.oldWidth = after.width;
    after.left = cx - after.width / 2.0;
    after.top = cy - after.height / 2.0;
    if (after.left < 0)
        after.left = 0;
    else if (after.left > W - after.width)
        after.left = W - after.width;
    if (after.top < 0)
        after.top = 0;
    else if (after.top > H - after.height)
        after.top = H - after.height;
    return after;
}

bool applyToGroup(ZeelGroup& g, const QString& code, double W, double H)
{
    if (g.isCentered())
        g.shouldCenterAfterPositioning = true;
    if (g.isCenteredToSpread())
        g.shouldCenterToSpreadAfterPositioning = true;
    const Frame before{g.left, g.top, g.width(), g.height(), g.oldWidth};
    g.LayoutCode = code;
    g.loadFullsizeTemplate();
    if (!g.t)
        return false;
    g.t->maxWidth = std::max({before.height, before.width, before.oldWidth});
    const LayerPtr base = g.getOutputSizes(false);
    if (!base || base->Height <= 0)
        return false;
    const Frame after = fitAroundCentre(before, base->Width / base->Height, W, H);
    g.setWidth(after.width);
    g.setHeight(after.height);
    g.oldWidth = after.oldWidth;
    g.left = after.left;
    g.top = after.top;
    return true;
}

} // namespace TemplateWizardRules
