// The text-box dialog's window: its controls, its choosers and its lifetime.
#include "dialogs/WindowFontDialog.h"

#include "app/Answers.h"
#include "dialogs/TextBoxRules.h"
#include "editor/ccZeel.h"
#include "ui/PopupDismissal.h"
#include "ui/WindowKeyboard.h"
#include "widgets/MenuPopUp.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopupFake.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <cmath>

namespace {

const QColor kFaceGrey(234, 234, 234);

// The chosen row, -1 when none.
int selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

QString selectedText(const QListWidget* list)
{
    const int row = selectedRow(list);
    return row < 0 ? QString() : list->item(row)->text();
}

// Rows on white, the selected one on the brand colour; the font list draws
// each name in its own font.
class ChooserRows : public QStyledItemDelegate {
public:
    ChooserRows(bool ownFonts, QObject* parent) : QStyledItemDelegate(parent), m_ownFonts(ownFonts) {}
    void paint(QPainter* g, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        g->save();
        g->fillRect(option.rect, selected ? widgetTheme().vqbrandcolor : QColor(0xFF, 0xFF, 0xFF));
        g->setPen(selected ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x33, 0x33, 0x33));
        const QString text = index.data().toString();
        QFont font = option.font;
        if (m_ownFonts)
            font.setFamily(text);
        g->setFont(font);
        g->setClipRect(option.rect);
        g->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        g->restore();
    }

private:
    bool m_ownFonts;
};

// The sample area: while it holds no text it shows the hint in grey, in the
// sample's font and alignment; typing replaces it.
class SampleArea : public QTextEdit {
public:
    SampleArea(const QString& hint, QWidget* parent) : QTextEdit(parent), m_hint(hint) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTextEdit::paintEvent(event);
        if (!document()->isEmpty())
            return;
        QPainter g(viewport());
        g.setPen(palette().placeholderText().color());
        g.setFont(currentCharFormat().font());
        const int margin = int(document()->documentMargin());
        const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
        g.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                   int(Qt::AlignTop | across | Qt::TextWordWrap), m_hint);
    }

private:
    QString m_hint;
};

// The colour swatch: paints through its window and reports the pointer.
class ColourSwatch : public QWidget {
public:
    explicit ColourSwatch(WindowFontDialog* owner) : QWidget(owner), m_owner(owner) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        m_owner->Canvas1_Paint(g);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent*) override { m_owner->Canvas1_MouseUp(); }
    void enterEvent(QEnterEvent*) override
    {
        m_owner->fontcolormouseover = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_owner->fontcolormouseover = false;
        update();
    }

private:
    WindowFontDialog* m_owner;
};

ZSButtonPicture* pictureButton(QWidget* parent, const QString& up, const QString& hover, const QString& down,
                               const QRect& place, bool sticky)
{
    auto* b = new ZSButtonPicture(parent);
    b->setGeometry(place);
    b->pictureUp = PictureResources::picture(up);
    b->pictureHover = PictureResources::picture(hover);
    b->pictureDown = PictureResources::picture(down);
    b->setBGColorForStupidWindoze(kFaceGrey);
    b->sticky = sticky;
    b->setFocusPolicy(Qt::NoFocus);
    b->setState(QStringLiteral("up"));
    return b;
}

ZSButtonPicture* styleButton(QWidget* parent, const QString& name, const QRect& place)
{
    return pictureButton(parent, name, name + QStringLiteral("selected"), name + QStringLiteral("selected"), place,
                         true);
}

QListWidget* dropDownList(QWidget* parent, const QRect& place, bool ownFonts)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(place);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setItemDelegate(new ChooserRows(ownFonts, list));
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setVisible(false);
    return list;
}

} // namespace

