#include "prefs/ui/ccPreferences.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/SettingsSource.h"
#include "prefs/Preferences.h"
#include "prefs/ui/CCPrefGeneral.h"
#include "prefs/ui/OutputSettingsPane.h"
#include "prefs/ui/SettingsServices.h"
#include "prefs/ui/WindowSettings.h"
#include "widgets/PictureResources.h"
#include "widgets/WQRectangle.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace {
// The page heading: a canvas whose backdrop is the "headingsettings" picture.
class HeadingCanvas : public QWidget {
public:
    explicit HeadingCanvas(QWidget* parent)
        : QWidget(parent)
        , m_backdrop(PictureResources::picture(QStringLiteral("headingsettings")))
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!m_backdrop.isNull())
            painter.drawImage(QPoint(0, 0), m_backdrop);
    }

private:
    QImage m_backdrop;
};

ZSButtonPicture* panelButton(QWidget* panel, const QString& picture, QSize size)
{
    auto* button = new ZSButtonPicture(panel);
    const QImage face = PictureResources::picture(picture);
    button->pictureUp = face;
    button->pictureHover = face;
    button->pictureDown = face;
    button->sticky = false;
    button->setBGColorForStupidWindoze(QColor(0xF2, 0xF2, 0xF2));
    button->excemptFromBGColorChange = false;
    button->resize(size);
    button->setState(QStringLiteral("up"));
    return button;
}

// The General pane's working size: its design width, and a height that ends
// above the panel's buttons.
constexpr int kGeneralPaneWidth = 677;
constexpr int kGeneralPaneHeight = 440;

void setLinkLook(QLabel* link, bool hover)
{
    QFont font = link->font();
    font.setUnderline(hover);
    link->setFont(font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, hover ? QColor(0, 0, 255) : QColor(0, 0, 0));
    link->setPalette(palette);
}
} // namespace

ccPreferences::ccPreferences(QWidget* parent)
    : QWidget(parent)
    , m_anchors(QSize(kDesignWidth, kDesignHeight))
{
    resize(kDesignWidth, kDesignHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);

    m_general = new CCPrefGeneral(this);
    m_anchors.place(m_general, {919, 151, 133, 53}, Anchors::Left | Anchors::Top | Anchors::Right);
    m_general->setVisible(false);
    m_general->setEnabled(false);

    m_helplink = new QLabel(QStringLiteral("Need Help?"), this);
    QFont linkFont = m_helplink->font();
    linkFont.setPointSize(10);
    linkFont.setBold(false);
    linkFont.setItalic(false);
    m_helplink->setFont(linkFont);
    m_helplink->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setLinkLook(m_helplink, false);
    m_anchors.place(m_helplink, {20, 619, 72, 20}, Anchors::Left | Anchors::Bottom);
    m_helplink->setVisible(false);
    m_helplink->setAttribute(Qt::WA_Hover);
    m_helplink->installEventFilter(this);

    m_heading = new HeadingCanvas(this);
    m_anchors.place(m_heading, {145, 39, 143, 30}, Anchors::Left | Anchors::Top);

    m_panel = new WQRectangle(this);
    m_panel->FillColor = QColor(0xF2, 0xF2, 0xF2);
    m_panel->BorderWidth = 0;
    m_anchors.place(m_panel, {400, 106, 395, 512}, Anchors::Left | Anchors::Top);

    // Inside the panel, 16 pixels from its right and bottom edges; Cancel
    // to the left of OK.
    m_closeButton = panelButton(m_panel, QStringLiteral("blueok"), QSize(140, 33));
    connect(m_closeButton, &ZSButtonPicture::Action, this, &ccPreferences::ZSButtonPicture2_Action);
    m_cancelButton = panelButton(m_panel, QStringLiteral("greycancel"), QSize(120, 33));
    connect(m_cancelButton, &ZSButtonPicture::Action, this, &ccPreferences::ZSButtonPictureCancel_Action);
    placePanelButtons();

    if (settingsServices().makeOutputPane) {
        m_output = settingsServices().makeOutputPane(this);
        if (m_output) {
            m_anchors.place(m_output, {100, 106, 695, 454}, Anchors::Left | Anchors::Top);
            m_output->setVisible(false);
            m_output->setEnabled(true);
        }
    }
}

int ccPreferences::centredLeft(const QWidget* pane) const
{
    return static_cast<int>(std::trunc((width() - pane->width()) / 2.0));
}

void ccPreferences::placePanelButtons()
{
    const int top = m_panel->height() - 16 - m_closeButton->height();
    m_closeButton->move(m_panel->width() - 16 - m_closeButton->width(), top);
    m_cancelButton->move(m_closeButton->x() - 12 - m_cancelButton->width(), top);
}

