#include "gallery/ui/GalleryNameDialog.h"

#include "gallery/ui/DialogPlacement.h"
#include "gallery/ui/PlainMessageBox.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

namespace {

ZSButtonPicture* pictureButton(QWidget* parent, const char* name, const QRect& geometry, const char* picture)
{
    auto* b = ZSButtonPicture::withOnePicture(parent, QString::fromLatin1(picture), geometry, QColor(234, 234, 234));
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

ZSLabelStandard* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* l = new ZSLabelStandard(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setText(text);
    // A row's name is the user's text: never markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

GalleryNameDialog::GalleryNameDialog(const Design& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_emptyNameMessage(design.emptyNameMessage)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(design.title);
    setFixedSize(design.size);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TextField1"));
    m_name->setGeometry(design.name);
    m_description = new QTextEdit(this);
    m_description->setObjectName(QStringLiteral("TextArea1"));
    m_description->setGeometry(design.description);
    m_description->setAcceptRichText(false);
    m_description->setTabChangesFocus(true);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_label1 = label(this, "Label1", design.label1, design.label1Text);
    m_label2 = label(this, "Label2", design.label2, design.label2Text);
    m_ok = pictureButton(this, "ZSButtonPictureOK", design.ok, "greyok");
    m_cancel = pictureButton(this, "ZSButtonPictureCancel", design.cancel, "greycancel");
    m_parentLine = label(this, "LabelParent", design.parentLine, design.parentText);
    m_parentLine->setBold(true);
    setTabOrder(m_name, m_description);
    connect(m_ok, &ZSButtonPicture::Action, this, &GalleryNameDialog::ZSButtonPictureOK_Action);
    connect(m_cancel, &ZSButtonPicture::Action, this, &GalleryNameDialog::ZSButtonPictureCancel_Action);
    WindowKeyboard::adopt(this, {.escape = [this] { ZSButtonPictureCancel_Action(); }});
}

void GalleryNameDialog::setCcg(GalleryPanelHost* panel)
{
    m_panel = panel;
    m_panelGuard = panel ? panel->panelWidget() : nullptr;
    const GalleryObjectPtr account = panel ? panel->currentGO() : nullptr;
    if (!account)
        return;
    const bool shootProof = account->type.compare(QLatin1String("ShootProof"), Qt::CaseInsensitive) == 0;
    const int selected = panel->ListIndex();
    QString row;
    if (selected >= 0 && selected < panel->ListCount()) {
        QString text = panel->CellText(selected);
        text.replace(QLatin1String("&"), QLatin1String("&&"));
        row = QLatin1Char('"') + text + QLatin1Char('"');
    }
    word(account->type, shootProof, row, selected >= 0);
}

GalleryPanelHost* GalleryNameDialog::ccg() const
{
    return m_panelGuard ? m_panel : nullptr;
}

void GalleryNameDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void GalleryNameDialog::Event_Open()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, widgetEnvironment().theme.dayModeBackgroundRegular);
    setPalette(p);
    setAutoFillBackground(true);
    // Centred on the screen of the gallery window it belongs to.
    const QWidget* galleryWindow = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect over = galleryWindow ? galleryWindow->frameGeometry() : frameGeometry();
    move(DialogPlacement::centredOnScreens(over, size()));
    m_name->setFocus();
}

void GalleryNameDialog::ZSButtonPictureOK_Action()
{
    if (!m_ok->isEnabled())
        return;
    if (m_name->text().isEmpty()) {
        QApplication::beep();
        PlainMessageBox::show(this, m_emptyNameMessage);
        return;
    }
    m_ok->setEnabled(false);
    if (GalleryPanelHost* panel = ccg())
        create(*panel, m_name->text(), m_description->toPlainText());
    close();
}

void GalleryNameDialog::ZSButtonPictureCancel_Action()
{
    close();
}