WindowFontDialog::WindowFontDialog(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Fonts"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setFixedSize(520, 363);
    setAutoFillBackground(true);
    // The open event's background: the theme's regular one.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(palette);

    measureWidth = newDialogsMeasureWidth();
    if (!measureWidth)
        measureWidth = [](const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); };
    measureAscent = newDialogsMeasureAscent();
    if (!measureAscent)
        measureAscent = [](const QFont& font) { return QFontMetricsF(font).ascent(); };

    auto* panel = new QWidget(this);
    panel->setGeometry(60, 134, 400, 119);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    // A hint, not text: it goes as soon as the photographer types.
    m_sample = new SampleArea(sampleHint(), this);
    m_sample->setGeometry(60, 141, 400, 119);
    m_sample->setFrameShape(QFrame::NoFrame);
    m_sample->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sample->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sample->setTabChangesFocus(false);
    m_sample->setAcceptRichText(false);
    m_sample->setAlignment(Qt::AlignHCenter);
    connect(m_sample, &QTextEdit::textChanged, this, [this] { UpdateSample(false); });

    m_fonts = new ZSPopupFake(this);
    m_fonts->setGeometry(60, 60, 305, 23);
    m_fonts->controlColor = QColor(102, 102, 102);
    m_fonts->setFocusPolicy(Qt::NoFocus);
    connect(m_fonts, &ZSPopupFake::MouseDown, this, [this] { ZSPopupFonts_MouseDown(); });
    connect(m_fonts, &ZSPopupFake::Change, this, [this] { UpdateSample(false); });
    m_sizes = new ZSPopupFake(this);
    m_sizes->setGeometry(380, 60, 80, 23);
    m_sizes->controlColor = QColor(102, 102, 102);
    m_sizes->setFocusPolicy(Qt::NoFocus);
    connect(m_sizes, &ZSPopupFake::MouseDown, this, [this] { ZSPopupFontSizes_MouseDown(); });
    connect(m_sizes, &ZSPopupFake::Change, this, [this] { UpdateSample(false); });

    m_cancel = pictureButton(this, QStringLiteral("greycancel"), QStringLiteral("greycancel"),
                             QStringLiteral("greycancel"), QRect(205, 275, 120, 33), false);
    connect(m_cancel, &ZSButtonPicture::Action, this, [this] { ZSButtonPicture1_Action(); });
    m_ok = pictureButton(this, QStringLiteral("greyok"), QStringLiteral("greyok"), QStringLiteral("greyok"),
                         QRect(340, 275, 120, 33), false);
    connect(m_ok, &ZSButtonPicture::Action, this, [this] { ZSButtonPicture2_Action(); });

    m_bold = styleButton(this, QStringLiteral("fontbold"), QRect(60, 96, 23, 23));
    m_italic = styleButton(this, QStringLiteral("fontitalic"), QRect(83, 96, 20, 23));
    m_underline = styleButton(this, QStringLiteral("fontunderline"), QRect(103, 96, 23, 23));
    connect(m_bold, &ZSButtonPicture::Action, this, [this] {
        boldBool = !boldBool;
        UpdateSample(false);
    });
    connect(m_italic, &ZSButtonPicture::Action, this, [this] {
        italicBool = !italicBool;
        UpdateSample(false);
    });
    connect(m_underline, &ZSButtonPicture::Action, this, [this] {
        underlineBool = !underlineBool;
        UpdateSample(false);
    });
    m_alignLeft = styleButton(this, QStringLiteral("fontalignleft"), QRect(141, 96, 23, 23));
    m_alignCenter = styleButton(this, QStringLiteral("fontaligncentre"), QRect(164, 96, 20, 23));
    m_alignRight = styleButton(this, QStringLiteral("fontalignright"), QRect(184, 96, 23, 23));
    for (ZSButtonPicture* align : {m_alignLeft, m_alignCenter, m_alignRight})
        connect(align, &ZSButtonPicture::Action, this, [this, align] { ZSButtonPictureAlign_Action(align); });
    m_lineSpace = pictureButton(this, QStringLiteral("fontlinespacing"), QStringLiteral("fontlinespacinghover"),
                                QStringLiteral("fontlinespacing"), QRect(275, 96, 33, 23), true);
    connect(m_lineSpace, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureLineSpace_Action(); });

    m_swatch = new ColourSwatch(this);
    m_swatch->setGeometry(222, 96, 38, 23);

    // Created last: an open list lies above everything below its face.
    m_sizeList = dropDownList(this, QRect(380, 83, 80, 273), false);
    m_fontList = dropDownList(this, QRect(60, 83, 305, 273), true);
    // The selection is the choice: a list that takes the focus makes its
    // first row current without choosing it.
    connect(m_sizeList, &QListWidget::itemSelectionChanged, this, [this] { ListboxFontSize_Change(); });
    connect(m_fontList, &QListWidget::itemSelectionChanged, this, [this] { ListboxFontName_Change(); });
    // A row clicked is chosen and the list stays open, so the sample can be
    // compared from one font to the next; a double-click closes it.
    for (QListWidget* list : {m_sizeList, m_fontList})
        connect(list, &QListWidget::itemDoubleClicked, list, &QWidget::hide);
    // Each list also goes when the pointer moves away from the list and its
    // face, on a click elsewhere and when another window takes the input.
    // Escape is the dialog's, open list or not: it cancels the dialog.
    const auto dismissal = [this](QListWidget* list, ZSPopupFake* face) {
        new PopupDismissal(
            list,
            [list, face] {
                return QRect(face->mapToGlobal(QPoint(0, 0)), face->size())
                    .united(QRect(list->mapToGlobal(QPoint(0, 0)), list->size()));
            },
            [list] { list->hide(); }, PopupDismissal::Escape::LeftToWindow);
    };
    dismissal(m_sizeList, m_sizes);
    dismissal(m_fontList, m_fonts);
    m_fontList->installEventFilter(this);
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPicture1_Action(); }});
}

