#include "dialogs/WindowCreateTemplateWizard.h"

#include "dialogs/TemplateWizardRules.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"
#include "model/Template.h"
#include "model/ZeelGroup.h"
#include "prefs/Preferences.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSRadioBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <cmath>
#include <functional>

namespace {

QPointer<WindowCreateTemplateWizard>& openWizard()
{
    static QPointer<WindowCreateTemplateWizard> wizard;
    return wizard;
}

// The canvas that shows the preview picture.
class PreviewCanvas : public QWidget {
public:
    explicit PreviewCanvas(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        m_paint(g);
    }

private:
    std::function<void(QPainter&)> m_paint;
};

QLabel* label(QWidget* parent, const QString& text, const QRect& at, const QColor& colour, int size,
              bool wrap = false)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    QFont f = l->font();
    f.setPixelSize(size);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setWordWrap(wrap);
    return l;
}

const QColor kGrey(102, 102, 102);
const QColor kBoxGrey(169, 173, 177);

} // namespace

WindowCreateTemplateWizard::WindowCreateTemplateWizard(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Create a new Template"));
    setFixedSize(600, 568);
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(palette);

    auto* heading = new ZSLabelHeading(this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setText(QStringLiteral("Custom Zeel Group"));
    heading->setGeometry(101, 56, 200, 18);
    label(this, QStringLiteral("Sacré bleu! Create your own pasta, salt the food, we know your type..."),
          QRect(101, 88, 397, 20), kGrey, 11);
    label(this,
          QStringLiteral("Since you don't like the layouts we offer, choose an arrangement to your liking."),
          QRect(101, 121, 398, 20), kGrey, 11, true);
    label(this, QStringLiteral("Layout Options"), QRect(101, 155, 80, 20), QColor(0, 0, 0), 11);

    const QColor boxBackground(234, 234, 234);
    m_columns = new ZSRadioBox(this);
    m_columns->setObjectName(QStringLiteral("RadioButtonCol"));
    m_columns->setGeometry(191, 155, 101, 20);
    m_columns->setCaption(QStringLiteral("Columns"));
    m_columns->setState(true);
    m_rows = new ZSRadioBox(this);
    m_rows->setObjectName(QStringLiteral("RadioButtonRows"));
    m_rows->setGeometry(191, 190, 100, 20);
    m_rows->setCaption(QStringLiteral("Rows"));
    for (ZSRadioBox* box : {m_columns, m_rows}) {
        box->standalone = false;
        box->OverrideBGColor = true;
        box->setBgcolor(boxBackground);
    }
    connect(m_columns, &ZSRadioBox::valuedChanged, this, [this] { RadioButtonCol_valuedChanged(); });
    connect(m_rows, &ZSRadioBox::valuedChanged, this, [this] { RadioButtonRows_valuedChanged(); });

    m_instructions = label(this, QStringLiteral("Enter the number of images in each column separated by commas."),
                           QRect(191, 224, 330, 19), kGrey, 10, true);

    m_counts = new QLineEdit(this);
    m_counts->setObjectName(QStringLiteral("TextField2"));
    m_counts->setGeometry(191, 252, 208, 23);
    m_counts->setFrame(false);
    m_counts->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_counts->setStyleSheet(QStringLiteral("background: white; font-size: 11px;"));
    // Up to 39 counts of one or two digits, separated by commas.
    m_counts->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d{0,2}(,\\d{0,2}){0,38}$")), m_counts));
    connect(m_counts, &QLineEdit::textChanged, this, [this] { TextField2_TextChange(); });

    label(this, QStringLiteral("Total Images:"), QRect(411, 253, 64, 20), kGrey, 11);
    m_total = label(this, QString(), QRect(482, 254, 16, 18), QColor(0, 0, 0), 11);
    m_total->setObjectName(QStringLiteral("TextField1"));
    m_total->setEnabled(false);
    m_warning = label(this, QString(), QRect(197, 283, 155, 20), kGrey, 10);
    m_warning->setObjectName(QStringLiteral("Labelimagecountwarning"));
    m_warning->hide();

    m_canvas = new PreviewCanvas(this, [this](QPainter& g) {
        if (previewImage.isNull())
            return;
        const int left = int(std::trunc((m_canvas->width() - previewImage.width()) / 2.0));
        const int top = int(std::trunc((m_canvas->height() - previewImage.height()) / 2.0));
        g.drawImage(QPoint(left, top), previewImage);
    });
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setGeometry(187, 296, 160, 160);

    m_cancel = ZSButtonPicture::withOnePicture(this, QStringLiteral("greycancel"), QRect(234, 476, 120, 33),
                                               widgetTheme().dayModeBackgroundRegular);
    m_cancel->setObjectName(QStringLiteral("ZSButtonPicture2"));
    connect(m_cancel, &ZSButtonPicture::Action, this, [this] { ZSButtonPicture2_Action(); });
    m_ok = ZSButtonPicture::withOnePicture(this, QStringLiteral("greyok"), QRect(374, 476, 120, 33),
                                           widgetTheme().dayModeBackgroundRegular);
    m_ok->setObjectName(QStringLiteral("ZSButtonPicture1"));
    connect(m_ok, &ZSButtonPicture::Action, this, [this] { ZSButtonPicture1_Action(); });
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPicture2_Action(); }});
}

