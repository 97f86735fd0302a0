// The Output pane's own events and the General page's handlers: where the
// spreads are saved, the two Browse buttons, the pop-ups and the check box
// whose choices reach the open album at once, and the unseen JPEG quality
// pair. None of them writes the preference store; the pane's save does.
#include "output/prefs/CCPrefOutput.h"
#include "output/prefs/OutputPaneLinks.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/FileTypes.h"
#include "app/TextHelpers.h"
#include "editor/colours/BubbleWindows.h"
#include "model/FolvaneProject.h"
#include "output/prefs/OutputChoices.h"
#include "widgets/WQSlider.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/TextBackgrounds.h"
#include "widgets/controls/VQCheckBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <utility>

namespace {

// The album open in the main window, or null when there is no main window
// or no album.
void setFieldBackground(CCTextFieldSmall* field, const QColor& colour)
{
    field->BackColor = colour;
    field->HasBackColor = true;
    field->update();
}

} // namespace

void CCPrefOutput::ConnectGeneralPage()
{
    // A control opens (is polished) as soon as it is made visible, which is
    // before these handlers could be connected: the pop-ups' open handlers
    // run here, before the settings are loaded, and again at any later open.
    const std::pair<ZSPopup*, void (CCPrefOutput::*)()> opens[] = {
        {ZSPopupColorProfile(), &CCPrefOutput::ZSPopupColorProfile_Open},
        {ZSPopupMixItUp(), &CCPrefOutput::ZSPopupMixItUp_Open},
        {ZSPopupZeelDefaults(), &CCPrefOutput::ZSPopupZeelDefaults_Open},
        {ZSPopupZeelFormat(), &CCPrefOutput::ZSPopupZeelFormat_Open},
    };
    for (const auto& [popup, open] : opens) {
        connect(popup, &ZSPopup::Open, this, open);
        (this->*open)();
    }
    connect(ZSRadioBoxSaveSameFolder(), &ZSRadioBox::valuedChanged, this,
            &CCPrefOutput::ZSRadioBoxSaveSameFolder_valuedChanged);
    connect(ZSRadioBoxCustom(), &ZSRadioBox::valuedChanged, this, &CCPrefOutput::ZSRadioBoxCustom_valuedChanged);
    connect(ZSButtonPictureBrowse(), &ZSButtonPicture::Action, this, &CCPrefOutput::ZSButtonPictureBrowse_Action);
    connect(ZSButtonPictureBrowse1(), &ZSButtonPicture::Action, this, &CCPrefOutput::ZSButtonPictureBrowse1_Action);
    connect(ZSPopupColorProfile(), &ZSPopup::Change, this, &CCPrefOutput::ZSPopupColorProfile_Change);
    connect(ZSPopupZeelDefaults(), &ZSPopup::Change, this, &CCPrefOutput::ZSPopupZeelDefaults_Change);
    connect(ZSPopupZeelFormat(), &ZSPopup::Change, this, &CCPrefOutput::ZSPopupZeelFormat_Change);
    connect(VQCheckBoxFirstLastpage(), &VQCheckBox::valuedChanged, this,
            &CCPrefOutput::VQCheckBoxFirstLastpage_valuedChanged);
    connect(TextFieldimageQuality(), &CCTextFieldSmall::KeyDownText, this,
            &CCPrefOutput::TextFieldimageQuality_KeyDownText);
    connect(TextFieldimageQuality(), &CCTextFieldSmall::LostFocusTextField, this,
            &CCPrefOutput::TextFieldimageQuality_LostFocusTextField);
    connect(WQSliderImageQuality(), &WQSlider::ValueChanged, this, &CCPrefOutput::WQSliderImageQuality_ValueChanged);
}

CCPrefOutput::~CCPrefOutput()
{
    Event_Close();
}

void CCPrefOutput::Event_Open()
{
    loadPrefsOutput();
    for (CCTextFieldSmall* field : {TextFieldMargin(), TextFieldBorder(), TextFieldStroke()})
        field->TextField1()->setAlignment(Qt::AlignCenter);
}

void CCPrefOutput::Event_Close()
{
    // At quit the bubble windows go with the application.
    if (QCoreApplication::closingDown())
        return;
    BubbleWindows::closeOutputPaneWindows();
}

bool CCPrefOutput::Event_KeyDown(const QString& key)
{
    (void)key;
    return false;
}

void CCPrefOutput::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(event->text()))
        event->accept();
    else
        event->ignore();
}

void CCPrefOutput::resizeEvent(QResizeEvent* event)
{
    OutputSettingsPane::resizeEvent(event);
    update();
}

