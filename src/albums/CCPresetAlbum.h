#pragma once
// The form that makes an album of one of a supplier's preset sizes: the
// user names the album, picks the album company, one of its sizes and the
// number of spreads, and sees the size drawn to scale. On the home screen's
// new-album panel its create button makes the album and opens it in the
// editor; in the change-album-size window (resize mode, after setup) its OK
// button moves the open album's design to the chosen size and its Cancel
// button closes the window.
//
// Hidden value holders carry the chosen size between the pop-ups, the
// preview and the create and resize routines: page width, page height and
// trim in inches, resolution as a whole number.
#include <QWidget>
#include <memory>

class CCTextFieldSmall;
class PaintedCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class WQButton;
class ZSButtonPicture;
class ZSLabelStandard;
class ZSPopup;
struct Supplier;
class SupplierAlbum;

class CCPresetAlbum : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 395;
    static constexpr int DesignHeight = 494;

    explicit CCPresetAlbum(QWidget* parent = nullptr);
    ~CCPresetAlbum() override;

    // Raised while a company or size choice fills the form.
    bool changingSizesByCode = false;
    // The supplier shown in the company pop-up, and the size chosen in the
    // size pop-up (null until one is chosen).
    std::shared_ptr<Supplier> currentSupplier;
    std::shared_ptr<SupplierAlbum> currentSupplierAlbum;
    // While true, setup leaves the form in new-album mode.
    bool forNewAlbum = false;
    // The chosen size's spread limits; 0: none.
    qint64 maxSpreadCount = 0;
    qint64 minSpreadCount = 0;
    // The unit the preview labels the size in ("inches" or "cm"); empty
    // until the preview has painted once.
    QString units;

    // Controls, in creation order.
    QWidget* Rectangle1() const { return m_rectangle; }
    ZSPopup* ZSPopupAlbumCompanies() const { return m_companies; }
    ZSPopup* ZSPopupAlbumSizes() const { return m_sizes; }
    ZSPopup* ZSPopupSpreadCount() const { return m_spreadCount; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_create; }
    ZSLabelStandard* Label10() const { return m_spreadsLabel; }
    ZSLabelStandard* Label2() const { return m_nameLabel; }
    CCTextFieldSmall* TextFieldName() const { return m_name; }
    QLabel* LabelTrimUnits() const { return m_trimUnits; }
    QLabel* Label6() const { return m_trimLabel; }
    QLabel* Label7() const { return m_dimensionsLabel; }
    QLabel* LabelWidthUnits11111() const { return m_times; }
    QLineEdit* TextFieldWidth() const { return m_width; }
    QLineEdit* TextFieldHeight() const { return m_height; }
    QComboBox* PopupMenuUnits1() const { return m_unitsMenu; }
    QLineEdit* TextFieldTrim() const { return m_trim; }
    WQButton* WQButton1() const { return m_createToo; }
    QLabel* Label9() const { return m_dpiLabel; }
    QLabel* LabelTrimUnits1() const { return m_dpiUnits; }
    QLineEdit* TextFieldDPI() const { return m_dpi; }
    QComboBox* PopupMenuSpreadCount1() const { return m_spreadCountMenu; }
    QComboBox* PopupMenuAlbumSupplier1() const { return m_supplierMenu; }
    QComboBox* PopupMenuAlbumSizes1() const { return m_sizesMenu; }
    PaintedCanvas* Canvas1() const { return m_canvas; }
    ZSButtonPicture* ZSButtonPictureOK() const { return m_ok; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }
    QLabel* Label3() const { return m_companyLabel; }

    // Selection (company, size, spread count).
    void ZSPopupAlbumCompanies_Change(const QString& text);
    void ZSPopupAlbumSizes_Change(const QString& text);
    void ZSPopupSpreadCount_Change(const QString& text) {}
    // Name and value fields, create buttons.
    void TextFieldName_KeyDownText(const QString& key);
    void ZSButtonPicture1_Action();
    void WQButton1_action();
    // Resize mode.
    void ZSButtonPictureOK_Action();
    void ZSButtonPictureCancel_Action();
    // Draws the preview and decides units.
    void Canvas1_Paint(class QPainter& g);

    // Lists the catalogue's companies and restores the last company and
    // size; run when the form opens and after a catalogue download.
    void OpenSequence();
    // The form is shown again: the company and the size shown raise their
    // Change once more, keeping the size the user chose.
    void reshowChoices();
    // Switches to resize mode unless forNewAlbum.
    void setup();
    // Fills the form from the open album; with none, says so and closes the
    // form (false then).
    bool populateAlbumDetails();
    // Makes a new album of the chosen size and opens it in the editor.
    void rezorAlbumtime();
    // Moves the open album's design to the chosen size. False when nothing
    // was changed.
    bool rezorAlbumtimeResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QLineEdit* makeHolder(const char* name, int left, int top, const QString& text, const QString& pattern);
    QLabel* makeHiddenLabel(const char* name, int left, int top, int width, const QString& text);
    void repaintPreview();
    void fillSpreadCounts(const SupplierAlbum& size);
    void rememberChoices();
    // The display unit for an album made or resized now ("inches" or "mm").
    QString albumUnits();
    // The number at the start of a holder's text (0 when none).
    static double holderNumber(const QLineEdit* holder);

    QWidget* m_rectangle = nullptr;
    ZSPopup* m_companies = nullptr;
    ZSPopup* m_sizes = nullptr;
    ZSPopup* m_spreadCount = nullptr;
    ZSButtonPicture* m_create = nullptr;
    ZSLabelStandard* m_spreadsLabel = nullptr;
    ZSLabelStandard* m_nameLabel = nullptr;
    CCTextFieldSmall* m_name = nullptr;
    QLabel* m_trimUnits = nullptr;
    QLabel* m_trimLabel = nullptr;
    QLabel* m_dimensionsLabel = nullptr;
    QLabel* m_times = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QComboBox* m_unitsMenu = nullptr;
    QLineEdit* m_trim = nullptr;
    WQButton* m_createToo = nullptr;
    QLabel* m_dpiLabel = nullptr;
    QLabel* m_dpiUnits = nullptr;
    QLineEdit* m_dpi = nullptr;
    QComboBox* m_spreadCountMenu = nullptr;
    QComboBox* m_supplierMenu = nullptr;
    QComboBox* m_sizesMenu = nullptr;
    PaintedCanvas* m_canvas = nullptr;
    ZSButtonPicture* m_ok = nullptr;
    ZSButtonPicture* m_cancel = nullptr;
    QLabel* m_companyLabel = nullptr;
};
