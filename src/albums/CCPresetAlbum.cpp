// The preset album form: its controls, the keyboard focus order through
// them, the name warning and the preview.
#include "albums/CCPresetAlbum.h"

#include "albums/AlbumFormParts.h"
#include "albums/AlbumGeometry.h"
#include "albums/AlbumPictures.h"
#include "albums/PaintedCanvas.h"
#include "albums/PresetAlbumPreview.h"
#include "suppliers/SupplierAlbum.h"
#include "widgets/MenuPopUp.h"
#include "widgets/WQButton.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

using namespace AlbumPictures;
using namespace AlbumFormParts;

namespace {
const QColor kButtonGround(0xEA, 0xEA, 0xEA);
// What the value holders accept when typed into: six digits, a point and
// seven decimals; four digits for the resolution.
const QString kSizePattern = QStringLiteral("\\d{0,6}(\\.\\d{0,7})?");
const QString kDpiPattern = QStringLiteral("\\d{0,4}");

ZSPopup* makePopup(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* popup = new ZSPopup(parent);
    popup->setObjectName(QString::fromLatin1(name));
    popup->setGeometry(left, top, width, 23);
    popup->setFocusPolicy(Qt::NoFocus);
    popup->PopupOptions = [](QMenu& menu) { return MenuPopUp::popUp(menu); };
    return popup;
}

QComboBox* makeMenu(QWidget* parent, const char* name, int left, int top, int width, bool shown)
{
    auto* menu = new QComboBox(parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setGeometry(left, top, width, 20);
    menu->setVisible(shown);
    // It joins the focus order only once it has opened.
    menu->setFocusPolicy(Qt::NoFocus);
    return menu;
}
} // namespace

CCPresetAlbum::CCPresetAlbum(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCPresetAlbum"));
    resize(DesignWidth, DesignHeight);
    buildControls();
    OpenSequence();
}

CCPresetAlbum::~CCPresetAlbum() = default;

void CCPresetAlbum::buildControls()
{
    m_rectangle = makeGround(this, QSize(DesignWidth, DesignHeight));

    m_companies = makePopup(m_rectangle, "ZSPopupAlbumCompanies", 30, 51, 335);
    connect(m_companies, &ZSPopup::Change, this, &CCPresetAlbum::ZSPopupAlbumCompanies_Change);
    m_sizes = makePopup(m_rectangle, "ZSPopupAlbumSizes", 30, 89, 335);
    connect(m_sizes, &ZSPopup::Change, this, &CCPresetAlbum::ZSPopupAlbumSizes_Change);
    m_spreadCount = makePopup(m_rectangle, "ZSPopupSpreadCount", 115, 127, 80);
    connect(m_spreadCount, &ZSPopup::Change, this, &CCPresetAlbum::ZSPopupSpreadCount_Change);

    m_create = makePictureButton(m_rectangle, "ZSButtonPicture1", QRect(240, 435, 140, 33),
                                 namedPicture("itsalbumtime"), kButtonGround, true);
    connect(m_create, &ZSButtonPicture::Action, this, &CCPresetAlbum::ZSButtonPicture1_Action);
    m_spreadsLabel = makeLabel<ZSLabelStandard>(m_rectangle, "Label10", 30, 127, 73, QStringLiteral("Spreads"));
    m_nameLabel = makeLabel<ZSLabelStandard>(m_rectangle, "Label2", 30, 13, 81, QStringLiteral("Album Name"));

    m_name = new CCTextFieldSmall(m_rectangle);
    m_name->setObjectName(QStringLiteral("TextFieldName"));
    m_name->setGeometry(115, 13, 250, 23);
    m_name->setCueTextDefault(QStringLiteral("Client name"));
    m_name->TextField1()->installEventFilter(this);
    connect(m_name, &CCTextFieldSmall::KeyDownText, this, &CCPresetAlbum::TextFieldName_KeyDownText);

    // The value holders and their labels lie above the form, hidden.
    m_trimUnits = makeHiddenLabel("LabelTrimUnits", 274, -91, 42, QStringLiteral("inches"));
    m_trimLabel = makeHiddenLabel("Label6", 76, -93, 96, QStringLiteral("Trim"));
    m_dimensionsLabel = makeHiddenLabel("Label7", 76, -125, 119, QStringLiteral("Dimensions"));
    m_times = makeHiddenLabel("LabelWidthUnits11111", 274, -123, 7, QStringLiteral("X"));
    m_width = makeHolder("TextFieldWidth", 212, -126, QStringLiteral("10"), kSizePattern);
    m_width->setPlaceholderText(QStringLiteral("Width"));
    m_height = makeHolder("TextFieldHeight", 293, -126, QStringLiteral("10"), kSizePattern);
    m_height->setPlaceholderText(QStringLiteral("Height"));
    m_unitsMenu = makeMenu(this, "PopupMenuUnits1", 355, -126, 88, false);
    m_unitsMenu->addItems({QStringLiteral("inches"), QStringLiteral("mm")});
    m_unitsMenu->setCurrentIndex(0);
    m_unitsMenu->installEventFilter(this);
    connect(m_unitsMenu, &QComboBox::currentIndexChanged, this, &CCPresetAlbum::repaintPreview);
    m_trim = makeHolder("TextFieldTrim", 212, -94, QStringLiteral(".25"), kSizePattern);

    // A second create button, outside the area the hosts show.
    m_createToo = new WQButton(this);
    m_createToo->setObjectName(QStringLiteral("WQButton1"));
    m_createToo->setGeometry(615, 501, 140, 33);
    m_createToo->setCaption(QStringLiteral("Rezor, it's Album time!"));
    m_createToo->setBGColorForStupidWindoze(kButtonGround);
    m_createToo->setFocusPolicy(Qt::StrongFocus);
    m_createToo->installEventFilter(this);
    connect(m_createToo, &WQButton::action, this, &CCPresetAlbum::WQButton1_action);

    m_dpiLabel = makeHiddenLabel("Label9", 76, -63, 97, QStringLiteral("DPI"));
    m_dpiUnits = makeHiddenLabel("LabelTrimUnits1", 274, -62, 169, QStringLiteral("Dots Per Inch"));
    m_dpi = makeHolder("TextFieldDPI", 212, -62, QStringLiteral("300"), kDpiPattern);
    // Three plain menus that no code fills, outside the shown area.
    m_spreadCountMenu = makeMenu(this, "PopupMenuSpreadCount1", 590, 168, 50, true);
    m_spreadCountMenu->installEventFilter(this);
    m_supplierMenu = makeMenu(this, "PopupMenuAlbumSupplier1", 590, 104, 231, true);
    m_sizesMenu = makeMenu(this, "PopupMenuAlbumSizes1", 590, 136, 231, true);

    m_canvas = makePreviewCanvas(this, [this](QPainter& g) { Canvas1_Paint(g); });

    m_ok = makePictureButton(this, "ZSButtonPictureOK", QRect(260, 528, 120, 33), namedPicture("greyok"),
                             kButtonGround, false);
    connect(m_ok, &ZSButtonPicture::Action, this, &CCPresetAlbum::ZSButtonPictureOK_Action);
    m_cancel = makePictureButton(this, "ZSButtonPictureCancel", QRect(128, 528, 120, 33),
                                 namedPicture("greycancel"), kButtonGround, false);
    connect(m_cancel, &ZSButtonPicture::Action, this, &CCPresetAlbum::ZSButtonPictureCancel_Action);
    m_companyLabel = makeHiddenLabel("Label3", 550, 294, 107, QStringLiteral("Album Company"));
    m_companyLabel->setStyleSheet(QStringLiteral("color: #666666; background: transparent;"));
}

QLineEdit* CCPresetAlbum::makeHolder(const char* name, int left, int top, const QString& text, const QString& pattern)
{
    auto* holder = new QLineEdit(this);
    holder->setObjectName(QString::fromLatin1(name));
    holder->setGeometry(left, top, 50, 22);
    holder->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), holder));
    holder->setText(text);
    holder->setVisible(false);
    holder->installEventFilter(this);
    // Written by code or typed, a new value redraws the preview.
    connect(holder, &QLineEdit::textChanged, this, &CCPresetAlbum::repaintPreview);
    return holder;
}