void CCPrefOutput::showSaveLocation(bool sameFolder)
{
    ZSRadioBoxSaveSameFolder()->setState(sameFolder);
    ZSRadioBoxCustom()->setState(!sameFolder);
    ZSButtonPictureBrowse()->setEnabled(!sameFolder);
    TextFieldFolder()->setEnabled(!sameFolder);
    // Greyed while unused; an editable folder field looks like every other
    // text field.
    setFieldBackground(TextFieldFolder(), sameFolder ? widgetTheme().dayModeBackgroundLight
                                                     : textBackgrounds().TextBackgrndColor);
}

void CCPrefOutput::ZSRadioBoxSaveSameFolder_valuedChanged()
{
    if (ZSRadioBoxSaveSameFolder()->state())
        showSaveLocation(true);
}

void CCPrefOutput::ZSRadioBoxCustom_valuedChanged()
{
    if (ZSRadioBoxCustom()->state())
        showSaveLocation(false);
}

void CCPrefOutput::ZSButtonPictureBrowse_Action()
{
    Question question;
    question.kind = Question::Kind::OpenFolder;
    question.text = QStringLiteral("Choose the folder for your zeeled spreads");
    question.initialPath = TextFieldFolder()->textDefault();
    const Answer answer = Answers::ask(question);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    // The absolute form, which the zeel run's folder lookup reads back.
    TextFieldFolder()->setTextDefault(QDir::cleanPath(QFileInfo(answer.path).absoluteFilePath()));
}

void CCPrefOutput::ZSButtonPictureBrowse1_Action()
{
    Question question;
    question.kind = Question::Kind::OpenFile;
    question.text = QStringLiteral("Choose your image editor");
    question.initialPath = TextFieldEditor()->textDefault();
    question.filter = FileTypes1::editorPickerFilter();
    const Answer answer = Answers::ask(question);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    // The native path, as the editor's launch hands it to the system.
    TextFieldEditor()->setTextDefault(QDir::toNativeSeparators(QFileInfo(answer.path).absoluteFilePath()));
}

void CCPrefOutput::ZSPopupColorProfile_Open()
{
    ZSPopupColorProfile()->Options = {QStringLiteral("sRGB"), QStringLiteral("Adobe RGB (1998)")};
}

void CCPrefOutput::ZSPopupMixItUp_Open()
{
    ZSPopupMixItUp()->Options = {QStringLiteral("New ( cycle possible designs )"),
                                 QStringLiteral("Original ( cycle image placement )")};
}

void CCPrefOutput::ZSPopupZeelDefaults_Open()
{
    ZSPopupZeelDefaults()->Options = {QStringLiteral("Zeel as spreads"), QStringLiteral("Zeel as pages")};
}

void CCPrefOutput::ZSPopupZeelFormat_Open()
{
    ZSPopupZeelFormat()->Options = {QStringLiteral("Zeel as JPGs"), QStringLiteral("Zeel as PDFs")};
}

void CCPrefOutput::ZSPopupColorProfile_Change(const QString& text)
{
    if (FolvaneProject* album = paneOpenAlbum())
        album->setRtColorProfile(text);
}

void CCPrefOutput::ZSPopupZeelDefaults_Change(const QString& text)
{
    if (FolvaneProject* album = paneOpenAlbum())
        album->setRtzeelas(OutputChoices::zeelAsStored(text));
}

void CCPrefOutput::ZSPopupZeelFormat_Change(const QString& text)
{
    if (FolvaneProject* album = paneOpenAlbum())
        album->setRtzeelasFormat(OutputChoices::zeelFormatStored(text));
}

void CCPrefOutput::VQCheckBoxFirstLastpage_valuedChanged()
{
    if (FolvaneProject* album = paneOpenAlbum())
        album->setRtstartrightendleft(OutputChoices::flagText(VQCheckBoxFirstLastpage()->state()));
}

void CCPrefOutput::TextFieldimageQuality_KeyDownText(const QString& key)
{
    const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code == 9 || code == 3 || code == 13)
        WQSliderImageQuality()->setValue(Globals::leadingNumber(TextFieldimageQuality()->textDefault()));
}

void CCPrefOutput::TextFieldimageQuality_LostFocusTextField()
{
    const double typed = Globals::leadingNumber(TextFieldimageQuality()->textDefault());
    if (typed != WQSliderImageQuality()->value())
        WQSliderImageQuality()->setValue(typed);
}

void CCPrefOutput::WQSliderImageQuality_ValueChanged()
{
    TextFieldimageQuality()->setTextDefault(OutputChoices::wholeNumberText(WQSliderImageQuality()->value()));
}
