#include "app/PreferenceMigration.h"

#include "app/TextHelpers.h"
#include "app/WholeNumbers.h"

#include <QColor>
#include <QStringList>
#include <cmath>

namespace PreferenceMigration {

QString versionForm(int major, int minor, int fix)
{
    return QString::number(major) + QString::number(minor) + QString::number(fix);
}

namespace {
QString bodyOf(const QStringList& lines)
{
    QString body;
    for (const QString& line : lines)
        body += line + QLatin1Char('\n');
    return body;
}

QStringList newAlbumLines(const QString& thirdLine)
{
    return {QStringLiteral("Hi <<CLIENT_NAME>>,"),
            QString(),
            thirdLine,
            QString(),
            QStringLiteral("Email : <<CLIENT_EMAIL>>"),
            QStringLiteral("Password : <<CLIENT_PASSWORD>>"),
            QString(),
            QStringLiteral("View your album design and leave comments in the feedback section."),
            QString(),
            QStringLiteral("Cheers,"),
            QStringLiteral("<<PHOTOGRAPHER_NAME>>")};
}
} // namespace

QList<SeedEmailTemplate> seededTemplates()
{
    const QString readyLine = QStringLiteral(
        "Your album has been designed and is ready for you to view. Please click <<LOGIN_LINK>> and log in with your details below.  ");
    const QString updatedLine = QStringLiteral(
        "Your album has been updated and is ready for you to view. Please click <<LOGIN_LINK>> and log in with your details below.  ");
    const QStringList revisionLines = {
        QStringLiteral("Dearest Client,"),
        QString(),
        QStringLiteral("Your album has been updated (for the 132nd time), and I hope it goes without saying, at no additional charge."),
        QString(),
        QStringLiteral("Based on Revision #131 feedback, the new edits are as follows:"),
        QStringLiteral("1. I've removed all images with your Mother-in-law."),
        QStringLiteral("2. Photoshopped all photos of bride and bridesmaids to give them supermodel measurements."),
        QStringLiteral("3. I've removed that pesky piece of spinach from betwixt your husband's teeth."),
        QStringLiteral("4. I've \"zipped\" the best man's fly in all the formal photos."),
        QStringLiteral("5. I've removed any evidence of temper-tantrum-throwing ring bearers."),
        QStringLiteral("6. And I've covered Grandmother's wardrobe malfunction with a potted plant, as requested."),
        QString(),
        QStringLiteral("Please don't hesitate to give further critiques (I love having my work ripped to shreds). We'll happily "
                       "continue to erode our profit, taste, and expertise over the next 132 edits if need be, to get things just right."),
        QString(),
        QStringLiteral("\"Sincerely\","),
        QStringLiteral("Your Loving Photographer")};
    return {
        {QStringLiteral("New Album Email Template"), QStringLiteral("Your album is ready to view!"), bodyOf(newAlbumLines(readyLine))},
        {QStringLiteral("Album Updated Email Template"), QStringLiteral("Your album has been updated!"), bodyOf(newAlbumLines(updatedLine))},
        {QStringLiteral("What you *want* to say (sometimes) but can't"), QStringLiteral("Album revision 132"), bodyOf(revisionLines)},
    };
}

void migrate(MigrationStore& store, const QString& runningVersion)
{
    // A stored version that is not a plain number counts by its leading
    // digits; one of any size is held within range.
    const qint64 v = truncatedInteger(Globals::leadingNumber(store.getValue(QStringLiteral("version"))));

    auto set = [&store](const char* key, const QVariant& value) { store.setValue(QString::fromLatin1(key), value); };
    const QColor opaqueWhite(255, 255, 255, 255);
    const QColor transparentBlack(0, 0, 0, 0);

    if (v < 101) {
        set("sharpenBasic", QStringLiteral("true"));
        set("sharpenExpertRadius1", 20000);
        set("sharpenExpertAmount1", 4000);
        set("sharpenExpertThreshold1", 156);
        set("sharpenExpertRadius2", 4000);
        set("sharpenExpertAmount2", 6500);
        set("sharpenExpertThreshold2", 156);
    }
    if (v < 115)
        set("colorProfile", QStringLiteral("sRGB - Relative Colormetric"));
    if (v < 122)
        set("mixitup", QStringLiteral("New ( cycle possible designs )"));
    if (v < 131) {
        set("safeGuidesOn", QStringLiteral("false"));
        set("safeGuidesValue", QStringLiteral("0.5"));
        set("safeGuidesUnits", QStringLiteral("inches"));
    }
    if (v < 200) {
        set("lockBorder", QStringLiteral("false"));
        set("borderDefault", QStringLiteral("0"));
        set("marginDefault", QStringLiteral("30"));
        set("backgroundColorDefault", opaqueWhite);
        set("marginColorDefault", transparentBlack);
        set("zeelas", QStringLiteral("spreads"));
        set("centerToTrim", QStringLiteral("true"));
        set("insideStrokeWidth", 0);
        set("strokeColorDefault", opaqueWhite);
        for (const SeedEmailTemplate& t : seededTemplates())
            store.setValueEmailTemplate(t);
    }
    if (v < 205) {
        set("centerToGutter", QStringLiteral("false"));
        set("gutterTrimOn", QStringLiteral("false"));
        set("gutterTrimValue", QStringLiteral("0"));
        set("gutterTrimUnits", QStringLiteral("mm"));
    }

    if (store.getValue(QStringLiteral("centerToGutter")).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        set("gutterTrimOn", QStringLiteral("true"));

    if (store.getValue(QStringLiteral("zeelas")).trimmed().compare(QLatin1String("mixed"), Qt::CaseInsensitive) == 0) {
        set("zeelas", QStringLiteral("spreads"));
        set("startrightendleft", true);
    } else if (v < 214) {
        set("startrightendleft", false);
    }

    store.setValue(QStringLiteral("version"), runningVersion);
}

} // namespace PreferenceMigration