WindowFontDialog::~WindowFontDialog() = default;

QString WindowFontDialog::sampleHint()
{
    return QStringLiteral("Type your text here");
}

WindowFontDialog::WidthMeasure& WindowFontDialog::newDialogsMeasureWidth()
{
    static WidthMeasure measure;
    return measure;
}

WindowFontDialog::AscentMeasure& WindowFontDialog::newDialogsMeasureAscent()
{
    static AscentMeasure measure;
    return measure;
}

void WindowFontDialog::showWindow()
{
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->geometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void WindowFontDialog::closeWindow()
{
    close();
}

void WindowFontDialog::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    m_closed = true;
    if (ccs)
        ccs->DrawPreview(false, -1);
    QWidget::closeEvent(event);
}

bool WindowFontDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fontList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = (key->key() == Qt::Key_Return) ? QStringLiteral("\r") : key->text();
        if (!text.isEmpty() && ListboxFontName_KeyDown(text))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WindowFontDialog::faceClicked(ZSPopupFake* face, QListWidget* list, bool focus)
{
    if (list->isVisible()) {
        list->hide();
        const QString chosen = selectedText(list);
        if (face->CurrentText().compare(chosen, Qt::CaseInsensitive) != 0) {
            face->setCurrentText(chosen);
            UpdateSample(false);
        }
        return;
    }
    list->show();
    list->raise();
    if (focus)
        list->setFocus();
}

void WindowFontDialog::ZSPopupFonts_MouseDown()
{
    faceClicked(m_fonts, m_fontList, true);
}

void WindowFontDialog::ZSPopupFontSizes_MouseDown()
{
    faceClicked(m_sizes, m_sizeList, false);
}

void WindowFontDialog::listChanged(ZSPopupFake* face, QListWidget* list)
{
    face->setCurrentText(selectedText(list));
    UpdateSample(false);
}

void WindowFontDialog::ListboxFontName_Change()
{
    listChanged(m_fonts, m_fontList);
}

void WindowFontDialog::ListboxFontSize_Change()
{
    listChanged(m_sizes, m_sizeList);
}

bool WindowFontDialog::ListboxFontName_KeyDown(const QString& key)
{
    if (key == QLatin1String("\r")) {
        m_fontList->hide();
        return true;
    }
    QStringList rows;
    for (int i = 0; i < m_fontList->count(); ++i)
        rows << m_fontList->item(i)->text();
    const int row = TextBoxRules::typeAheadRow(rows, selectedRow(m_fontList), key.at(0));
    if (row < 0)
        return false;
    m_fontList->setCurrentRow(row);
    m_fontList->scrollToItem(m_fontList->item(row));
    return true;
}

void WindowFontDialog::ZSButtonPictureAlign_Action(ZSButtonPicture* chosen)
{
    for (ZSButtonPicture* align : {m_alignLeft, m_alignCenter, m_alignRight})
        align->setState(align == chosen ? QStringLiteral("down") : QStringLiteral("up"));
    BevelButtonLeft = chosen == m_alignLeft;
    BevelButtonCenter = chosen == m_alignCenter;
    BevelButtonRight = chosen == m_alignRight;
    UpdateSample(false);
}

void WindowFontDialog::ZSButtonPictureLineSpace_Action()
{
    QMenu menu;
    for (const char* spacing : {"1", "1.25", "1.5", "1.75", "2", "2.25", "2.5", "2.75", "3"})
        menu.addAction(QString::fromLatin1(spacing));
    if (QAction* chosen = MenuPopUp::popUp(menu))
        lineSpacingText = chosen->text();
    UpdateSample(false);
}

void WindowFontDialog::Canvas1_MouseUp()
{
    QColor colour = textCol.toQColor();
    if (Answers::chooseColour(QStringLiteral("Select a color for the text"), colour))
        textCol = Color::fromQColor(colour);
    UpdateSample(false);
}

void WindowFontDialog::Canvas1_Paint(QPainter& g)
{
    const QImage face = PictureResources::picture(fontcolormouseover ? QStringLiteral("fontcolourhover")
                                                                      : QStringLiteral("fontcolour"));
    g.drawImage(QRect(QPoint(0, 0), face.size().scaled(m_swatch->size(), Qt::KeepAspectRatio)), face);
    const int x = int(std::lround(m_swatch->width() / 2.0));
    const int y = int(std::lround((m_swatch->height() - 11) / 2.0));
    g.fillRect(QRect(x, y, 11, 11), textCol.toQColor());
}
