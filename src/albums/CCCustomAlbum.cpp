#include "albums/CCCustomAlbum.h"

#include "albums/AlbumFormHost.h"
#include "albums/AlbumGeometry.h"
#include "albums/AlbumPictures.h"
#include "albums/AlbumRefit.h"
#include "albums/AlbumSpreads.h"
#include "albums/CustomAlbumPreview.h"
#include "albums/PaintedCanvas.h"
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/WholeNumbers.h"
#include "editor/PreferenceColour.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "widgets/MenuPopUp.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using namespace AlbumPictures;

namespace {
const QColor kForm(0xF2, 0xF2, 0xF2);
const QString kForbidden = QStringLiteral("\\/*?\"<>|:,");
constexpr int kFewestSpreads = 10;
constexpr int kMostSpreads = 100;

QString pref(const char* key)
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(QLatin1String(key)).toString() : QString();
}

template <typename Label>
Label* label(QWidget* parent, int left, int top, int width, const QString& text, const char* name)
{
    auto* l = new Label(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(left, top, width, 23);
    l->setText(text);
    return l;
}
} // namespace

CCCustomAlbum::CCCustomAlbum(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCCustomAlbum"));
    resize(DesignWidth, DesignHeight);

    m_rectangle = new QWidget(this);
    m_rectangle->setObjectName(QStringLiteral("Rectangle1"));
    m_rectangle->setGeometry(0, 0, DesignWidth, DesignHeight);
    m_rectangle->setAutoFillBackground(true);
    QPalette palette = m_rectangle->palette();
    palette.setColor(QPalette::Window, kForm);
    m_rectangle->setPalette(palette);

    m_spreadCount = new ZSPopup(m_rectangle);
    m_spreadCount->setObjectName(QStringLiteral("ZSPopupSpreadCount"));
    m_spreadCount->setGeometry(115, 165, 80, 22);
    m_spreadCount->PopupOptions = [](QMenu& menu) { return MenuPopUp::popUp(menu); };

    m_create = new ZSButtonPicture(m_rectangle);
    m_create->setObjectName(QStringLiteral("ZSButtonPicture1"));
    m_create->setGeometry(240, 435, 140, 33);
    setOneFace(m_create, namedPicture("itsalbumtime"), kForm);
    connect(m_create, &ZSButtonPicture::Action, this, &CCCustomAlbum::ZSButtonPicture1_Action);

    label<ZSLabelStandard>(m_rectangle, 30, 165, 80, QStringLiteral("Spreads"), "Label10");
    label<ZSLabelStandard>(m_rectangle, 30, 127, 80, QStringLiteral("DPI"), "Label9");
    label<ZSLabelStandard>(m_rectangle, 30, 89, 80, QStringLiteral("Trim"), "Label6");
    label<ZSLabelStandard>(m_rectangle, 31, 51, 80, QStringLiteral("Dimensions"), "Label7");
    label<ZSLabelStandard>(m_rectangle, 30, 13, 80, QStringLiteral("Album Name"), "Label2");
    m_trimUnits = label<ZSLabelStandardSmall>(m_rectangle, 177, 89, 42, QStringLiteral("inches"), "LabelTrimUnits");
    label<ZSLabelStandardSmall>(m_rectangle, 177, 127, 169, QStringLiteral("Dots Per Inch"), "LabelTrimUnits1");
    auto* times = label<QLabel>(m_rectangle, 177, 51, 7, QStringLiteral("X"), "LabelWidthUnits11111");
    QFont timesFont(QStringLiteral("Helvetica Neue"));
    timesFont.setPixelSize(11);
    times->setFont(timesFont);
    times->setStyleSheet(QStringLiteral("color: #666666; background: transparent;"));

    m_units = new ZSPopup(m_rectangle);
    m_units->setObjectName(QStringLiteral("ZSPopupUnits"));
    m_units->setGeometry(266, 51, 80, 22);
    m_units->PopupOptions = [](QMenu& menu) { return MenuPopUp::popUp(menu); };
    m_units->Options = {QStringLiteral("mm"), QStringLiteral("inches")};
    m_units->setCurrentText(QStringLiteral("inches"));
    connect(m_units, &ZSPopup::Change, this, &CCCustomAlbum::ZSPopupUnits_Change);

    m_name = makeField(115, 13, 250, QString(), "TextFieldName");
    m_name->setCueTextDefault(QStringLiteral("Client name"));
    connect(m_name, &CCTextFieldSmall::KeyDownText, this, &CCCustomAlbum::TextFieldName_KeyDownText);
    m_width = makeField(115, 51, 50, QStringLiteral("10"), "TextFieldWidth");
    m_height = makeField(196, 51, 50, QStringLiteral("10"), "TextFieldHeight");
    m_trim = makeField(115, 89, 50, QStringLiteral(".25"), "TextFieldTrim");
    m_dpi = makeField(115, 127, 50, QStringLiteral("300"), "TextFieldDPI");
    for (CCTextFieldSmall* field : {m_width, m_height, m_trim, m_dpi})
        connect(field, &CCTextFieldSmall::TextChanged, this, &CCCustomAlbum::repaintPreview);

    m_canvas = new PaintedCanvas(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setGeometry(30, 202, 350, 218);
    m_canvas->setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas->Paint = [this](QPainter& g) { Canvas1_Paint(g); };

    m_ok = new ZSButtonPicture(this);
    m_ok->setObjectName(QStringLiteral("ZSButtonPictureOK"));
    m_ok->setGeometry(260, 528, 120, 33);
    setOneFace(m_ok, namedPicture("greyok"), kForm);
    m_ok->setVisible(false);
    connect(m_ok, &ZSButtonPicture::Action, this, &CCCustomAlbum::ZSButtonPictureOK_Action);

    m_cancel = new ZSButtonPicture(this);
    m_cancel->setObjectName(QStringLiteral("ZSButtonPictureCancel"));
    m_cancel->setGeometry(128, 528, 120, 33);
    setOneFace(m_cancel, namedPicture("greycancel"), kForm);
    m_cancel->setVisible(false);
    connect(m_cancel, &ZSButtonPicture::Action, this, &CCCustomAlbum::ZSButtonPictureCancel_Action);

    Event_Open();
}

CCTextFieldSmall* CCCustomAlbum::makeField(int left, int top, int width, const QString& text, const char* name)
{
    auto* field = new CCTextFieldSmall(m_rectangle);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(left, top, width, 23);
    field->setTextDefault(text);
    // Tab moves the focus through the form's own cycle.
    field->TextField1()->installEventFilter(this);
    return field;
}

bool CCCustomAlbum::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return QWidget::eventFilter(watched, event);
    const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
    struct Move {
        CCTextFieldSmall* from;
        QWidget* next;
        QWidget* previous;
    };
    const Move moves[] = {
        {m_name, m_width->TextField1(), m_dpi->TextField1()},
        {m_width, m_height->TextField1(), m_name->TextField1()},
        {m_height, m_units, m_width->TextField1()},
        {m_trim, m_dpi->TextField1(), m_units},
        {m_dpi, m_name->TextField1(), m_trim->TextField1()},
    };
    for (const Move& move : moves) {
        if (watched != move.from->TextField1())
            continue;
        QWidget* target = back ? move.previous : move.next;
        if (target == m_units)
            m_units->setFocusPolicy(Qt::StrongFocus);
        target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CCCustomAlbum::TextFieldName_KeyDownText(const QString& key)
{
    // Tab is moved on by the event filter; characters unfit for a file
    // name are warned about and still go into the field.
    if (key.size() == 1 && kForbidden.contains(key.at(0)))
        Answers::notice(QStringLiteral("Please do not use these characters:  \\/*?\"<>|:,"));
}

void CCCustomAlbum::ZSPopupUnits_Change(const QString& text)
{
    repaintPreview();
    m_trimUnits->setText(text);
}

void CCCustomAlbum::repaintPreview()
{
    m_canvas->update();
}

void CCCustomAlbum::Canvas1_Paint(QPainter& g)
{
    validSize = true;
    const CustomAlbumPreview::Entries entries{m_width->textDefault(), m_height->textDefault(),
                                              m_trim->textDefault(), m_dpi->textDefault(), m_units->CurrentText()};
    const bool valid = CustomAlbumPreview::paint(g, m_canvas->size(), entries, kForm,
                                                 widgetEnvironment().theme.dayModeTextColor);
    if (!valid) {
        validSize = false;
        QApplication::beep();
    }
}

void CCCustomAlbum::ZSButtonPicture1_Action()
{
    if (validSize)
        rezorAlbumtime();
}

void CCCustomAlbum::ZSButtonPictureCancel_Action()
{
    if (QWidget* w = window(); w && w != this)
        w->close();
}

void CCCustomAlbum::Event_Open()
{
    const QString stored = pref("lastAlbumSpreadCount");
    const double wanted = AlbumGeometry::typedNumber(stored);
    bool chosen = false;
    for (int n = kFewestSpreads; n <= kMostSpreads; ++n) {
        m_spreadCount->Options << QString::number(n);
        if (!stored.isEmpty() && wanted == n) {
            m_spreadCount->setCurrentText(QString::number(n));
            chosen = true;
        }
    }
    // A remembered count outside the choices falls back to the first one,
    // so an album is never made without spreads.
    if (!chosen)
        m_spreadCount->setCurrentText(QString::number(kFewestSpreads));

    if (const QString w = pref("lastAlbumWidth"); !w.isEmpty())
        m_width->setTextDefault(w);
    if (const QString h = pref("lastAlbumHeight"); !h.isEmpty())
        m_height->setTextDefault(h);
    if (const QString units = pref("lastAlbumUnits"); !units.isEmpty()) {
        m_units->setCurrentText(units);
        m_trimUnits->setText(units);
    }
    if (const QString t = pref("lastAlbumTrim"); !t.isEmpty())
        m_trim->setTextDefault(t);
    if (const QString d = pref("lastAlbumDPI"); !d.isEmpty())
        m_dpi->setTextDefault(d);
}

void CCCustomAlbum::storeLastUsedEntries()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    prefs->setValue(QStringLiteral("lastAlbumWidth"), m_width->textDefault());
    prefs->setValue(QStringLiteral("lastAlbumHeight"), m_height->textDefault());
    prefs->setValue(QStringLiteral("lastAlbumUnits"), m_units->CurrentText());
    prefs->setValue(QStringLiteral("lastAlbumTrim"), m_trim->textDefault());
    prefs->setValue(QStringLiteral("lastAlbumDPI"), m_dpi->textDefault());
    prefs->setValue(QStringLiteral("lastAlbumSpreadCount"), m_spreadCount->CurrentText());
}

void CCCustomAlbum::rezorAlbumtime()
{
    using namespace AlbumGeometry;
    if (m_name->textDefault().isEmpty()) {
        Answers::notice(QStringLiteral("Please enter an album name!"));
        return;
    }
    const double w = typedNumber(m_width->textDefault());
    if (!(w > 0)) {
        Answers::notice(QStringLiteral("It's a little bit important to enter the width of the album!"));
        return;
    }
    const double h = typedNumber(m_height->textDefault());
    if (!(h > 0)) {
        Answers::notice(QStringLiteral("It's a little bit important to enter the height of the album!"));
        return;
    }
    AlbumFormHost* host = albumFormHost();
    if (!host)
        return;

    auto album = std::make_shared<FolvaneProject>(QString(), false);
    album->Name = m_name->textDefault();
    album->Units = m_units->CurrentText();
    const double d = typedNumber(m_dpi->textDefault());
    album->DPI = d;
    album->AlbumCompany = QStringLiteral("Custom");
    album->AlbumCompanySize.clear();
    // A negative trim makes no sense on paper: it is taken as none.
    const double t = std::max(0.0, typedNumber(m_trim->textDefault()));
    const PixelSize size = albumPixels(w, h, t, d, album->Units);
    album->setHeight(size.height);
    album->setWidth(size.width);
    album->Trim = size.trim;

    qint64 n = truncatedInteger(typedNumber(m_spreadCount->CurrentText()));
    if (n < 1) {
        m_spreadCount->setCurrentText(QString::number(kFewestSpreads));
        n = kFewestSpreads;
    }
    AlbumSpreads::appendEmptySpreads(*album, n);

    host->openCreatedAlbum(album);
    storeLastUsedEntries();
    if (Preferences* prefs = appContext().prefs)
        prefs->AddRecentAlbumSize(album->Width(), album->Height(), album->Units, truncatedInteger<int>(d),
                                  QStringLiteral("Custom"), QString());
    host->showEditorForNewAlbum();
}

// ------------------------------------------------------------ resize mode

void CCCustomAlbum::setup()
{
    if (forNewAlbum)
        return;
    if (!populateAlbumDetails())
        return;
    m_create->setVisible(false);
    m_ok->move(m_ok->x(), m_create->y());
    m_cancel->move(m_cancel->x(), m_create->y());
    m_ok->setVisible(true);
    m_cancel->setVisible(true);
}

bool CCCustomAlbum::populateAlbumDetails()
{
    using namespace AlbumGeometry;
    setTabOrder(m_name->TextField1(), m_width->TextField1());
    setTabOrder(m_width->TextField1(), m_height->TextField1());
    setTabOrder(m_height->TextField1(), m_trim->TextField1());
    setTabOrder(m_trim->TextField1(), m_dpi->TextField1());
    AlbumFormHost* host = albumFormHost();
    FolvaneProject* album = host ? host->openAlbum() : nullptr;
    if (!album) {
        Answers::notice(QStringLiteral("There is no Album to redimension"));
        hide();
        deleteLater();
        return false;
    }
    const double dpi = album->DPI;
    if (album->Units.compare(QLatin1String("inches"), Qt::CaseInsensitive) == 0) {
        m_units->setCurrentText(QStringLiteral("inches"));
        m_width->setTextDefault(fieldNumber(album->Width() / dpi / 2));
        m_height->setTextDefault(fieldNumber(album->Height() / dpi));
        m_trim->setTextDefault(fieldNumber(album->Trim / dpi));
        m_trimUnits->setText(QStringLiteral("inches"));
    } else if (album->Units.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0) {
        m_units->setCurrentText(QStringLiteral("mm"));
        m_width->setTextDefault(fieldNumber(album->Width() / dpi * 25.4 / 2));
        m_height->setTextDefault(fieldNumber(album->Height() / dpi * 25.4));
        m_trim->setTextDefault(fieldNumber(album->Trim / dpi * 25.4));
        m_trimUnits->setText(QStringLiteral("mm"));
    }
    m_name->setTextDefault(album->Name);
    m_dpi->setTextDefault(fieldNumber(dpi));
    m_name->TextField1()->setFocus();
    m_name->TextField1()->selectAll();
    return true;
}

void CCCustomAlbum::ZSButtonPictureOK_Action()
{
    const QString text = QStringLiteral("Changing album sizes is a oneway process. Your design will need to be "
                                        "revised for the new album size.\n\nAre you sure you want to continue?");
    if (!Answers::yesNo(text))
        return;
    if (!rezorAlbumtimeResize())
        return;
    if (QWidget* w = window(); w && w != this)
        w->close();
}

bool CCCustomAlbum::rezorAlbumtimeResize()
{
    using namespace AlbumGeometry;
    const double w = typedNumber(m_width->textDefault());
    if (!(w > 0)) {
        Answers::notice(QStringLiteral("It's a little bit important to enter the width of the album!"));
        return false;
    }
    const double h = typedNumber(m_height->textDefault());
    if (!(h > 0)) {
        Answers::notice(QStringLiteral("It's a little bit important to enter the height of the album!"));
        return false;
    }
    const double d = typedNumber(m_dpi->textDefault());
    if (!(d > 0)) {
        // An album of no resolution would measure nothing and leave its
        // backgrounds without a shape to crop to.
        Answers::notice(QStringLiteral("It's a little bit important to enter the resolution of the album!"));
        return false;
    }
    AlbumFormHost* host = albumFormHost();
    FolvaneProject* album = host ? host->openAlbum() : nullptr;
    if (!album) {
        Answers::notice(QStringLiteral("There is no Album to redimension"));
        return false;
    }
    const QString units = m_units->CurrentText();
    const double t = std::max(0.0, typedNumber(m_trim->textDefault()));
    AlbumRefit::resizeAlbum(*album, host->editorDisplayScale(), [&](FolvaneProject& a) {
        a.Name = m_name->textDefault();
        a.Units = units;
        a.DPI = d;
        a.AlbumCompany = QStringLiteral("Custom");
        a.AlbumCompanySize.clear();
        const PixelSize size = albumPixels(w, h, t, d, units);
        a.setHeight(size.height);
        a.setWidth(size.width);
        a.Trim = size.trim;
    });
    host->reloadOpenAlbum();
    if (Preferences* prefs = appContext().prefs)
        prefs->AddRecentAlbumSize(album->Width(), album->Height(), units, truncatedInteger<int>(d), QString(),
                                  QString());
    storeLastUsedEntries();
    host->requestSavePromptOnClose();
    return true;
}
