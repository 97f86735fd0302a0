#pragma once
// What the two album forms (custom size and a supplier's preset size) have
// in common: their ground, preview surface and picture buttons, the spread
// counts they offer, the checks of a typed size, the album name's warning,
// and the resize mode the change-album-size window puts them in.
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class CCTextFieldSmall;
class FolvaneProject;
class PaintedCanvas;
class QImage;
class QPainter;
class ZSButtonPicture;
class ZSPopup;

namespace AlbumFormParts {

// The forms' light grey, behind their entries and their previews.
inline const QColor kFormGround(0xF2, 0xF2, 0xF2);

// The spread counts a form offers when the size sets no limits of its own.
constexpr int kFewestSpreads = 10;
constexpr int kMostSpreads = 100;

// The text of a preference; empty without a preference store.
QString preference(const char* key);

// ------------------------------------------------------------ set-up

// The filled panel (Rectangle1) in the forms' grey over the design size.
QWidget* makeGround(QWidget* form, QSize designSize);

// The preview's surface (Canvas1) under the entries; paint draws it.
PaintedCanvas* makePreviewCanvas(QWidget* form, std::function<void(QPainter&)> paint);

// A label of one line of the form's text, 23 pixels high.
template <typename Label>
Label* makeLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& text)
{
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, 23);
    label->setText(text);
    return label;
}

// The width of the custom form's size fields (width, height, trim, DPI):
// the design's 50 pixels, or what `field`'s font needs to show a size of
// the resize form whole (its significant digits in the font's widest digit,
// and the point) where the desktop's font is wider than the design's.
int sizeFieldWidth(const CCTextFieldSmall& field);

// A button showing one picture whatever the pointer does.
ZSButtonPicture* makePictureButton(QWidget* parent, const char* name, QRect at, const QImage& face,
                                   const QColor& ground, bool shown);

// Offers the counts first to last and picks the remembered one
// ("lastAlbumSpreadCount") when it is among them, else the first: an album
// is never made without spreads.
void offerSpreadCounts(ZSPopup& popup, qint64 first, qint64 last);

// ------------------------------------------------------------ entries

// A key typed into the album name that cannot stand in a file name is warned
// about; it still goes into the field.
void warnOfUnfitNameKey(const QString& key);

// False, after asking for one, for an album without a name.
bool nameEntered(const QString& name);
// False, after saying which entry is missing, for a page width or height
// that is not above 0.
bool pageSizeEntered(double width, double height);
// False, after saying so, for a resolution that is not above 0: an album of
// no resolution would measure nothing.
bool resolutionEntered(double dpi);

// ------------------------------------------------------------ resize mode

// Create gives way to OK and Cancel, which move up into its row.
void showResizeButtons(QWidget* create, QWidget* ok, QWidget* cancel);

// Says that there is no open album to give another size.
void sayNoAlbumToResize();

// The open album the form is filled in from; without one it says so, hides
// and deletes the form and answers null.
FolvaneProject* albumToResize(QWidget* form);

// The name field takes the focus with its text selected.
void selectName(CCTextFieldSmall* name);

// The question asked before a resize: the warning that it cannot be undone,
// the note on the album's spreads when there is one, and whether to go on.
QString resizeQuestion(const QString& spreadsNote = QString());

// Closes the window the form stands in (the change-album-size window); a
// form that is a window of its own stays.
void closeHostWindow(QWidget* form);

} // namespace AlbumFormParts