QLabel* CCPresetAlbum::makeHiddenLabel(const char* name, int left, int top, int width, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, 20);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setVisible(false);
    return label;
}

void CCPresetAlbum::repaintPreview()
{
    m_canvas->update();
}

void CCPresetAlbum::Canvas1_Paint(QPainter& g)
{
    const PresetAlbumPreview::Entries entries{m_sizes->CurrentText(), m_width->text(), m_height->text(),
                                              m_trim->text()};
    units = PresetAlbumPreview::paint(g, m_canvas->size(), entries, kFormGround,
                                      widgetEnvironment().theme.dayModeTextColor);
}

double CCPresetAlbum::holderNumber(const QLineEdit* holder)
{
    return AlbumGeometry::typedNumber(holder->text());
}

void CCPresetAlbum::TextFieldName_KeyDownText(const QString& key)
{
    // Tab is moved on by the event filter.
    warnOfUnfitNameKey(key);
}

void CCPresetAlbum::ZSButtonPicture1_Action()
{
    rezorAlbumtime();
}

void CCPresetAlbum::WQButton1_action()
{
    rezorAlbumtime();
}

bool CCPresetAlbum::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && (watched == m_unitsMenu || watched == m_spreadCountMenu)) {
        // Once open, the menu takes part in keyboard navigation.
        static_cast<QWidget*>(watched)->setFocusPolicy(Qt::StrongFocus);
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return QWidget::eventFilter(watched, event);
    const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
    QWidget* name = m_name->TextField1();
    struct Move {
        QObject* from;
        QWidget* next;     // null: Tab passes on
        QWidget* previous;
    };
    const Move moves[] = {
        {name, m_width, m_dpi},
        {m_width, m_height, name},
        {m_height, m_unitsMenu, m_width},
        {m_unitsMenu, m_trim, m_height},
        {m_trim, m_dpi, m_unitsMenu},
        {m_dpi, name, m_trim},
        {m_spreadCountMenu, m_trim, m_height},
        {m_createToo, nullptr, m_dpi},
    };
    for (const Move& move : moves) {
        if (watched != move.from)
            continue;
        QWidget* target = back ? move.previous : move.next;
        if (!target)
            return false;
        target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // The name field asks for the focus and still lets the key through.
        return watched != name;
    }
    return QWidget::eventFilter(watched, event);
}
