// The crop panel's construction, its layout at any size, its keys, and
// leaving crop mode by Save or Cancel.
#include "editor/crop/CCCrop.h"

#include "editor/EditorCanvas.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "widgets/PictureResources.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WQButton.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

const QColor kPanelGrey(234, 234, 234);

struct IconFace {
    const char* name;
    const char* ratio; // the pictures' stem: "cropsize" + ratio
    int left;
    int width;
};

// Creation order; the row reads from 2:1 at the left to 1:2 at the right.
const IconFace kIcons[] = {
    {"ZSButtonIcon12", "12", 373, 31},   {"ZSButtonIcon916", "916", 342, 31}, {"ZSButtonIcon23", "23", 311, 31},
    {"ZSButtonIcon34", "34", 280, 31},   {"ZSButtonIcon45", "45", 249, 31},   {"ZSButtonIcon11", "11", 219, 30},
    {"ZSButtonIcon54", "54", 188, 31},   {"ZSButtonIcon43", "43", 157, 31},   {"ZSButtonIcon32", "32", 126, 31},
    {"ZSButtonIcon169", "169", 95, 31},  {"ZSButtonIcon21", "21", 63, 32}};

struct TextButtonFace {
    const char* name;
    const char* caption;
    int left;
    int width;
};

const TextButtonFace kTextButtons[] = {{"WQButton1to1", "1:1", 11, 27},
                                       {"WQButton3to2", "3:2", 41, 27},
                                       {"WQButton4to3", "4:3", 71, 27},
                                       {"WQButtonSpreadRatio", "Spread", 154, 50},
                                       {"WQButtonPageRatio", "Page", 101, 50}};

template <class T>
T* named(const QWidget* panel, const char* name)
{
    return panel->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void setFaces(ZSButtonPicture* b, const QString& picture)
{
    const QImage face = PictureResources::picture(picture);
    b->pictureUp = face;
    b->pictureHover = face;
    b->pictureDown = face;
    b->setBGColorForStupidWindoze(kPanelGrey);
    b->sticky = false;
    b->setState(QStringLiteral("up"));
}

} // namespace

CCCrop::CCCrop(QWidget* parent)
    : QWidget(parent)
{
    resize(DesignWidth, DesignHeight);
    // The panel takes the keys (Esc, Return); none of its controls does.
    setFocusPolicy(Qt::StrongFocus);
    createControls();
    layoutControls();
}

QStringList CCCrop::creationOrder()
{
    // Rotation is never offered, so the panel has no rotate button.
    QStringList names{QStringLiteral("Rectangle1"), QStringLiteral("ZSLabelStandard1"), QStringLiteral("WQSlider1"),
                      QStringLiteral("Canvas1")};
    for (const TextButtonFace& t : kTextButtons)
        names << QString::fromLatin1(t.name);
    names << QStringLiteral("Canvas2") << QStringLiteral("ZSButtonPictureCancel")
          << QStringLiteral("ZSButtonPictureSave");
    for (const IconFace& i : kIcons)
        names << QString::fromLatin1(i.name);
    return names;
}

