// The gallery upload panel: its controls and their wiring, the tree behind
// GalleryPanelHost, the dispatch to the account's service, the pointer on
// the tree, the create buttons, the links, the size menu and the pictures.
#include "gallery/ui/CCGallery.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "gallery/GallerySpreadExport.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/GalleryWebAddress.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/GalleryLinkLabel.h"
#include "gallery/ui/GallerySizeMenu.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/GalleryTreePainter.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "gallery/ui/WindowNewFolder.h"
#include "gallery/ui/WindowNewGallery.h"
#include "gallery/ui/WindowShootProofAuth.h"
#include "gallery/ui/WindowSmugMugAuth.h"
#include "prefs/Preferences.h"
#include "widgets/MenuPopUp.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZeelMenu.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {

const QColor kPanelGrey(234, 234, 234);
const QString kLoadingRow = QStringLiteral("Loading Galleries...");

bool is(const QString& type, const char* name)
{
    return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isFolderTag(const QVariant& tag)
{
    return tag.typeId() == QMetaType::QJsonObject;
}

ZSButtonIcon* iconButton(QWidget* parent, const char* name, const QString& picture, const QRect& geometry)
{
    auto* b = new ZSButtonIcon(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    const QImage face = PictureResources::picture(picture);
    b->iconPictureUp = face;
    b->iconPictureHover = face;
    b->iconPictureDown = face;
    b->colorUp = kPanelGrey;
    b->colorHover = kPanelGrey;
    b->colorDown = kPanelGrey;
    b->setBGColorForAll(kPanelGrey);
    b->setFocusPolicy(Qt::NoFocus);
    b->setState(QStringLiteral("up"));
    return b;
}

GalleryLinkLabel* link(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new GalleryLinkLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setText(text);
    l->setGeometry(geometry);
    l->setAlignment(alignment);
    return l;
}

} // namespace

CCGallery::CCGallery(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCGallery"));
    resize(DesignWidth, DesignHeight);
    setVisible(false);
    CreateControls();
    // Each installed service's client, made for this panel.
    for (const QString& name : GalleryServices::installed())
        if (const GalleryServices::Factory make = GalleryServices::factory(name))
            m_services.insert(name.toLower(), make(*this));
}

CCGallery::~CCGallery()
{
    m_panelGone->store(true, std::memory_order_relaxed);
    // A run under way stops before its next spread; its thread ends alone.
    delete m_run;
    m_run = nullptr;
}

void CCGallery::CreateControls()
{
    m_heading = new QLabel(QStringLiteral("Upload to your client gallery"), this);
    m_heading->setObjectName(QStringLiteral("Label4"));
    m_heading->setGeometry(99, 113, 400, 20);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    QPalette headingPalette = m_heading->palette();
    headingPalette.setColor(QPalette::WindowText, Qt::black);
    m_heading->setPalette(headingPalette);

    m_cancel = ZSButtonPicture::withOnePicture(this, QStringLiteral("greycancel"), QRect(220, 404, 120, 33),
                                               kPanelGrey);
    m_cancel->setObjectName(QStringLiteral("ZSButtonPictureCancel"));

    m_progress = new ZSProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ZSProgressBar1"));
    m_progress->setGeometry(99, 472, 400, 14);
    m_progress->Maximum = 100;
    m_progress->setValue(0);
    m_progress->setVisible(false);

    m_status = new ZSLabelStandardSmall(this);
    m_status->setObjectName(QStringLiteral("ZSLabelStandardSmall1"));
    m_status->setGeometry(99, 452, 400, 20);
    m_status->setVisible(false);

    m_upload = ZSButtonPicture::withOnePicture(this, QStringLiteral("uploadgallery"), QRect(385, 404, 114, 33),
                                               QColor(242, 242, 242));
    m_upload->setObjectName(QStringLiteral("ZSButtonPictureUpload"));

    m_sizeButton = ZSButtonPicture::withOnePicture(this, QStringLiteral("zeelitfolder"), QRect(360, 404, 26, 33),
                                                   kPanelGrey);
    m_sizeButton->setObjectName(QStringLiteral("WQButtonConfigureZeel"));
    m_sizeButton->setToolTip(QStringLiteral("Picture size"));

    m_sizeMenu = new ZeelMenu(this);
    m_sizeMenu->setObjectName(QStringLiteral("ZeelMenu1"));

    m_run = new GalleryUploadRun(this);
    m_run->setObjectName(QStringLiteral("TimerProgress"));

    m_instruction = new ZSLabelStandardSmall(this);
    m_instruction->setObjectName(QStringLiteral("ZSLabelRefresh1"));
    m_instruction->setText(QStringLiteral("Select your client gallery or album"));
    m_instruction->setGeometry(99, 153, 305, 20);

    m_logo = iconButton(this, "CanvasLogo", QStringLiteral("shootprooflogo"), QRect(99, 60, 200, 40));

    m_tree = new GalleryTreeList(this);
    m_tree->setObjectName(QStringLiteral("JSONList"));
    m_tree->setGeometry(99, 193, 400, 195);
    m_tree->setIndentation(12);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_tree->setItemDelegate(new GalleryTreePainter(m_tree, [this] { return service(); }));
    {
        QPalette p = m_tree->palette();
        p.setColor(QPalette::Base, widgetTheme().dayModeBackgroundLight);
        p.setColor(QPalette::Highlight, widgetTheme().dayModeBackgroundLight);
        m_tree->setPalette(p);
        // Rows are drawn 30 pixels high by the painter's size hint.
        m_tree->setUniformRowHeights(true);
    }
    m_tree->viewport()->installEventFilter(this);

    m_newFolder = iconButton(this, "CanvasGalleryFolder", QStringLiteral("gallerynewfolder"), QRect(477, 156, 22, 20));
    m_newGallery = iconButton(this, "CanvasGallery", QStringLiteral("gallerynew"), QRect(445, 156, 22, 20));
    m_newFolder->setToolTip(QStringLiteral("create folder"));
    m_newGallery->setToolTip(QStringLiteral("create gallery"));

    m_refresh = link(this, "ZSLabelRefresh", QStringLiteral("Refresh gallery"), QRect(99, 408, 115, 20));
    m_unlink = link(this, "ZSLabelRefresh2", QStringLiteral("Unlink"), QRect(385, 79, 114, 20),
                    Qt::AlignRight | Qt::AlignVCenter);

    connect(m_cancel, &ZSButtonPicture::Action, this, &CCGallery::ZSButtonPictureCancel_Action);
    connect(m_upload, &ZSButtonPicture::Action, this, &CCGallery::ZSButtonPictureUpload_Action);
    connect(m_sizeButton, &ZSButtonPicture::Action, this, &CCGallery::WQButtonConfigureZeel_Action);
    connect(m_run, &GalleryUploadRun::progress, this, &CCGallery::updateProgress);
    connect(m_run, &GalleryUploadRun::finished, this, &CCGallery::finishUploadProgress);
    connect(m_tree, &GalleryTreeList::expandRow, this, &CCGallery::JSONList_ExpandRow);
    connect(m_tree, &GalleryTreeList::collapseRow, this, &CCGallery::JSONList_CollapseRow);
    connect(m_newFolder, &ZSButtonIcon::Action, this, &CCGallery::CanvasGalleryFolder_Action);
    connect(m_newGallery, &ZSButtonIcon::Action, this, &CCGallery::CanvasGallery_Action);
    connect(m_refresh, &GalleryLinkLabel::MouseUp, this, &CCGallery::ZSLabelRefresh_MouseUp);
    connect(m_unlink, &GalleryLinkLabel::MouseUp, this, &CCGallery::ZSLabelRefresh2_MouseUp);
}

ZSLabelStandardSmall* CCGallery::ZSLabelRefresh1() const { return m_instruction; }
ZSLabelStandardSmall* CCGallery::ZSLabelRefresh() const { return m_refresh; }
ZSLabelStandardSmall* CCGallery::ZSLabelRefresh2() const { return m_unlink; }

QString CCGallery::service() const
{
    return currentGOAccount ? currentGOAccount->type : QString();
}

const GalleryServiceHooks* CCGallery::hooks() const
{
    if (!currentGOAccount)
        return nullptr;
    const auto found = m_services.constFind(currentGOAccount->type.toLower());
    return found == m_services.constEnd() ? nullptr : &found.value();
}

void CCGallery::setProgressInterval(int milliseconds)
{
    m_run->setTickInterval(milliseconds);
}

// --- the tree as GalleryPanelHost sees it

int CCGallery::ListIndex() const { return m_tree->ListIndex(); }
int CCGallery::ListCount() const { return m_tree->ListCount(); }
int CCGallery::LastIndex() const { return m_tree->LastIndex(); }
void CCGallery::DeleteAllRows() { m_tree->DeleteAllRows(); }
void CCGallery::AddRow(const QString& text) { m_tree->AddRow(text); }
void CCGallery::AddStatusRow(const QString& text) { m_tree->AddStatusRow(text); }
void CCGallery::AddFolder(const QString& text) { m_tree->AddFolder(text); }
void CCGallery::InsertRow(int index, const QString& text, int depth) { m_tree->InsertRow(index, text, depth); }
void CCGallery::InsertFolder(int index, const QString& text, int depth) { m_tree->InsertFolder(index, text, depth); }
QString CCGallery::CellText(int row) const { return m_tree->CellText(row); }
QVariant CCGallery::CellTag(int row) const { return m_tree->CellTag(row); }
void CCGallery::setCellTag(int row, const QVariant& tag) { m_tree->setCellTag(row, tag); }
QVariant CCGallery::RowTag(int row) const { return m_tree->RowTag(row); }
void CCGallery::setRowTag(int row, const QVariant& tag) { m_tree->setRowTag(row, tag); }
int CCGallery::RowDepth(int row) const { return m_tree->RowDepth(row); }
bool CCGallery::Expanded(int row) const { return m_tree->Expanded(row); }
void CCGallery::setExpanded(int row, bool expanded) { m_tree->setExpanded(row, expanded); }
void CCGallery::setListEnabled(bool enabled) { m_tree->setEnabled(enabled); }

void CCGallery::setPanelEnabled(bool enabled)
{
    setEnabled(enabled);
}

int CCGallery::getParentRow(int row) const
{
    return m_tree->getParentRow(row);
}

// --- the window

void CCGallery::setccstate(const QString& state, const QString& serviceName)
{
    if (parentwindow)
        parentwindow->setccstate(state, serviceName);
}

void CCGallery::refillChoices()
{
    if (parentwindow)
        parentwindow->CCGalleryChoices1()->setup(false);
}

void CCGallery::updateChoiceFieldLabels()
{
    if (parentwindow)
        parentwindow->CCGalleryChoices1()->UpdateFieldLabels(false);
}

void CCGallery::signInAgainAs(const QString& username)
{
    if (parentwindow)
        parentwindow->CCGalleryChoices1()->signInAgainAs(username);
}

void CCGallery::presentMessage(const QString& text, const QString& title)
{
    PlainMessageBox::show(this, text, title);
}

void CCGallery::closeWindow()
{
    if (parentwindow)
        parentwindow->close();
}

// --- dispatch to the service

bool CCGallery::IsCurrentGalleryAuthed(bool showMessage)
{
    const GalleryServiceHooks* h = hooks();
    return h && h->isAuthed && h->isAuthed(showMessage);
}

void CCGallery::loadGallery(bool)
{
    // A run's status line tells of its own account only.
    if (!m_run->running() && m_statusAccount != currentGOAccount)
        clearRunStatus();
    DeleteAllRows();
    AddStatusRow(kLoadingRow);
    if (!currentGOAccount) {
        DeleteAllRows();
        AddStatusRow(QStringLiteral("Check Settings"));
        return;
    }
    UpdateIcons(true);
    if (const GalleryServiceHooks* h = hooks(); h && h->loadTree)
        h->loadTree();
}

void CCGallery::JSONList_ExpandRow(int row)
{
    m_instruction->setEnabled(false);
    ExpandRowAll(row);
    m_instruction->setEnabled(true);
}

void CCGallery::ExpandRowAll(int row)
{
    const GalleryServiceHooks* h = hooks();
    if (!h || !h->expandRow)
        return;
    h->expandRow(row);
    // The row may have gone while its content was fetched.
    if (row >= 0 && row < ListCount())
        m_tree->setListIndex(row);
}

void CCGallery::JSONList_CollapseRow(int row)
{
    m_tree->setListIndex(row);
}

void CCGallery::createFolder(const QString& name, const QString& description)
{
    if (!currentGOAccount)
        return;
    const QString type = service();
    if (is(type, "Zenfolio") && ListIndex() < 0) {
        PlainMessageBox::show(this, QStringLiteral("Please select a folder"));
        return;
    }
    if (const GalleryServiceHooks* h = hooks(); h && h->createFolder)
        h->createFolder(name, description);
}

void CCGallery::createGallery(const QString& name, const QString& description)
{
    if (!currentGOAccount)
        return;
    const QString type = service();
    if (ListIndex() < 0) {
        if (is(type, "Zenfolio")) {
            PlainMessageBox::show(this, QStringLiteral("Please select a folder"));
            return;
        }
        if (is(type, "ShootProof")) {
            PlainMessageBox::show(this, QStringLiteral("Please select a Gallery"));
            return;
        }
    }
    if (const GalleryServiceHooks* h = hooks(); h && h->createGallery)
        h->createGallery(name, description);
}

void CCGallery::signInNewAccount(const GalleryObjectPtr& account)
{
    if (const GalleryServiceHooks* h = hooks(); h && h->signIn)
        h->signIn(account);
}

void CCGallery::smugMugFinishTokenAndLoad(bool showMessage)
{
    if (const GalleryServiceHooks* h = hooks(); h && h->finishAuthorisation)
        h->finishAuthorisation(showMessage, currentGOAccount ? currentGOAccount->thisOauth : nullptr);
}

void CCGallery::shootProofFinishTokenAndLoad(bool showMessage, const std::shared_ptr<oAuth>& record)
{
    const auto found = m_services.constFind(QStringLiteral("shootproof"));
    if (found != m_services.constEnd() && found->finishAuthorisation)
        found->finishAuthorisation(showMessage, record);
}

void CCGallery::openSmugMugAuthWindow(OAuthLoopback* listener)
{
    WindowSmugMugAuth::openFor(*this, listener);
}

void CCGallery::openShootProofAuthWindow()
{
    WindowShootProofAuth::openFor(*this);
}

void CCGallery::authorisationWindowClosed()
{
    // The tree that waited on the browser's sign-in must not go on saying
    // it loads: the sign-in is not done, and Refresh starts it again.
    if (ListCount() == 1 && m_tree->RowIsStatus(0) && CellText(0) == kLoadingRow) {
        DeleteAllRows();
        AddStatusRow(QStringLiteral("Not signed in: Refresh gallery to sign in"));
    }
}

// --- pointer on the tree

bool CCGallery::JSONList_MouseDown(int x, int y)
{
    QTreeWidgetItem* item = m_tree->itemAt(QPoint(x, y));
    if (!item)
        return false;
    const int row = m_tree->rowOf(item);
    if (row < 0)
        return false;
    if (x <= (RowDepth(row) + 1) * 12)
        disclosureclicked = true;
    return false;
}

bool CCGallery::JSONList_CellClick(int row, int column, int, int)
{
    if (!currentGOAccount)
        return true;
    if (column == 1)
        return true;
    if (!disclosureclicked && row >= 0 && row < ListCount())
        setExpanded(row, !Expanded(row));
    disclosureclicked = false;
    UpdateIcons(false);
    return false;
}

bool CCGallery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_tree->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ContextMenu) {
        showRowMenu(static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        return true; // a double click does nothing
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton)
        return press->button() == Qt::RightButton ? false : true;
    const QPoint at = press->position().toPoint();
    JSONList_MouseDown(at.x(), at.y());
    const QModelIndex index = m_tree->indexAt(at);
    if (!index.isValid())
        return true;
    const int row = m_tree->rowOf(m_tree->itemAt(at));
    const bool disclosure = disclosureclicked;
    if (JSONList_CellClick(row, index.column(), at.x(), at.y()))
        return true;
    // The disclosure area flips the row as the list's own control would.
    if (disclosure && row >= 0 && row < ListCount())
        setExpanded(row, !Expanded(row));
    if (row >= 0 && row < ListCount())
        m_tree->setListIndex(row);
    return true;
}

