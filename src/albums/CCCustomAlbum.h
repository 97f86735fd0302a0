#pragma once
// The form that describes an album of custom size: name, page width and
// height in millimetres or inches, trim, resolution and number of spreads,
// with a live preview of the shape. On the home screen's new-album panel its
// Create button makes the album and opens it in the editor; in the
// change-album-size window (resize mode, after setup) its OK button gives
// the open album the new size and its Cancel button closes the window.
#include <QWidget>

class CCTextFieldSmall;
class PaintedCanvas;
class QLabel;
class ZSButtonPicture;
class ZSLabelStandard;
class ZSLabelStandardSmall;
class ZSPopup;

class CCCustomAlbum : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 395;
    static constexpr int DesignHeight = 494;

    explicit CCCustomAlbum(QWidget* parent = nullptr);

    // Mode flag read by setup: while true, setup leaves the form in
    // new-album mode.
    bool forNewAlbum = false;
    // Whether the entered size can be made into an album; every paint of the
    // preview rewrites it.
    bool validSize = true;

    QWidget* Rectangle1() const { return m_rectangle; }
    ZSPopup* ZSPopupSpreadCount() const { return m_spreadCount; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_create; }
    ZSLabelStandardSmall* LabelTrimUnits() const { return m_trimUnits; }
    ZSPopup* ZSPopupUnits() const { return m_units; }
    CCTextFieldSmall* TextFieldName() const { return m_name; }
    CCTextFieldSmall* TextFieldWidth() const { return m_width; }
    CCTextFieldSmall* TextFieldHeight() const { return m_height; }
    CCTextFieldSmall* TextFieldTrim() const { return m_trim; }
    CCTextFieldSmall* TextFieldDPI() const { return m_dpi; }
    PaintedCanvas* Canvas1() const { return m_canvas; }
    ZSButtonPicture* ZSButtonPictureOK() const { return m_ok; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }

    // Handlers.
    void ZSButtonPicture1_Action();
    void ZSPopupUnits_Change(const QString& text);
    void TextFieldName_KeyDownText(const QString& key);
    void ZSButtonPictureOK_Action();
    void ZSButtonPictureCancel_Action();

    // Restores the last-used entries and offers 10 to 100 spreads; run once
    // when the form is made.
    void Event_Open();
    // Switches to resize mode unless forNewAlbum: fills the form from the
    // open album and shows OK and Cancel in place of Create.
    void setup();
    // Fills the form from the open album; with none, says so and closes the
    // form. False when it closed the form.
    bool populateAlbumDetails();
    // Makes a new album of the entered size with empty spreads and opens it
    // in the editor.
    void rezorAlbumtime();
    // Gives the open album the entered size and refits its design. False
    // (after a message) when an entry is refused; nothing has changed then.
    bool rezorAlbumtimeResize();

    // Paints the preview and rewrites validSize.
    void Canvas1_Paint(class QPainter& g);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCTextFieldSmall* makeField(int left, int top, int width, const QString& text, const char* name);
    void repaintPreview();
    void storeLastUsedEntries();

    QWidget* m_rectangle = nullptr;
    ZSPopup* m_spreadCount = nullptr;
    ZSButtonPicture* m_create = nullptr;
    ZSLabelStandardSmall* m_trimUnits = nullptr;
    ZSPopup* m_units = nullptr;
    CCTextFieldSmall* m_name = nullptr;
    CCTextFieldSmall* m_width = nullptr;
    CCTextFieldSmall* m_height = nullptr;
    CCTextFieldSmall* m_trim = nullptr;
    CCTextFieldSmall* m_dpi = nullptr;
    PaintedCanvas* m_canvas = nullptr;
    ZSButtonPicture* m_ok = nullptr;
    ZSButtonPicture* m_cancel = nullptr;
};
