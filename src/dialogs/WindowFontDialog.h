#pragma once
// The text-box dialog ("Fonts"): a floating window that does not block the
// editor, with which the user adds a text box to the editor's current spread
// or changes one: text, font, size, bold, italic, underline, alignment, line
// spacing and colour, on a live sample whose box size is measured from the
// text. A new box reaches the spread on OK; an edited box follows every
// change at once, and Cancel puts it back as it was when the dialog opened.
// A new dialog is made for every opening; it goes when it is closed.
//
// The controls the user never sees are kept as plain state: the size text,
// the box's width and height texts, the alignment switches, the line
// spacing and the automatic-sizing switch.
#include "editor/EditorWindows.h"
#include "model/Color.h"
#include "model/TextPicture.h"
#include "model/UndoHistory.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <memory>

class QListWidget;
class QTextEdit;
class Spread;
class ZSButtonPicture;
class ZSPopupFake;
class ccZeel;

class WindowFontDialog : public QWidget, public TextBoxDialog {
    Q_OBJECT
public:
    explicit WindowFontDialog(QWidget* parent = nullptr);
    ~WindowFontDialog() override;

    // ---- state (set by the opener before setup) ----
    QPointer<ccZeel> ccs;
    std::shared_ptr<Spread> spreadToEdit;
    qint64 txtIndexToEdit = -1;
    Color borderColor = Color::rgb(0, 0, 0);
    // ---- state of the dialog ----
    bool newText = true;
    bool shouldUpdateSample = true;
    QString convertedText;
    Color textCol = Color::rgb(0, 0, 0);
    bool boldBool = false;
    bool italicBool = false;
    bool underlineBool = false;
    bool autosizeBool = true;
    qint64 oldWidth = 0;
    bool fontcolormouseover = false;
    // The off-screen controls, as the state they hold.
    QString TextFieldFontSize;
    QString TextFieldWidth;
    QString TextFieldHeight;
    bool BevelButtonLeft = false;
    bool BevelButtonCenter = true;
    bool BevelButtonRight = false;
    QString lineSpacingText = QStringLiteral("1"); // the hidden line-spacing pop-up
    // The box being edited, held itself: nothing is written once it has
    // left the spread. Null for a new box until OK stores it.
    TextPicturePtr editedBox;

    // Text measurement: the width of a text and the ascent of a font whose
    // size is in pixels (a point is a pixel). Tests may replace them.
    using WidthMeasure = std::function<double(const QFont& font, const QString& text)>;
    using AscentMeasure = std::function<double(const QFont& font)>;
    WidthMeasure measureWidth;
    AscentMeasure measureAscent;
    // What a new dialog starts with; empty: the font's own metrics.
    static WidthMeasure& newDialogsMeasureWidth();
    static AscentMeasure& newDialogsMeasureAscent();

    // TextBoxDialog
    void setup() override;
    void showWindow() override;
    void closeWindow() override;

    int getMaxFontSizeForSpread();
    void mapToSpread();
    void UpdateSample(bool fromSetup);

    // What the empty sample area shows until the photographer types.
    static QString sampleHint();

    // ---- visible controls ----
    QTextEdit* TextFieldSample() const { return m_sample; }
    ZSPopupFake* ZSPopupFonts() const { return m_fonts; }
    ZSPopupFake* ZSPopupFontSizes() const { return m_sizes; }
    QListWidget* ListboxFontName() const { return m_fontList; }
    QListWidget* ListboxFontSize() const { return m_sizeList; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_cancel; }
    ZSButtonPicture* ZSButtonPicture2() const { return m_ok; }
    ZSButtonPicture* ZSButtonPictureBold() const { return m_bold; }
    ZSButtonPicture* ZSButtonPictureItalic() const { return m_italic; }
    ZSButtonPicture* ZSButtonPictureUnderline() const { return m_underline; }
    ZSButtonPicture* ZSButtonPictureAlignLeft() const { return m_alignLeft; }
    ZSButtonPicture* ZSButtonPictureAlignCenter() const { return m_alignCenter; }
    ZSButtonPicture* ZSButtonPictureAlignRight() const { return m_alignRight; }
    ZSButtonPicture* ZSButtonPictureLineSpace() const { return m_lineSpace; }
    QWidget* Canvas1() const { return m_swatch; }

    // ---- handlers ----
    void ZSButtonPicture1_Action(); // Cancel
    void ZSButtonPicture2_Action(); // OK
    void ZSButtonPictureAlign_Action(ZSButtonPicture* chosen);
    void ZSButtonPictureLineSpace_Action();
    void Canvas1_MouseUp();
    void Canvas1_Paint(QPainter& g);
    void ZSPopupFonts_MouseDown();
    void ZSPopupFontSizes_MouseDown();
    void ListboxFontName_Change();
    void ListboxFontSize_Change();
    // Returns whether the key was consumed.
    bool ListboxFontName_KeyDown(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFont measuringFont(double size) const;
    void fillSizes(int largest, const std::function<bool(int size)>& selects);
    void fillFonts(const std::function<bool(const QString& name)>& selects);
    // Selects the desktop's general font (or the first listed) and shows it.
    void chooseDefaultFont();
    void showStyleStates();
    void faceClicked(ZSPopupFake* face, QListWidget* list, bool focus);
    void listChanged(ZSPopupFake* face, QListWidget* list);
    bool editsExistingBox() const;

    QTextEdit* m_sample;
    ZSPopupFake* m_fonts;
    ZSPopupFake* m_sizes;
    ZSButtonPicture* m_cancel;
    ZSButtonPicture* m_ok;
    ZSButtonPicture* m_bold;
    ZSButtonPicture* m_italic;
    ZSButtonPicture* m_underline;
    ZSButtonPicture* m_alignLeft;
    ZSButtonPicture* m_alignCenter;
    ZSButtonPicture* m_alignRight;
    ZSButtonPicture* m_lineSpace;
    QWidget* m_swatch;
    QListWidget* m_sizeList;
    QListWidget* m_fontList;
    // What Cancel puts back: the box as it was at opening and the state
    // recorded then.
    std::optional<TextPicture> m_openingBox;
    UndoRedoStatePtr m_previousText;
    bool m_closed = false;
};
