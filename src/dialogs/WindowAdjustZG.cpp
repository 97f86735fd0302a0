#include "dialogs/WindowAdjustZG.h"

#include "app/DebugLog.h"
#include "dialogs/GeometryDiagram.h"
#include "dialogs/GeometryUnits.h"
#include "editor/ccZeel.h"
#include "editor/resize/GroupStretch.h"
#include "model/FolvaneProject.h"
#include "model/LeadingNumber.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "ui/WindowKeyboard.h"
#include "widgets/MenuPopUp.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

constexpr int kTypingPause = 800;

// The diagram canvas: painted by its window.
class DiagramCanvas : public QWidget {
public:
    DiagramCanvas(WindowAdjustZG* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        m_owner->Canvas2_Paint(g);
    }

private:
    WindowAdjustZG* m_owner;
};

ZSLabelLight* label(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = new ZSLabelLight(parent);
    l->setText(text);
    l->setGeometry(x, y, w, 20);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

CCTextField* field(QWidget* parent, const QString& name, int x, int y)
{
    auto* f = new CCTextField(parent);
    f->setObjectName(name);
    f->setGeometry(x, y, 54, 30);
    return f;
}

} // namespace

WindowAdjustZG::WindowAdjustZG(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Adjust ZeelGroup Properties"));
    setFixedSize(520, 447);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(palette);

    // The timers wait for typing: nothing is applied while the user has
    // typed nothing.
    for (QTimer* timer : {&m_sizeTimer, &m_positionTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(kTypingPause);
    }
    connect(&m_sizeTimer, &QTimer::timeout, this, [this] { TimerUpdateWidthHeight_Action(); });
    connect(&m_positionTimer, &QTimer::timeout, this, [this] { TimerUpdate_Action(); });

    label(this, QStringLiteral("ZeelGroup Size"), 60, 255, 112);
    label(this, QStringLiteral("Distance from left"), 60, 294, 112);
    label(this, QStringLiteral("Distance from top"), 60, 334, 112);
    label(this, QStringLiteral("X"), 247, 255, 15);
    m_width = field(this, QStringLiteral("TextfieldWidth"), 184, 251);
    m_topSuffix = label(this, QStringLiteral("mm"), 249, 333, 44);
    m_leftSuffix = label(this, QStringLiteral("mm"), 249, 293, 44);
    m_left = field(this, QStringLiteral("TextfieldLeft"), 184, 293);
    m_top = field(this, QStringLiteral("TextfieldTop"), 184, 333);
    m_height = field(this, QStringLiteral("TextfieldHeight"), 266, 251);
    for (CCTextField* f : {m_width, m_height, m_left, m_top})
        connect(f, &CCTextField::TextChanged, this, [this, f] { typed(f); });
    setTabOrder(m_width->TextField1(), m_height->TextField1());
    setTabOrder(m_height->TextField1(), m_left->TextField1());
    setTabOrder(m_left->TextField1(), m_top->TextField1());

    m_ok = ZSButtonPicture::withOnePicture(this, QStringLiteral("greyok"), QRect(340, 364, 120, 33),
                                           widgetTheme().dayModeBackgroundRegular);
    m_ok->setFocusPolicy(Qt::NoFocus);
    connect(m_ok, &ZSButtonPicture::Action, this, [this] { ZSButtonPicture1_Action(); });

    m_unit = new ZSPopup(this);
    m_unit->setGeometry(334, 255, 80, 23);
    m_unit->controlColor = QColor(0x66, 0x66, 0x66);
    m_unit->setFocusPolicy(Qt::NoFocus);
    m_unit->Options << QStringLiteral("Inches") << QStringLiteral("Pixels") << QStringLiteral("Millimetres");
    m_unit->setCurrentText(QStringLiteral("Inches"));
    m_unit->PopupOptions = [](QMenu& menu) { return MenuPopUp::popUp(menu); };
    connect(m_unit, &ZSPopup::Change, this, [this] { ZSPopup1_Change(); });

    m_diagram = new DiagramCanvas(this, this);
    m_diagram->setGeometry(60, 60, 400, 176);
    // Escape is the close box: the changes made so far stay, as they do there.
    WindowKeyboard::adopt(this, {.escape = [this] { close(); }});
}

void WindowAdjustZG::setUnitText(const QString& caption)
{
    m_unit->setCurrentText(caption);
}

std::shared_ptr<ZeelGroup> WindowAdjustZG::currentGroup() const
{
    return ccs ? ccs->currentZG : nullptr;
}

double WindowAdjustZG::dpi() const
{
    const FolvaneProject* album = ccs ? ccs->openProject() : nullptr;
    return album ? album->DPI : 0;
}

double WindowAdjustZG::albumWidth() const
{
    const FolvaneProject* album = ccs ? ccs->openProject() : nullptr;
    return album ? album->Width() : 0;
}

double WindowAdjustZG::albumHeight() const
{
    const FolvaneProject* album = ccs ? ccs->openProject() : nullptr;
    return album ? album->Height() : 0;
}

double WindowAdjustZG::calcForPixels(double value) const
{
    return GeometryUnits::calcForPixels(m_unit->CurrentText(), dpi(), value);
}

double WindowAdjustZG::calcForUnits(qint64 pixels) const
{
    return GeometryUnits::calcForUnits(m_unit->CurrentText(), dpi(), pixels);
}

void WindowAdjustZG::dropPendingOfOtherGroups()
{
    const std::shared_ptr<ZeelGroup> group = currentGroup();
    for (auto [pending, timer] : {std::pair{&m_size, &m_sizeTimer}, std::pair{&m_position, &m_positionTimer}}) {
        if (!timer->isActive())
            continue;
        if (pending->group.lock() != group) {
            timer->stop();
            *pending = Pending{};
        }
    }
}

bool WindowAdjustZG::waiting(CCTextField* f) const
{
    if (f == m_width)
        return m_sizeTimer.isActive() && m_size.width;
    if (f == m_height)
        return m_sizeTimer.isActive() && m_size.height;
    if (f == m_left)
        return m_positionTimer.isActive() && m_position.left;
    return m_positionTimer.isActive() && m_position.top;
}

void WindowAdjustZG::Update()
{
    const std::shared_ptr<ZeelGroup> group = currentGroup();
    if (!group)
        return;
    dropPendingOfOtherGroups();
    const QString suffix = GeometryUnits::suffix(m_unit->CurrentText());
    m_topSuffix->setText(suffix);
    m_leftSuffix->setText(suffix);
    DontFire = true;
    const std::pair<CCTextField*, double> values[] = {
        {m_left, group->left}, {m_top, group->top}, {m_width, group->width()}, {m_height, group->height()}};
    for (const auto& [f, value] : values) {
        // A field still waiting to be applied keeps what the user typed.
        if (waiting(f))
            continue;
        f->TextField1()->setText(GeometryUnits::fieldText(calcForUnits(truncatedInteger(value))));
    }
    m_diagram->update();
    DontFire = false;
}

void WindowAdjustZG::typed(CCTextField* f)
{
    if (DontFire)
        return;
    const std::shared_ptr<ZeelGroup> group = currentGroup();
    if (!group)
        return;
    const bool size = f == m_width || f == m_height;
    Pending& pending = size ? m_size : m_position;
    QTimer& timer = size ? m_sizeTimer : m_positionTimer;
    if (pending.group.lock() != group)
        pending = Pending{};
    pending.group = group;
    (f == m_width ? pending.width : f == m_height ? pending.height : f == m_left ? pending.left : pending.top) = true;
    timer.start();
}

void WindowAdjustZG::TimerUpdateWidthHeight_Action()
{
    const Pending pending = m_size;
    m_size = Pending{};
    const std::shared_ptr<ZeelGroup> group = currentGroup();
    if (!group || pending.group.lock() != group)
        return;
    const double scale = ccs->currentSpread ? ccs->currentSpread->spreadRTScale : 0;
    const QRectF before(group->left, group->top, group->width(), group->height());
    const auto stretch = [&](CCTextField* f, double bound, double current, bool right) {
        const double number = leadingNumber(f->TextField1()->text());
        const double pixels = std::min(bound, calcForPixels(number));
        if (!(number > 0) || pixels == current)
            return;
        GroupStretch::setMouseDown(*group);
        group->setDrawMaxVert(false);
        group->persistMaxPage = false;
        group->persistMaxSpread = false;
        if (right)
            GroupStretch::stretchRightreal(*group, pixels, scale, false);
        else
            GroupStretch::stretchBottomreal(*group, pixels, scale, false);
    };
    if (pending.width)
        stretch(m_width, albumWidth(), group->width(), true);
    if (pending.height)
        stretch(m_height, albumHeight(), group->height(), false);
    group->FixLeftAndTopBounds(albumWidth(), albumHeight());
    if (QRectF(group->left, group->top, group->width(), group->height()) != before)
        ccs->addUndoState(QStringLiteral("Typing size"));
    ccs->DrawPreview(true, -1);
    Update();
}

void WindowAdjustZG::TimerUpdate_Action()
{
    const Pending pending = m_position;
    m_position = Pending{};
    const std::shared_ptr<ZeelGroup> group = currentGroup();
    if (!group || pending.group.lock() != group)
        return;
    bool changed = false;
    const auto move = [&](CCTextField* f, double& edge) {
        const double number = leadingNumber(f->TextField1()->text());
        const double pixels = calcForPixels(number);
        if (!(number >= 0) || pixels == edge)
            return;
        edge = pixels;
        group->setDrawMaxVert(false);
        group->persistMaxPage = false;
        group->persistMaxSpread = false;
        group->shouldCenterAfterPositioning = false;
        group->shouldCenterToSpreadAfterPositioning = false;
        changed = true;
    };
    if (pending.left)
        move(m_left, group->left);
    if (pending.top)
        move(m_top, group->top);
    if (changed)
        ccs->addUndoState(QStringLiteral("Typing position"));
    ccs->DrawPreview(true, -1);
    Update();
}

void WindowAdjustZG::ZSPopup1_Change()
{
    Update();
}

void WindowAdjustZG::ZSButtonPicture1_Action()
{
    if (ccs)
        ccs->wazg.reset();
    close();
}

void WindowAdjustZG::showWindow()
{
    show();
    raise();
    activateWindow();
}

void WindowAdjustZG::closeWindow()
{
    close();
}

void WindowAdjustZG::closeEvent(QCloseEvent* event)
{
    m_sizeTimer.stop();
    m_positionTimer.stop();
    if (ccs)
        ccs->wazg.reset();
    QWidget::closeEvent(event);
}

void WindowAdjustZG::Canvas2_Paint(QPainter& g)
{
    const std::shared_ptr<ZeelGroup> group = currentGroup();
    const FolvaneProject* album = ccs ? ccs->openProject() : nullptr;
    if (!group || !album) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("noe WindowAdjustZG.Paint"));
        return;
    }
    GeometryDiagramInput input;
    input.albumWidth = album->Width();
    input.albumHeight = album->Height();
    input.dpi = album->DPI;
    input.group = QRectF(group->left, group->top, group->width(), group->height());
    input.unit = m_unit->CurrentText();
    input.textColour = widgetTheme().dayModeTextColor;
    GeometryDiagram::paint(g, m_diagram->size(), input);
}
