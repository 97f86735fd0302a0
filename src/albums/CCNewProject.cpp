#include "albums/CCNewProject.h"

#include "albums/AlbumPictures.h"
#include "albums/NewAlbumForms.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace AlbumPictures;

namespace {
const QColor kGround(0xEA, 0xEA, 0xEA);
const QColor kForm(0xF2, 0xF2, 0xF2);
constexpr int kFormWidth = 395;
constexpr int kFormHeight = 494;

void setTabFaces(ZSButtonIcon* b, const QImage& up, const QImage& hover, const QImage& selected, const char* state)
{
    b->iconPictureUp = up;
    b->iconPictureHover = hover;
    b->iconPictureDown = selected;
    b->colorUp = kGround;
    b->colorHover = kGround;
    b->colorDown = kForm;
    b->setBGColorForAll(kGround);
    b->sticky = true;
    b->setState(QString::fromLatin1(state));
    b->setFocusPolicy(Qt::NoFocus);
}
} // namespace

NewAlbumForms& newAlbumForms()
{
    static NewAlbumForms forms;
    return forms;
}

CCNewProject::CCNewProject(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCNewProject1"));
    resize(DesignWidth, DesignHeight);

    m_heading = new ZSButtonIcon(this);
    m_heading->setObjectName(QStringLiteral("ZSButtonIcon4"));
    m_heading->setGeometry(61, 38, 155, 28);
    setOneFace(m_heading, namedPicture("headingnewalbum"), kGround);

    m_myAlbums = new ZSButtonIcon(this);
    m_myAlbums->setObjectName(QStringLiteral("ZSButtonIcon5"));
    m_myAlbums->setGeometry(640, 30, 56, 48);
    setOneFace(m_myAlbums, namedPicture("albumiconsmyalbums"), kGround);
    m_myAlbums->setToolTip(QStringLiteral("My albums"));
    connect(m_myAlbums, &ZSButtonIcon::Action, this, &CCNewProject::GoToMyAlbums);

    m_preset = new ZSButtonIcon(this);
    m_preset->setObjectName(QStringLiteral("ZSButtonIconPreset"));
    m_preset->setGeometry(20, 104, 300, 50);
    setTabFaces(m_preset, namedPicture("albumnavpreset"), namedPicture("albumnavpresethover"),
                namedPicture("albumnavpresetselected"), "down");
    connect(m_preset, &ZSButtonIcon::Action, this, &CCNewProject::ZSButtonIconPreset_Action);

    m_custom = new ZSButtonIcon(this);
    m_custom->setObjectName(QStringLiteral("ZSButtonIconCustom"));
    m_custom->setGeometry(20, 154, 300, 50);
    setTabFaces(m_custom, namedPicture("albumnavcustom"), namedPicture("albumnavcustomhover"),
                namedPicture("albumnavcustomselected"), "up");
    connect(m_custom, &ZSButtonIcon::Action, this, &CCNewProject::ZSButtonIconCustom_Action);

    m_presetForm = makeForm("CCPresetAlbum1", true);
    m_presetForm->setGeometry(m_preset->x() + m_preset->width(), m_preset->y(), kFormWidth, kFormHeight);
    m_presetForm->setVisible(true);
    m_customForm = makeForm("CCCustomAlbum1", false);
    m_customForm->setGeometry(m_preset->x() + m_preset->width(), m_preset->y(), kFormWidth, kFormHeight);
    m_customForm->setVisible(false);
}

QWidget* CCNewProject::makeForm(const char* name, bool preset)
{
    const auto& maker = preset ? newAlbumForms().makePresetForm : newAlbumForms().makeCustomForm;
    QWidget* form = maker ? maker(this) : nullptr;
    if (!form) {
        // Until the form exists the place says so, rather than standing empty.
        form = new QWidget(this);
        auto* note = new QLabel(preset ? QStringLiteral("Albums of a supplier's preset sizes are not available in this version yet.")
                                       : QStringLiteral("Albums of a custom size are not available in this version yet."),
                                form);
        note->setObjectName(QStringLiteral("LabelFormMissing"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        note->setStyleSheet(QStringLiteral("color: #666666;"));
        auto* layout = new QVBoxLayout(form);
        layout->setContentsMargins(30, 30, 30, 30);
        layout->addWidget(note);
    }
    form->setParent(this);
    form->setObjectName(QString::fromLatin1(name));
    form->setAutoFillBackground(true);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, kForm);
    form->setPalette(palette);
    return form;
}

void CCNewProject::ZSButtonIconPreset_Action()
{
    m_custom->setState(QStringLiteral("up"));
    // A press on the selected tab keeps it selected.
    m_preset->setState(QStringLiteral("down"));
    m_presetForm->move(m_preset->x() + m_preset->width(), m_preset->y());
    m_presetForm->setVisible(true);
    m_customForm->setVisible(false);
}

void CCNewProject::ZSButtonIconCustom_Action()
{
    m_preset->setState(QStringLiteral("up"));
    m_custom->setState(QStringLiteral("down"));
    m_presetForm->setVisible(false);
    m_customForm->move(m_preset->x() + m_preset->width(), m_preset->y());
    m_customForm->setVisible(true);
}

void CCNewProject::catalogueChanged()
{
    if (newAlbumForms().catalogueChanged)
        newAlbumForms().catalogueChanged(m_presetForm);
}