bool CCGallery::JSONList_ConstructContextualMenu(int x, int y)
{
    currentalbumurl.clear();
    QTreeWidgetItem* item = m_tree->itemAt(QPoint(x, y));
    const QString address = item ? getURLfromRow(m_tree->rowOf(item)) : QString();
    if (address.isEmpty() || address == QLatin1String("[]"))
        return false;
    currentalbumurl = address;
    return true;
}

void CCGallery::JSONList_ContextualMenuAction(const QString& item)
{
    if (item.compare(QLatin1String("Open This Gallery"), Qt::CaseInsensitive) == 0 && !currentalbumurl.isEmpty())
        DesktopOpen::open(QUrl(currentalbumurl));
}

void CCGallery::showRowMenu(const QPoint& position)
{
    if (!JSONList_ConstructContextualMenu(position.x(), position.y()))
        return;
    QMenu menu(m_tree);
    menu.addAction(QStringLiteral("Open This Gallery"));
    if (QAction* chosen = MenuPopUp::popUp(menu))
        JSONList_ContextualMenuAction(chosen->text());
}

QString CCGallery::getURLfromRow(int row) const
{
    if (!currentGOAccount || row < 0 || row >= ListCount())
        return QString();
    const int folder = getParentRow(row);
    return GalleryWebAddress::forRow(service(), currentGOAccount->username, CellTag(row),
                                     folder >= 0 ? CellTag(folder) : QVariant());
}

