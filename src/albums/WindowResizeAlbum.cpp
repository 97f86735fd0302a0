#include "albums/WindowResizeAlbum.h"

#include "albums/AlbumFormHost.h"
#include "albums/AlbumPictures.h"
#include "albums/CCCustomAlbum.h"
#include "albums/NewAlbumForms.h"
#include "model/FolvaneProject.h"
#include "ui/WindowKeyboard.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSLabelHeading.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace AlbumPictures;

namespace {
const QColor kGround(0xEA, 0xEA, 0xEA);
const QColor kSelected(0xF2, 0xF2, 0xF2);
constexpr int kParked = -500;

ZSButtonIcon* paneButton(QWidget* parent, const char* name, int top, const QImage& up, const QImage& selected,
                         const char* state)
{
    auto* b = new ZSButtonIcon(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(100, top, 295, 44);
    b->iconPictureUp = up;
    b->iconPictureHover = selected;
    b->iconPictureDown = selected;
    b->colorUp = kGround;
    b->colorHover = kGround;
    b->colorDown = kSelected;
    b->setBGColorForAll(kGround);
    b->sticky = true;
    b->setState(QString::fromLatin1(state));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget* missingPresetForm(QWidget* parent)
{
    auto* form = new QWidget(parent);
    auto* note = new QLabel(QStringLiteral("Albums of a supplier's preset sizes are not available in this version yet."),
                            form);
    note->setObjectName(QStringLiteral("LabelFormMissing"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #666666;"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->addWidget(note);
    return form;
}
} // namespace

WindowResizeAlbum::WindowResizeAlbum(QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WindowResizeAlbum"));
    setWindowTitle(QStringLiteral("Resize Album"));
    setFixedSize(895, 664);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGround);
    setPalette(palette);

    m_custom = new CCCustomAlbum(this);
    m_custom->setObjectName(QStringLiteral("CCCustomAlbum1"));
    m_custom->setGeometry(kParked, 90, 400, 490);
    m_custom->forNewAlbum = false;

    const auto& maker = newAlbumForms().makePresetForm;
    m_preset = maker ? maker(this) : nullptr;
    if (!m_preset)
        m_preset = missingPresetForm(this);
    m_preset->setParent(this);
    m_preset->setObjectName(QStringLiteral("CCPresetAlbum1"));
    m_preset->setGeometry(395, 90, 400, 490);

    m_presetButton = paneButton(this, "ZSButtonPicturePreset", 90, namedPicture("albumnavpreset"),
                                namedPicture("albumnavpresetselected"), "down");
    connect(m_presetButton, &ZSButtonIcon::Action, this, &WindowResizeAlbum::ZSButtonPicturePreset_Action);
    m_customButton = paneButton(this, "ZSButtonPictureCustom", 134, namedPicture("albumnavcustom"),
                                namedPicture("albumnavcustomselected"), "up");
    connect(m_customButton, &ZSButtonIcon::Action, this, &WindowResizeAlbum::ZSButtonPictureCustom_Action);

    m_heading = new ZSLabelHeading(this);
    m_heading->setObjectName(QStringLiteral("ZSLabelHeading1"));
    m_heading->setGeometry(100, 60, 295, 20);
    m_heading->setText(QStringLiteral("Resize Your Album"));

    Event_Open();
    // Escape closes it as the forms' Cancel does (the dialog's own reject).
    WindowKeyboard::adopt(this);
}

void WindowResizeAlbum::Event_Open()
{
    AlbumFormHost* host = albumFormHost();
    FolvaneProject* album = host ? host->openAlbum() : nullptr;
    if (!album)
        return;
    const QString& company = album->AlbumCompany;
    if (!company.isEmpty() && company.compare(QLatin1String("Custom"), Qt::CaseInsensitive) != 0)
        return;
    m_presetButton->setState(QStringLiteral("up"));
    m_customButton->setState(QStringLiteral("down"));
    m_custom->move(m_customButton->x() + m_customButton->width(), m_custom->y());
    m_custom->setVisible(true);
    m_preset->setVisible(false);
    m_preset->move(kParked, m_preset->y());
}

void WindowResizeAlbum::ZSButtonPicturePreset_Action()
{
    m_customButton->setState(QStringLiteral("up"));
    m_custom->setVisible(false);
    m_custom->move(kParked, m_custom->y());
    m_preset->move(m_presetButton->x() + m_presetButton->width(), m_preset->y());
    m_preset->setVisible(true);
    // The preset form lists its company's sizes and fills in the chosen one again.
    if (newAlbumForms().presetFormShown)
        newAlbumForms().presetFormShown(m_preset);
}

void WindowResizeAlbum::ZSButtonPictureCustom_Action()
{
    m_presetButton->setState(QStringLiteral("up"));
    m_custom->move(m_customButton->x() + m_customButton->width(), m_custom->y());
    m_custom->setVisible(true);
    m_preset->setVisible(false);
    m_preset->move(kParked, m_preset->y());
}
