#include "albums/CCCustomAlbum.h"

#include "albums/AlbumFormHost.h"
#include "albums/AlbumFormParts.h"
#include "albums/AlbumGeometry.h"
#include "albums/AlbumPictures.h"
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
using namespace AlbumFormParts;

CCCustomAlbum::CCCustomAlbum(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCCustomAlbum"));
    resize(DesignWidth, DesignHeight);

    m_rectangle = makeGround(this, QSize(DesignWidth, DesignHeight));

    m_spreadCount = new ZSPopup(m_rectangle);
    m_spreadCount->setObjectName(QStringLiteral("ZSPopupSpreadCount"));
    m_spreadCount->setGeometry(115, 165, 80, 22);
    m_spreadCount->PopupOptions = [](QMenu& menu) { return MenuPopUp::popUp(menu); };

    m_create = makePictureButton(m_rectangle, "ZSButtonPicture1", QRect(240, 435, 140, 33),
                                 namedPicture("itsalbumtime"), kFormGround, true);
    connect(m_create, &ZSButtonPicture::Action, this, &CCCustomAlbum::ZSButtonPicture1_Action);

    makeLabel<ZSLabelStandard>(m_rectangle, "Label10", 30, 165, 80, QStringLiteral("Spreads"));
    makeLabel<ZSLabelStandard>(m_rectangle, "Label9", 30, 127, 80, QStringLiteral("DPI"));
    makeLabel<ZSLabelStandard>(m_rectangle, "Label6", 30, 89, 80, QStringLiteral("Trim"));
    makeLabel<ZSLabelStandard>(m_rectangle, "Label7", 31, 51, 80, QStringLiteral("Dimensions"));
    makeLabel<ZSLabelStandard>(m_rectangle, "Label2", 30, 13, 80, QStringLiteral("Album Name"));
    m_trimUnits = makeLabel<ZSLabelStandardSmall>(m_rectangle, "LabelTrimUnits", 177, 89, 42, QStringLiteral("inches"));
    makeLabel<ZSLabelStandardSmall>(m_rectangle, "LabelTrimUnits1", 177, 127, 169, QStringLiteral("Dots Per Inch"));
    auto* times = makeLabel<QLabel>(m_rectangle, "LabelWidthUnits11111", 177, 51, 7, QStringLiteral("X"));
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
    // Each holds a size whole in the desktop's font, the figures the resize
    // mode shows (300.0163, 199.9827) too: the design's 50 pixels hold them
    // only in a font as narrow as the design's.
    const int sizeWidth = sizeFieldWidth(*m_width);
    for (CCTextFieldSmall* field : {m_width, m_height, m_trim, m_dpi}) {
        field->resize(sizeWidth, field->height());
        connect(field, &CCTextFieldSmall::TextChanged, this, &CCCustomAlbum::repaintPreview);
    }

    m_canvas = makePreviewCanvas(this, [this](QPainter& g) { Canvas1_Paint(g); });

    m_ok = makePictureButton(this, "ZSButtonPictureOK", QRect(260, 528, 120, 33), namedPicture("greyok"),
                             kFormGround, false);
    connect(m_ok, &ZSButtonPicture::Action, this, &CCCustomAlbum::ZSButtonPictureOK_Action);
    m_cancel = makePictureButton(this, "ZSButtonPictureCancel", QRect(128, 528, 120, 33),
                                 namedPicture("greycancel"), kFormGround, false);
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
    // Tab is moved on by the event filter.
    warnOfUnfitNameKey(key);
}

void CCCustomAlbum::ZSPopupUnits_Change(const QString& text)
{
    // The numbers stay as typed and are read in the new unit from now on:
    // the unit sits after width and height in the Tab order, so it is often
    // picked for numbers already typed in it.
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
    const bool valid = CustomAlbumPreview::paint(g, m_canvas->size(), entries, kFormGround,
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
    closeHostWindow(this);
}

void CCCustomAlbum::Event_Open()
{
    offerSpreadCounts(*m_spreadCount, kFewestSpreads, kMostSpreads);

    if (const QString w = preference("lastAlbumWidth"); !w.isEmpty())
        m_width->setTextDefault(w);
    if (const QString h = preference("lastAlbumHeight"); !h.isEmpty())
        m_height->setTextDefault(h);
    if (const QString units = preference("lastAlbumUnits"); !units.isEmpty()) {
        m_units->setCurrentText(units);
        m_trimUnits->setText(units);
    }
    if (const QString t = preference("lastAlbumTrim"); !t.isEmpty())
        m_trim->setTextDefault(t);
    if (const QString d = preference("lastAlbumDPI"); !d.isEmpty())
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
    if (!nameEntered(m_name->textDefault()))
        return;
    const double w = typedNumber(m_width->textDefault());
    const double h = typedNumber(m_height->textDefault());
    if (!pageSizeEntered(w, h))
        return;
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
    showResizeButtons(m_create, m_ok, m_cancel);
}

bool CCCustomAlbum::populateAlbumDetails()
{
    using namespace AlbumGeometry;
    setTabOrder(m_name->TextField1(), m_width->TextField1());
    setTabOrder(m_width->TextField1(), m_height->TextField1());
    setTabOrder(m_height->TextField1(), m_trim->TextField1());
    setTabOrder(m_trim->TextField1(), m_dpi->TextField1());
    FolvaneProject* album = albumToResize(this);
    if (!album)
        return false;
    const double dpi = album->DPI;
    // The album's exact size in its units, not the numbers it was made from.
    const SizeTexts shown = resizeFormTexts(album->Width(), album->Height(), album->Trim, dpi, album->Units);
    if (album->Units.compare(QLatin1String("inches"), Qt::CaseInsensitive) == 0
        || album->Units.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0) {
        const bool inches = isInches(album->Units);
        m_units->setCurrentText(inches ? QStringLiteral("inches") : QStringLiteral("mm"));
        m_width->setTextDefault(shown.width);
        m_height->setTextDefault(shown.height);
        m_trim->setTextDefault(shown.trim);
        m_trimUnits->setText(inches ? QStringLiteral("inches") : QStringLiteral("mm"));
    }
    m_name->setTextDefault(album->Name);
    m_dpi->setTextDefault(fieldNumber(dpi));
    selectName(m_name);
    return true;
}

void CCCustomAlbum::ZSButtonPictureOK_Action()
{
    if (!Answers::yesNo(resizeQuestion()))
        return;
    if (!rezorAlbumtimeResize())
        return;
    closeHostWindow(this);
}

bool CCCustomAlbum::rezorAlbumtimeResize()
{
    using namespace AlbumGeometry;
    const double w = typedNumber(m_width->textDefault());
    const double h = typedNumber(m_height->textDefault());
    const double d = typedNumber(m_dpi->textDefault());
    // An album of no resolution would also leave its backgrounds without a
    // shape to crop to.
    if (!pageSizeEntered(w, h) || !resolutionEntered(d))
        return false;
    AlbumFormHost* host = albumFormHost();
    FolvaneProject* album = host ? host->openAlbum() : nullptr;
    if (!album) {
        sayNoAlbumToResize();
        return false;
    }
    const QString units = m_units->CurrentText();
    const double t = std::max(0.0, typedNumber(m_trim->textDefault()));
    // Read before the refit begins: the window answers while it runs.
    const QString name = m_name->textDefault();
    host->resizeOpenAlbum([&](FolvaneProject& a) {
        a.Name = name;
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
    return true;
}
