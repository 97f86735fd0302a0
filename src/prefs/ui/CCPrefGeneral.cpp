#include "prefs/ui/CCPrefGeneral.h"

#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "prefs/Preferences.h"
#include "widgets/ZSLabelStandard.h"

#include <QCheckBox>
#include <QFrame>

namespace {
const QSize kDesignSize(677, 583);
const QString kNotifyZeel = QStringLiteral("NotifyZeel");
const QString kCheckForUpdates = QStringLiteral("CheckForUpdates");

// Every control is shown with the pane. Only the boxes bound to a key can be
// changed; the others stay ticked and greyed, as they change nothing.
QCheckBox* makeCheckBox(QWidget* parent, const QString& caption, QRect geometry, bool enabled = false)
{
    auto* box = new QCheckBox(caption, parent);
    // The layout's sizes are screen pixels: "10 points" is 10 pixels here, so
    // the captions fit the boxes' widths.
    QFont font = box->font();
    font.setPixelSize(10);
    box->setFont(font);
    box->setGeometry(geometry);
    box->setCheckState(Qt::Checked);
    box->setEnabled(enabled);
    return box;
}

QFrame* makeSeparator(QWidget* parent, QRect geometry)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(geometry);
    return line;
}

ZSLabelStandard* makeHeading(QWidget* parent, const QString& text, QRect geometry)
{
    auto* label = new ZSLabelStandard(parent);
    label->setText(text);
    label->setBold(true);
    label->setGeometry(geometry);
    return label;
}

Preferences& store()
{
    if (!appContext().prefs)
        throw NilObjectException(QStringLiteral("The preference store is not there."));
    return *appContext().prefs;
}
} // namespace

CCPrefGeneral::CCPrefGeneral(QWidget* parent)
    : QWidget(parent)
{
    resize(kDesignSize);
    setAttribute(Qt::WA_TranslucentBackground);
    m_fullScreen = makeCheckBox(this, QStringLiteral("Enable full screen preview"), {95, 155, 185, 19});
    m_separator2 = makeSeparator(this, {78, 130, 585, 20});
    m_label2 = makeHeading(this, QStringLiteral("Preview"), {10, 130, 187, 20});
    m_zeelNotify = makeCheckBox(this, QStringLiteral("Zeel! "), {95, 39, 185, 20}, true);
    m_multiNotify = makeCheckBox(this, QStringLiteral("Control / Shift multiple images"), {95, 62, 185, 20});
    m_cd = makeCheckBox(this, QStringLiteral("More than 4 images selected"), {693, 20, 182, 23});
    m_pixelCrunch = makeCheckBox(this, QStringLiteral("Number of pixels crunched"), {300, 39, 167, 20});
    m_removalNotify = makeCheckBox(this, QStringLiteral("Image removal"), {493, 38, 161, 20});
    m_reorder = makeCheckBox(this, QStringLiteral("Reordering individual rows"), {300, 62, 167, 20});
    m_separator3 = makeSeparator(this, {110, 6, 553, 20});
    m_label3 = makeHeading(this, QStringLiteral("Notifications"), {10, 6, 187, 20});
    m_nonRGB = makeCheckBox(this, QStringLiteral("Non RGB files"), {493, 62, 161, 20});
    m_multipleProfiles = makeCheckBox(this, QStringLiteral("Multiple Color Profiles"), {95, 85, 185, 20});
    m_superSize = makeCheckBox(this, QStringLiteral("Supersize Warning"), {300, 85, 185, 20});
    m_checkForUpdates = makeCheckBox(this, QStringLiteral("Check for updates"), {493, 85, 185, 20}, true);
    Event_Open();
}

void CCPrefGeneral::Event_Open()
{
    loadGeneralPrefs();
}

void CCPrefGeneral::resizeEvent(QResizeEvent*)
{
    // The two separator lines stretch with the pane.
    const int dx = width() - kDesignSize.width();
    m_separator2->resize(585 + dx, 20);
    m_separator3->resize(553 + dx, 20);
}

int CCPrefGeneral::storedState(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    return 0;
}

void CCPrefGeneral::setStoredState(QCheckBox* box, const QString& stored)
{
    // Only "1" and "2" tick the box; anything else (absent included) clears it.
    const int state = stored.toInt();
    box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CCPrefGeneral::loadGeneralPrefs()
{
    setStoredState(m_zeelNotify, store().getValue(kNotifyZeel).toString());
    setStoredState(m_checkForUpdates, store().getValue(kCheckForUpdates).toString());
}

void CCPrefGeneral::SaveGeneralPrefs()
{
    store().setValue(kNotifyZeel, storedState(m_zeelNotify));
    store().setValue(kCheckForUpdates, storedState(m_checkForUpdates));
}