// --- create buttons

void CCGallery::CanvasGalleryFolder_Action()
{
    if (!currentGOAccount)
        return;
    const QString type = service();
    const int row = ListIndex();
    bool open = false;
    if (row < 0)
        open = is(type, "ShootProof") || is(type, "SmugMug") || is(type, "PhotoShelter");
    else
        open = isFolderTag(CellTag(row)) || is(type, "ShootProof");
    if (!open) {
        Answers::notice(QStringLiteral("Please select a folder ;)"));
        return;
    }
    WindowNewFolder::openFor(*this);
}

void CCGallery::CanvasGallery_Action()
{
    if (!currentGOAccount)
        return;
    const QString type = service();
    const int row = ListIndex();
    bool open = false;
    if (row < 0)
        open = is(type, "SmugMug") || is(type, "PhotoShelter");
    else
        open = isFolderTag(CellTag(row));
    if (!open) {
        Answers::notice(is(type, "ShootProof") ? QStringLiteral("Please select a Gallery ;)")
                                               : QStringLiteral("Please select a folder ;)"));
        return;
    }
    WindowNewGallery::openFor(*this);
}

// --- links

void CCGallery::ZSLabelRefresh_MouseUp()
{
    loadGallery(true);
}

void CCGallery::ZSLabelRefresh2_MouseUp()
{
    if (!currentGOAccount)
        return;
    const QString type = service();
    if (!Answers::yesNo(QStringLiteral("Are you sure you want to unlink your ") + type + QStringLiteral(" account?")))
        return;
    const GalleryObjectPtr account = parentwindow ? parentwindow->currentgallery : currentGOAccount;
    if (Preferences* prefs = appContext().prefs) {
        prefs->DeleteGallery(account ? account : currentGOAccount);
        // Forgotten at once: the password must not come back with the next start.
        prefs->save();
    }
    // The account is gone, and with it what its last run left to read.
    clearRunStatus();
    refillChoices();
    setccstate(QStringLiteral("choices"), type);
}