void CCCrop::createControls()
{
    auto* ground = new QWidget(this);
    ground->setObjectName(QStringLiteral("Rectangle1"));
    ground->setAutoFillBackground(true);
    QPalette palette = ground->palette();
    palette.setColor(QPalette::Window, kPanelGrey);
    ground->setPalette(palette);

    auto* zoomLabel = new ZSLabelStandard(this);
    zoomLabel->setObjectName(QStringLiteral("ZSLabelStandard1"));
    zoomLabel->setText(QStringLiteral("Zoom"));

    auto* slider = new WQSlider(this);
    slider->setObjectName(QStringLiteral("WQSlider1"));
    slider->min = 10;
    slider->max = 200;
    slider->AllowDecimals = false;
    slider->liveUpdate = true;
    slider->FireChangedEvent = false;
    slider->setValue(100);
    slider->FireChangedEvent = true;
    slider->OverRideBGcolor = true;
    slider->BGColorOverride = kPanelGrey;
    slider->setFocusPolicy(Qt::NoFocus);
    connect(slider, &WQSlider::ValueChanged, this, &CCCrop::WQSlider1_ValueChanged);
    // The thirds grid shows while the slider is held, and goes on release.
    slider->MouseDown = [this] {
        m_pressed = true;
        return false;
    };
    connect(slider, &WQSlider::MouseUp, this, [this] {
        m_pressed = false;
        DrawForeground();
        redrawCanvas();
    });

    auto* canvas = new EditorCanvas(this);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->setMouseTracking(true);
    canvas->Paint = [this](QPainter& g) { Canvas1_Paint(g); };
    canvas->MouseMove = [this](int x, int y) { Canvas1_MouseMove(x, y); };
    canvas->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    canvas->MouseDrag = [this](int x, int y) { Canvas1_MouseDrag(x, y); };
    canvas->MouseUp = [this](int x, int y) { Canvas1_MouseUp(x, y); };

    for (const TextButtonFace& t : kTextButtons) {
        auto* b = new WQButton(this);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setCaption(QString::fromLatin1(t.caption));
        b->setSmall(true);
        b->sticky = true;
        b->ButtonType = 0;
        b->setBGColorForStupidWindoze(QColor(51, 51, 51));
        b->setIconBGColorUp(QColor(0, 0, 0));
        b->setIconBGColorHover(QColor(0, 0, 0));
        b->setIconBGColorDown(QColor(0, 0, 0));
        b->setVisible(false);
    }
    connect(WQButton1to1(), &WQButton::action, this, &CCCrop::WQButton1to1_action);
    connect(WQButton3to2(), &WQButton::action, this, &CCCrop::WQButton3to2_action);
    connect(WQButton4to3(), &WQButton::action, this, &CCCrop::WQButton4to3_action);
    connect(WQButtonSpreadRatio(), &WQButton::action, this, &CCCrop::WQButtonSpreadRatio_action);
    connect(WQButtonPageRatio(), &WQButton::action, this, &CCCrop::WQButtonPageRatio_action);

    // A child of the canvas, so the panel's controls stay those of its design.
    m_wheel = new ProgressWheel(canvas);
    m_wheel->setObjectName(QStringLiteral("ProgressWheel1"));
    m_wheel->resize(32, 32);
    m_wheel->hide();

    auto* heading = new EditorCanvas(this);
    heading->setObjectName(QStringLiteral("Canvas2"));
    heading->setFocusPolicy(Qt::NoFocus);
    heading->Paint = [](QPainter& g) { g.drawImage(QPoint(0, 0), PictureResources::picture(QStringLiteral("cropheader"))); };

    auto* cancel = new ZSButtonPicture(this);
    cancel->setObjectName(QStringLiteral("ZSButtonPictureCancel"));
    setFaces(cancel, QStringLiteral("greycancel"));
    connect(cancel, &ZSButtonPicture::Action, this, &CCCrop::Cancel);
    auto* save = new ZSButtonPicture(this);
    save->setObjectName(QStringLiteral("ZSButtonPictureSave"));
    setFaces(save, QStringLiteral("greysave"));
    connect(save, &ZSButtonPicture::Action, this, &CCCrop::SaveCrop);

    for (const IconFace& face : kIcons) {
        auto* icon = new ZSButtonIcon(this);
        icon->setObjectName(QString::fromLatin1(face.name));
        const QString stem = QStringLiteral("cropsize") + QString::fromLatin1(face.ratio);
        icon->iconPictureUp = PictureResources::picture(stem);
        icon->iconPictureHover = PictureResources::picture(stem + QStringLiteral("selected"));
        icon->iconPictureDown = icon->iconPictureHover;
        icon->setBGColorForAll(kPanelGrey);
        icon->colorUp = kPanelGrey;
        icon->colorHover = kPanelGrey;
        icon->colorDown = kPanelGrey;
        icon->sticky = true;
        icon->setState(QStringLiteral("up"));
        icon->setFocusPolicy(Qt::NoFocus);
        connect(icon, &ZSButtonIcon::Action, this, [this, icon] { ratioIconAction(icon); });
        m_icons << icon;
    }
}

QWidget* CCCrop::Rectangle1() const { return named<QWidget>(this, "Rectangle1"); }
ZSLabelStandard* CCCrop::ZSLabelStandard1() const { return named<ZSLabelStandard>(this, "ZSLabelStandard1"); }
WQSlider* CCCrop::WQSlider1() const { return named<WQSlider>(this, "WQSlider1"); }
EditorCanvas* CCCrop::Canvas1() const { return named<EditorCanvas>(this, "Canvas1"); }
WQButton* CCCrop::WQButton1to1() const { return named<WQButton>(this, "WQButton1to1"); }
WQButton* CCCrop::WQButton3to2() const { return named<WQButton>(this, "WQButton3to2"); }
WQButton* CCCrop::WQButton4to3() const { return named<WQButton>(this, "WQButton4to3"); }
WQButton* CCCrop::WQButtonSpreadRatio() const { return named<WQButton>(this, "WQButtonSpreadRatio"); }
WQButton* CCCrop::WQButtonPageRatio() const { return named<WQButton>(this, "WQButtonPageRatio"); }
EditorCanvas* CCCrop::Canvas2() const { return named<EditorCanvas>(this, "Canvas2"); }
ZSButtonPicture* CCCrop::ZSButtonPictureCancel() const { return named<ZSButtonPicture>(this, "ZSButtonPictureCancel"); }
ZSButtonPicture* CCCrop::ZSButtonPictureSave() const { return named<ZSButtonPicture>(this, "ZSButtonPictureSave"); }

