#include "dialogs/TemplateWizardRules.h"

#include "editor/groups/GroupResize.h"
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

bool applyToGroup(ZeelGroup& g, const QString& code, double W, double H)
{
    g.LayoutCode = code;
    return GroupEditing::resizeToDesign(g, W, H);
}

} // namespace TemplateWizardRules
