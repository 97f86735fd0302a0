// The sharpening controls of the preview and the routines that load, show,
// store and restore the settings. The controls change `currentSharpening`
// only; nothing reaches the preference store before OK (or Esc).
#include "app/AppContext.h"
#include "app/WholeNumbers.h"
#include "output/preview/PreviewCanvas.h"
#include "output/preview/WindowPreview.h"
#include "prefs/Preferences.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSRadioBox.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

namespace {
// A text read as a number: the number at its start, 0 when it starts with
// none (the empty text included).
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? QLocale::c().toDouble(match.captured(0).trimmed()) : 0.0;
}

QString stored(const char* key)
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(QLatin1String(key)).toString().trimmed() : QString();
}

bool storedFlag(const char* key)
{
    return stored(key).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

double storedNumber(const char* key)
{
    return leadingNumber(stored(key));
}

// A number as the store and the hidden fields hold it: a whole number as its
// digits alone, a fraction with a point and no more digits than it needs.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The position of a slider in its range, in percent, as default text.
QString percentText(const WQSlider* slider)
{
    const double span = double(slider->max - slider->min);
    const double percent = span != 0 ? (slider->value() - double(slider->min)) / span * 100.0 : 0.0;
    return QString::number(percent);
}

void setIfDifferent(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

void store(const char* key, const QVariant& value)
{
    if (Preferences* prefs = appContext().prefs)
        prefs->setValue(QLatin1String(key), value);
}

void saveStore()
{
    if (Preferences* prefs = appContext().prefs)
        prefs->save();
}

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

void WindowPreview::setDontFire(bool value)
{
    for (WQSlider* s : findChildren<WQSlider*>())
        s->FireChangedEvent = !value;
    changeTextField = !value;
    mdontFire = value;
}

void WindowPreview::PopulateCurrentSharpeningFromPrefs()
{
    if (!currentSharpening)
        currentSharpening = std::make_shared<Sharpening>();
    Sharpening& s = *currentSharpening;
    s.amountBasic = truncatedInteger(storedNumber("sharpenAmountv2"));
    s.amt1 = storedNumber("sharpenExpertAmount1");
    s.amt2 = storedNumber("sharpenExpertAmount2");
    s.thr1 = storedNumber("sharpenExpertThreshold1");
    s.thr2 = storedNumber("sharpenExpertThreshold2");
    s.rad1 = storedNumber("sharpenExpertRadius1");
    s.rad2 = storedNumber("sharpenExpertRadius2");
    const bool basic = storedFlag("sharpenBasic");
    s.Type = basic ? QStringLiteral("Basic") : QStringLiteral("Expert");

    // What Esc writes back.
    originalSharpeningBasic = basic;
    originalAmountBasic = s.amountBasic;
    original1Rad = s.rad1;
    original1Amount = s.amt1;
    original1Threshold = s.thr1;
    original2Rad = s.rad2;
    original2Amount = s.amt2;
    original2Threshold = s.thr2;
    originalSharpeningOn = storedFlag("sharpen");
}

void WindowPreview::MapCurrentSharpeningToFields()
{
    if (!currentSharpening)
        currentSharpening = std::make_shared<Sharpening>();
    setDontFire(true);
    const Sharpening& s = *currentSharpening;
    const bool basic = s.isBasic();
    m_radioBasic->setState(basic);
    m_radioExpert->setState(!basic);
    m_slider1->setValue(s.amt1);
    m_slider2->setValue(s.amt2);
    m_sliderSharpen->setValue(double(s.amountBasic));
    setIfDifferent(m_fieldSharpen, QString::number(s.amountBasic));
    setIfDifferent(m_fieldFirstRad, numberText(s.rad1));
    setIfDifferent(m_fieldFirstAmount, numberText(s.amt1));
    setIfDifferent(m_fieldFirstThreshold, numberText(s.thr1));
    setIfDifferent(m_fieldSecondRad, numberText(s.rad2));
    setIfDifferent(m_fieldSecondAmount, numberText(s.amt2));
    setIfDifferent(m_fieldSecondThreshold, numberText(s.thr2));
    m_fieldFirstPass->setText(percentText(m_slider1));
    m_fieldSecondPass->setText(percentText(m_slider2));
    setDontFire(false);
}

void WindowPreview::SaveSharpening()
{
    const Sharpening& s = *currentSharpening;
    store("sharpenAmountv2", s.amountBasic);
    store("sharpenRadius", 1);
    store("sharpenBasic", flagText(!s.isExpert()));
    store("sharpenExpertRadius1", numberText(s.rad1));
    store("sharpenExpertAmount1", numberText(s.amt1));
    store("sharpenExpertThreshold1", numberText(s.thr1));
    store("sharpenExpertRadius2", numberText(s.rad2));
    store("sharpenExpertAmount2", numberText(s.amt2));
    store("sharpenExpertThreshold2", numberText(s.thr2));
    saveStore();
}

void WindowPreview::Event_KeyDownEscape()
{
    store("sharpen", flagText(originalSharpeningOn));
    store("sharpenBasic", flagText(originalSharpeningBasic));
    showSettingPanel(originalSharpeningBasic);
    store("sharpenAmountv2", originalAmountBasic);
    store("sharpenRadius", 1);
    store("sharpenExpertRadius1", numberText(original1Rad));
    store("sharpenExpertAmount1", numberText(original1Amount));
    store("sharpenExpertThreshold1", numberText(original1Threshold));
    store("sharpenExpertRadius2", numberText(original2Rad));
    store("sharpenExpertAmount2", numberText(original2Amount));
    store("sharpenExpertThreshold2", numberText(original2Threshold));
    saveStore();
    close();
}

void WindowPreview::delayedSetup()
{
    m_timer1->stop();
    m_timer1->start();
}

void WindowPreview::delayTextChange()
{
    m_timerDelayTextChange->stop();
    m_timerDelayTextChange->start();
}

void WindowPreview::WQRadioBoxBasic_valuedChanged()
{
    m_radioExpert->setState(false);
    m_canvasAdvanced->setVisible(false);
    m_canvasBasic->setVisible(true);
    currentSharpening->Type = QStringLiteral("Basic");
    if (dontFire())
        return;
    m_radioOriginal->setState(true);
    m_radioSharpened->setState(false);
    Setup();
}

void WindowPreview::WQRadioBoxExpert_valuedChanged()
{
    m_radioBasic->setState(false);
    m_canvasBasic->setVisible(false);
    showSettingPanel(false);
    currentSharpening->Type = QStringLiteral("Expert");
    if (dontFire())
        return;
    m_radioOriginal->setState(true);
    m_radioSharpened->setState(false);
    Setup();
}

void WindowPreview::SliderSharpen_ValueChanged()
{
    currentSharpening->amountBasic = qint64(std::trunc(m_sliderSharpen->value()));
    MapCurrentSharpeningToFields();
}

void WindowPreview::SliderSharpen_finishedChanging()
{
    Setup();
}

void WindowPreview::TextFieldSharpen_TextChange()
{
    if (!changeTextField)
        return;
    currentSharpening->amountBasic = truncatedInteger(leadingNumber(m_fieldSharpen->text()));
    delayTextChange();
}

void WindowPreview::TimerDelayTextChange_Action()
{
    MapCurrentSharpeningToFields();
    Setup();
}

void WindowPreview::SliderSharpen1_ValueChanged()
{
    currentSharpening->amt1 = m_slider1->value();
    MapCurrentSharpeningToFields();
    m_fieldFirstPass->setText(percentText(m_slider1));
}

void WindowPreview::SliderSharpen2_ValueChanged()
{
    currentSharpening->amt2 = m_slider2->value();
    MapCurrentSharpeningToFields();
    m_fieldSecondPass->setText(percentText(m_slider2));
}

void WindowPreview::SliderSharpen1_finishedChanging()
{
    Setup();
}

void WindowPreview::SliderSharpen2_finishedChanging()
{
    Setup();
}

void WindowPreview::applyPassPercent(QLineEdit* field, WQSlider* slider, double base, double step, double* amount)
{
    slider->setValue(base + leadingNumber(field->text()) * step);
    *amount = slider->value();
    MapCurrentSharpeningToFields();
    Setup();
}

namespace {
bool appliesPercent(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Enter || key == Qt::Key_Return;
}
} // namespace

bool WindowPreview::TextFieldFirstPass_KeyDown(int key)
{
    if (appliesPercent(key))
        applyPassPercent(m_fieldFirstPass, m_slider1, 1000, 50, &currentSharpening->amt1);
    return false;
}

bool WindowPreview::TextFieldSecondPass_KeyDown(int key)
{
    if (appliesPercent(key))
        applyPassPercent(m_fieldSecondPass, m_slider2, 2500, 60, &currentSharpening->amt2);
    return false;
}

void WindowPreview::hiddenFieldChanged(QLineEdit* field)
{
    if (!changeTextField)
        return;
    const double value = leadingNumber(field->text());
    Sharpening& s = *currentSharpening;
    if (field == m_fieldFirstRad)
        s.rad1 = value;
    else if (field == m_fieldFirstAmount)
        s.amt1 = value;
    else if (field == m_fieldFirstThreshold)
        s.thr1 = value;
    else if (field == m_fieldSecondRad)
        s.rad2 = value;
    else if (field == m_fieldSecondAmount)
        s.amt2 = value;
    else if (field == m_fieldSecondThreshold)
        s.thr2 = value;
}

void WindowPreview::ZSButtonPictureRestoreDefaults_Action()
{
    m_fieldFirstAmount->setText(QStringLiteral("4000"));
    m_fieldFirstRad->setText(QStringLiteral("20000"));
    m_fieldFirstThreshold->setText(QStringLiteral("156"));
    m_fieldSecondAmount->setText(QStringLiteral("6500"));
    m_fieldSecondRad->setText(QStringLiteral("4000"));
    m_fieldSecondThreshold->setText(QStringLiteral("156"));
    m_sliderSharpen->setValue(35);
    m_slider1->setValue(4000);
    m_slider2->setValue(6500);
    m_radioOriginal->setState(true);
    m_radioSharpened->setState(false);
    MapCurrentSharpeningToFields();
    delayedSetup();
}

void WindowPreview::Timer1_Action()
{
    Setup();
}

void WindowPreview::ZSButtonPictureOK_Action()
{
    SaveSharpening();
    close();
}

void WindowPreview::ZSButtonPictureCancel_Action()
{
    close();
}