ZSButtonIcon* CCCrop::ratioIcon(const QString& name) const
{
    for (ZSButtonIcon* icon : m_icons)
        if (icon->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return icon;
    return nullptr;
}

void CCCrop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// Every control keeps the distances to the panel's edges it has at the
// design size of 908 × 508, computed from that size directly, so the places
// are right whatever size the panel was made at first.
void CCCrop::layoutControls()
{
    const int W = width();
    const int H = height();
    const int fromBottom = H - DesignHeight; // added to bottom-locked tops
    const int fromRight = W - DesignWidth;
    Rectangle1()->setGeometry(0, 0, W, H);
    ZSLabelStandard1()->setGeometry(434, 416 + fromBottom, 42, 20);
    WQSlider1()->setGeometry(473, 414 + fromBottom, 136, 28);
    Canvas1()->setGeometry(63, 105, W - 125, H - 243);
    m_wheel->move((Canvas1()->width() - m_wheel->width()) / 2, (Canvas1()->height() - m_wheel->height()) / 2);
    for (const TextButtonFace& t : kTextButtons)
        named<WQButton>(this, t.name)->setGeometry(t.left, 549, t.width, 30);
    Canvas2()->setGeometry(100, 30, 154, 30);
    ZSButtonPictureCancel()->setGeometry(594 + fromRight, 415 + fromBottom, 120, 33);
    ZSButtonPictureSave()->setGeometry(726 + fromRight, 415 + fromBottom, 120, 33);
    for (int i = 0; i < m_icons.size(); ++i)
        m_icons.at(i)->setGeometry(kIcons[i].left, 415 + fromBottom, kIcons[i].width, 23);
}

void CCCrop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

bool CCCrop::KeyHandler(const QString& key)
{
    if (key.isEmpty())
        return false;
    const int code = key.at(0).unicode();
    if (code == 27) {
        Cancel();
        return true;
    }
    if (code == 13) {
        SaveCrop();
        return true;
    }
    return false;
}

void CCCrop::keyPressEvent(QKeyEvent* event)
{
    QString key = event->text();
    if (event->key() == Qt::Key_Escape)
        key = QString(QChar(27));
    else if (event->key() == Qt::Key_Return)
        key = QString(QChar(13));
    if (Event_KeyDown(key)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CCCrop::SaveCrop()
{
    // Without the picture there is no unit to write the rectangle in: the
    // layer keeps its crop, and the panel closes as after any save.
    if (currentLayer && !p.isNull() && pictureWidth > 0 && pictureHeight > 0) {
        const CropGeometry::Rect px = CropGeometry::toPicturePixels(cropRect(), p.width(), p.height(), pictureFrame());
        currentLayer->setCropIn(QRectF(px.left, px.top, px.width, px.height), QSizeF(p.size()));
        currentLayer->hover = false;
        if (ccs) {
            ccs->cropLayerPicture = QImage();
            const FolvaneProject* album = ccs->openProject();
            if (ccs->currentZG && album)
                ccs->currentZG->SetWidthAndCheckZGHeightBounds(20, album->Height());
            ccs->DrawPreview(true, -1);
        }
    }
    leaveCropMode();
    if (ccs)
        ccs->addUndoState(QStringLiteral("Cropped Image"));
    restoreRightPanel();
}

void CCCrop::Cancel()
{
    leaveCropMode();
    restoreRightPanel();
    if (ccs)
        ccs->DrawPreview(true, -1);
}

void CCCrop::restoreRightPanel()
{
    if (!ccs)
        return;
    if (ButtonStateMachine::isState(ccs->ZSButtonIconLayout()->state(), "down"))
        ccs->setRightPanelState(QStringLiteral("layouts"));
    else if (ButtonStateMachine::isState(ccs->ZSButtonIconTools()->state(), "down"))
        ccs->setRightPanelState(QStringLiteral("tools"));
    else if (ButtonStateMachine::isState(ccs->ZSButtonIconFeedback()->state(), "down"))
        ccs->setRightPanelState(QStringLiteral("feedback"));
}

void CCCrop::leaveCropMode()
{
    // A full picture still to come is not shown any more.
    ++m_decode;
    m_wheel->hide();
    for (WQButton* b : {WQButton1to1(), WQButton3to2(), WQButton4to3(), WQButtonPageRatio(), WQButtonSpreadRatio()})
        b->setState(QStringLiteral("up"));
    hide();
    if (ccs)
        for (QWidget* control : ccs->cropModeHiddenControls())
            control->setVisible(true);
}