// --- size menu

void CCGallery::WQButtonConfigureZeel_Action()
{
    if (!parentwindow)
        return;
    if (GallerySizeMenu::choose(*m_sizeMenu, parentwindow->size))
        m_sizeButton->update();
}

// --- pictures

void CCGallery::UpdateIcons(bool withLogo)
{
    if (!currentGOAccount)
        return;
    const QString type = service();
    QString logo, galleryPicture, folderPicture, galleryTip, folderTip;
    if (is(type, "Zenfolio") || is(type, "SmugMug") || is(type, "PhotoShelter")) {
        logo = is(type, "Zenfolio") ? QStringLiteral("Zenfoliologo")
                                    : is(type, "SmugMug") ? QStringLiteral("smugmuglogo") : QStringLiteral("Photoshelterlogo");
        galleryTip = QStringLiteral("create gallery");
        galleryPicture = QStringLiteral("gallerynew");
        folderTip = QStringLiteral("create folder");
        folderPicture = QStringLiteral("gallerynewfolder");
    } else if (is(type, "ShootProof")) {
        logo = QStringLiteral("shootprooflogo");
        galleryTip = QStringLiteral("create album");
        galleryPicture = QStringLiteral("gallerynewfolder");
        folderTip = QStringLiteral("create gallery");
        folderPicture = QStringLiteral("gallerynew");
    } else {
        return;
    }
    m_newGallery->setToolTip(galleryTip);
    m_newFolder->setToolTip(folderTip);
    const QImage logoImage = withLogo ? PictureResources::picture(logo) : QImage();
    if (withLogo && logoImage.isNull())
        return;
    const QImage galleryImage = PictureResources::picture(galleryPicture);
    const QImage folderImage = PictureResources::picture(folderPicture);
    if (galleryImage.isNull() || folderImage.isNull())
        return;
    if (withLogo) {
        m_logo->iconPictureUp = m_logo->iconPictureHover = m_logo->iconPictureDown = logoImage;
        m_logo->update();
    }
    m_newGallery->iconPictureUp = m_newGallery->iconPictureHover = m_newGallery->iconPictureDown = galleryImage;
    m_newFolder->iconPictureUp = m_newFolder->iconPictureHover = m_newFolder->iconPictureDown = folderImage;
    m_newGallery->update();
    m_newFolder->update();
}