void ccPreferences::layoutGeneralPane()
{
    const int top = m_output ? m_output->y() : 106;
    m_general->resize(kGeneralPaneWidth, kGeneralPaneHeight);
    m_general->move(centredLeft(m_general), top);
    m_panel->setGeometry(m_general->x(), top, m_general->width(), 512);
    m_panel->stackUnder(m_general);
    placePanelButtons();
}

void ccPreferences::SetCCState()
{
    const bool general = ccState.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
    const bool output = ccState.compare(QLatin1String("Output"), Qt::CaseInsensitive) == 0;
    if (general || (output && !m_output)) {
        m_generalShown = true;
        if (m_output)
            m_output->setVisible(false);
        m_general->setEnabled(true);
        m_general->setVisible(true);
        layoutGeneralPane();
        return;
    }
    const int outputLeft = m_output ? m_output->x() : 100;
    const int top = m_output ? m_output->y() : 106;
    if (output) {
        m_generalShown = false;
        m_output->move(centredLeft(m_output), top);
        m_general->setVisible(false);
        m_output->setVisible(true);
        m_panel->resize(395, 512);
        placePanelButtons();
    }
    // Line the panel up with the Output pane's tab buttons and the heading
    // with the pane.
    const int paneLeft = m_output ? m_output->x() : outputLeft;
    int tabRight = 300;
    if (m_output) {
        if (const ZSButtonIcon* tab = m_output->ZSButtonIconGeneral())
            tabRight = tab->x() + tab->width();
    }
    m_panel->move(paneLeft + tabRight, m_panel->y());
    m_heading->move(paneLeft + 45, m_heading->y());
}

void ccPreferences::Event_Resized()
{
    if (m_generalShown) {
        layoutGeneralPane();
        if (m_output)
            m_output->move(centredLeft(m_output), m_output->y());
        return;
    }
    m_general->move(centredLeft(m_general), m_general->y());
    if (m_output)
        m_output->move(centredLeft(m_output), m_output->y());
    m_panel->move(m_general->x() + 164, m_panel->y());
}

void ccPreferences::resizeEvent(QResizeEvent*)
{
    // Anchored positions first, as the layout keeps them; then the
    // frame's own handler.
    const QPoint generalAt = m_general->pos();
    const QPoint outputAt = m_output ? m_output->pos() : QPoint();
    const QPoint panelAt = m_panel->pos();
    const QPoint headingAt = m_heading->pos();
    m_anchors.apply(size());
    // Controls anchored left and top keep the places SetCCState gave them.
    m_general->move(generalAt);
    if (m_output)
        m_output->move(outputAt);
    m_panel->move(panelAt);
    m_heading->move(headingAt);
    if (m_placed)
        Event_Resized();
    else if (m_generalShown)
        layoutGeneralPane();
    placePanelButtons();
}

void ccPreferences::ZSButtonPicture2_Action()
{
    m_general->SaveGeneralPrefs();
    if (m_output)
        m_output->SavePrefsOutput();
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        throw NilObjectException(QStringLiteral("The preference store is not there."));
    // The settings stay in effect in memory when the save fails; the store
    // says why (this save was asked for: it is told even when an earlier
    // one was), and the user is not kept in a window that cannot be closed
    // otherwise.
    prefs->tellTheNextSaveFailure();
    prefs->save();
    if (ws)
        ws->TimerClose()->start();

    const SettingsServices& services = settingsServices();
    const bool editor = services.hasEditor && services.hasEditor();
    if (editor && services.redrawEditor)
        services.redrawEditor();
    if (services.settingsClosedHeaderButtons)
        services.settingsClosedHeaderButtons();
    if (!fileToOpen.isEmpty() && editor && services.openInEditor)
        services.openInEditor(fileToOpen);
}

void ccPreferences::ZSButtonPictureCancel_Action()
{
    // Nothing is saved; the host closes on its timer, as after OK.
    if (ws)
        ws->TimerClose()->start();
}

QString ccPreferences::helpMessage() const
{
    return QStringLiteral("We'll redirect you to our support pages specific to '") + ccState
        + QStringLiteral("' settings. Super helpful, right?");
}

QUrl ccPreferences::helpAddress() const
{
    const QString base = SettingsSource::instance().value(QStringLiteral("websiteAddress"));
    return QUrl(base + QStringLiteral("/tag/prefs") + ccState + QLatin1Char('/'));
}

void ccPreferences::helplink_MouseEnter()
{
    setLinkLook(m_helplink, true);
}

void ccPreferences::helplink_MouseExit()
{
    setLinkLook(m_helplink, false);
}

void ccPreferences::helplink_MouseUp()
{
    Answers::notice(helpMessage());
    if (settingsServices().openUrl)
        settingsServices().openUrl(helpAddress());
}

bool ccPreferences::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_helplink)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        helplink_MouseEnter();
        break;
    case QEvent::Leave:
        helplink_MouseExit();
        break;
    case QEvent::MouseButtonPress:
        return true; // takes the click so the release comes here too
    case QEvent::MouseButtonRelease:
        helplink_MouseUp();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
