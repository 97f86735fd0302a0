// Opening and closing the editor panel, and its keys.
#include "editor/EditorHost.h"
#include "editor/PreferenceColour.h"
#include "editor/ccZeel.h"

#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "widgets/WidgetEnvironment.h"

#include <QLocale>

namespace {

// The stored text of a key; an absent key and an empty text are alike.
QString stored(Preferences& prefs, const char* key)
{
    return prefs.getValue(QString::fromLatin1(key)).toString().trimmed();
}

// A number in the C locale; a text that is not a number counts as 0.
double storedNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0.0;
}

} // namespace

void ccZeel::Event_Open(EditorHost* window)
{
    m_opened = true;
    // The controls' own open handlers run before the panel's.
    ImageBrowser1()->open();
    parentWindow = window;
    Preferences* prefsPointer = appContext().prefs;
    defaultTemplate = std::make_shared<Template>();
    if (prefsPointer) {
        Preferences& prefs = *prefsPointer;
        Template& t = *defaultTemplate;

        const std::optional<Color> margin = colourFromPreference(stored(prefs, "marginColorDefault"));
        if (stored(prefs, "marginColorDefault").isEmpty() || !margin) {
            t.borderColor = Color{255, 255, 255, 255};
            t.marginTransparency = true;
        } else {
            t.borderColor = *margin;
            t.marginTransparency = margin->alpha == 255;
        }

        const QString marginDefault = stored(prefs, "marginDefault");
        t.setMarginWidth(marginDefault.isEmpty() ? 50.0 : storedNumber(marginDefault));
        const QString borderDefault = stored(prefs, "borderDefault");
        t.borderWidth = borderDefault.isEmpty() ? 0.0 : storedNumber(borderDefault);
        t.marginAsBordersize = stored(prefs, "lockBorder").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        const QString stroke = stored(prefs, "insideStrokeWidth");
        t.insideStrokeWidth = stroke.isEmpty() ? 0.0 : storedNumber(stroke);
        const std::optional<Color> strokeColour = colourFromPreference(stored(prefs, "strokeColorDefault"));
        t.strokeColor = strokeColour ? *strokeColour : Color{255, 255, 255, 0};
    }

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(palette);

    AdjustGui(ImageBrowser1()->cellWidth / 2);
    WQButtonText2()->repaint();

    if (prefsPointer) {
        Preferences& prefs = *prefsPointer;
        if (stored(prefs, "zeelas").isEmpty()) {
            prefs.setValue(QStringLiteral("zeelas"), QStringLiteral("spreads"));
            prefs.save();
        }
        {
            QMutexLocker lock(&outputLock);
            ZeelAs = stored(prefs, "zeelas");
        }
        TimerFuzzyLoad()->setPeriod(200);
        if (stored(prefs, "hideUsedImages").isEmpty()) {
            prefs.setValue(QStringLiteral("hideUsedImages"), QStringLiteral("false"));
            prefs.save();
        }
        ImageBrowser1()->hideUsedImages
            = stored(prefs, "hideUsedImages").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    } else {
        TimerFuzzyLoad()->setPeriod(200);
    }
    ImageBrowser1()->updateHideUsedImages = true;
}

void ccZeel::Event_Close()
{
    if (Preferences* prefs = appContext().prefs; prefs && parentWindow) {
        const QRect frame = parentWindow->windowFrame();
        prefs->setValue(QStringLiteral("windowheight"), frame.height());
        prefs->setValue(QStringLiteral("windowwidth"), frame.width());
        // The window is closing (the program quits): the disk is not waited
        // for here, where nothing would say so; the program's end waits for
        // it and says so when it lasts.
        prefs->saveBeside();
    }
    stopExportingUsedImages();
    // A zeel waiting for the disk of its photos ends with the window.
    stopZeelWaitingForPhotos();
    closewindows();
}

bool ccZeel::Event_KeyDown(const QString& key)
{
    return KeyHandler(key);
}

void ccZeel::ImageBrowser1_Open(ImageBrowser* strip)
{
    strip->hideUsed = false;
    QString size;
    if (Preferences* prefs = appContext().prefs)
        size = prefs->getValue(QStringLiteral("thumbnailSize")).toString().trimmed();
    if (size.compare(QLatin1String("Medium"), Qt::CaseInsensitive) == 0)
        strip->cellWidth = 180;
    else if (size.compare(QLatin1String("Large"), Qt::CaseInsensitive) == 0)
        strip->cellWidth = 240;
    else
        strip->cellWidth = 120;
}