WindowCreateTemplateWizard::~WindowCreateTemplateWizard() = default;

WindowCreateTemplateWizard* WindowCreateTemplateWizard::instance(QWidget* parent)
{
    if (!openWizard())
        openWizard() = new WindowCreateTemplateWizard(parent);
    return openWizard();
}

void WindowCreateTemplateWizard::setup()
{
    m_counts->setText(TemplateWizardRules::prefilledCounts(imagecount));
    // Setting the same text raises no change: the total and preview are
    // brought up to date all the same.
    TextField2_TextChange();
}

QString WindowCreateTemplateWizard::convertToLayoutString() const
{
    return TemplateWizardRules::convertToLayoutString(m_counts->text(), m_columns->state(), imagecount);
}

void WindowCreateTemplateWizard::TextField2_TextChange()
{
    const qint64 total = TemplateWizardRules::total(m_counts->text());
    m_total->setText(QString::number(total));
    if (total == imagecount) {
        m_warning->hide();
    } else {
        m_warning->setText(QStringLiteral("* Total images should equal ") + QString::number(imagecount));
        m_warning->show();
        m_canvas->hide();
    }
    DrawZGPreview();
}

void WindowCreateTemplateWizard::RadioButtonCol_valuedChanged()
{
    m_rows->setState(!m_columns->state());
    m_instructions->setText(QStringLiteral("Enter the number of images in each Column separated by commas."));
    DrawZGPreview();
}

void WindowCreateTemplateWizard::RadioButtonRows_valuedChanged()
{
    m_columns->setState(!m_rows->state());
    m_instructions->setText(QStringLiteral("Enter the number of images in each Row separated by commas."));
    DrawZGPreview();
}

void WindowCreateTemplateWizard::DrawZGPreview()
{
    const qint64 n = m_total->text().toLongLong();
    if (n != imagecount)
        return;
    // A zero or empty count cannot be laid out (nor stored): no preview.
    if (TemplateWizardRules::hasEmptyCount(m_counts->text())) {
        m_canvas->hide();
        return;
    }
    ZeelGroupPtr group = ZeelGroup::create();
    group->baseLayer = Layer::create();
    QImage box(50, 50, QImage::Format_ARGB32_Premultiplied);
    box.fill(kBoxGrey);
    for (qint64 i = 0; i < n; ++i) {
        LayerPtr item = Layer::create();
        item->setP(box);
        group->baseLayer->sublayers.append(item);
    }
    auto style = std::make_shared<Template>();
    style->maxWidth = m_canvas->width() - 2;
    style->borderColor = Color::rgb(0, 0, 0);
    style->borderWidth = 2;
    style->setMarginWidth(2);
    style->strokeWidth = 0;
    style->insideStrokeWidth = 0;
    style->tabHeight = 0;
    style->roundedCorner = 0;
    style->overallTransparency = 0;
    group->t = style;
    const QString code = convertToLayoutString();
    try {
        previewImage = group->generateOutput(code);
        if (!previewImage.isNull() && m_canvas->height() - 2 < previewImage.height()) {
            group->setDrawMaxVert(true);
            style->maxWidth = m_canvas->height() - 2;
            previewImage = group->generateOutput(code);
        }
    } catch (const FolvaneException&) {
        previewImage = QImage();
    }
    m_canvas->update();
    m_canvas->show();
}

void WindowCreateTemplateWizard::ZSButtonPicture2_Action()
{
    close();
}

void WindowCreateTemplateWizard::ZSButtonPicture1_Action()
{
    // A zero or empty count would leave the collage an empty column or row.
    if (m_total->text().toLongLong() != imagecount || TemplateWizardRules::hasEmptyCount(m_counts->text())) {
        Answers::notice(QStringLiteral("Please make sure images add up to ") + QString::number(imagecount));
        return;
    }
    const QString code = convertToLayoutString();
    m_counts->setText(TemplateWizardRules::countsOfCode(code, m_columns->state()));

    if (ModuleImage::currentImageLayouts().contains(code)) {
        Answers::notice(QStringLiteral("Order off the menu.  That option exists already :)"));
    } else {
        if (Preferences* prefs = appContext().prefs)
            prefs->AddLayoutString(code);
        try {
            ModuleImage::getImageLayouts(imagecount);
        } catch (const OutOfBoundsException&) {
        }
    }
    ModuleImage::setCurrentImageLayout(code);

    ccZeel* editor = ccs.data();
    const ZeelGroupPtr group = editor ? editor->currentZG : ZeelGroupPtr();
    FolvaneProject* album = editor ? editor->openProject() : nullptr;
    if (!group || !album) {
        close();
        return;
    }
    try {
        TemplateWizardRules::applyToGroup(*group, code, album->Width(), album->Height());
    } catch (const NilObjectException&) {
    }
    // The album counts as changed, and the change can be undone.
    editor->addUndoState(QStringLiteral("Custom Layout"));
    editor->getPossibleZeellayouts(true, -1);
    editor->DrawPreview(true, -1);
    close();
}
