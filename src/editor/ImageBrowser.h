#pragma once
// The project image strip: the album's image thumbnails in rows under the
// editor's canvas, scrolled vertically by the editor's scroll bar. It
// imports files (thumbnails decoded on worker threads, cells added in order
// on the GUI thread), sorts, selects, marks or hides the images the design
// uses, hands files out by drag and drop and takes dropped files and folders
// in. The editor panel handles its events.
#include "widgets/grid/WQCell.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;
class StripImport;
struct StripThumbnail;

class ImageBrowser : public QWidget {
    Q_OBJECT
public:
    explicit ImageBrowser(QWidget* parent = nullptr);
    ~ImageBrowser() override;

    qint64 cellWidth = 80;
    bool hideUsed = true;
    bool hideUsedImages = false;
    bool updateHideUsedImages = true;
    QString LastUsedSortOrder = QStringLiteral("fileName");
    qint64 lastSelectedIndex = -1;
    qint64 lastBufferWidth = 0;
    // Every cell, index 0 first, hidden ones included.
    QList<WQCellRef> cells;
    qint64 cellCount() const { return cells.size(); }

    // The vertical scroll position; a new value redraws the strip.
    qint64 scrollValue() const { return m_scrollValue; }
    void setScrollValue(qint64 value);

    // Raises Open once: when the strip is first shown, or earlier when the
    // panel opens before the strip has been shown. The strip then takes
    // dropped JPEG files and folders and draws itself.
    void open();

    // --- import ---
    // Imports image files in the given order; files the strip already holds
    // (or is importing) are passed over. Returns at once: the thumbnails
    // are decoded on worker threads and each new file becomes a cell, raising
    // ImageAdded; ImageAddedProgress tells how many files are in, after the
    // first and at most every tenth of a second (StripImport), and
    // ImageAddedProgressDone comes once at the end.
    // `names` (parallel to files, optional) are the cells' captions.
    void AddImages(const QStringList& files, bool addToAlbum, const QStringList& names = {});
    bool importing() const;
    // Stops the imports under way: no further cells come; the current
    // import still raises ImageAddedProgressDone.
    void cancelImports();
    // Runs the event loop until every import asked for has ended.
    void waitForImports();
    // What an import said of one of its files (a whole sentence).
    struct ImportProblem {
        QString path;
        QString text;
    };
    // From now on what the imports say of their files at their end is kept
    // for the caller, who tells it in a message of its own (a drop from the
    // file manager), instead of being told in a box.
    void keepImportProblems();
    // What was kept since; from now on the imports tell it themselves again.
    QList<ImportProblem> takeImportProblems();
    // What stopped imports had not taken in yet, import by import.
    struct ImportsLeft {
        struct Files {
            QStringList paths;
            QStringList names;
            bool addToAlbum = false;
        };
        QList<Files> imports;
        bool isEmpty() const { return imports.isEmpty(); }
    };
    // Stops the imports under way (cancelImports), waits until the one
    // under way has ended, and gives back what they had not taken in.
    ImportsLeft stopImports();
    // Goes on with imports stopped: each is asked for again, in its order.
    void resumeImports(const ImportsLeft& left);
    // Decoding threads of the import.
    int importThreads() const;

    // --- cells ---
    // Puts a new, unselected cell for `file` in place of the first cell
    // whose path is oldPath (ignoring case); a file not held is added first.
    // The picture is read at once: "Small" when small, else "Medium" scaled
    // to the strip's height.
    void replaceImage(const QString& oldPath, const QString& file, bool small);
    // The same with the file's thumbnail loaded already (at "Medium" when
    // not small).
    void replaceImage(const QString& oldPath, StripThumbnail thumb, bool small);
    void sortDate(bool ascending);
    void sortFileName(bool ascending);
    void ClearSelection();
    // Selects every cell shown (while used images are hidden, only those
    // not yet in the design); the last cell becomes the last selected.
    void selectAll();
    // The index in `cells` of the first cell whose path equals path
    // (ignoring case), -1 when none. Found through an index of the paths,
    // kept up with the cells appended and made again after any other change
    // to `cells`: a long album asks for each photo of each spread its strip
    // shows.
    qint64 indexOfPath(const QString& path) const;
    // How many cells the lookups by path have looked at since the strip was
    // made: the work a test sets against the number of cells.
    qint64 cellsLookedAt() const { return m_cellsLookedAt; }
    // True when the open album's design uses the cell's file; false for no
    // cell. Throws NilObjectException when no album is open.
    bool isUsed(const WQCellRef& cell) const;
    // The cells drawn: every cell, or while used images are hidden those the
    // design did not use when the list was last rebuilt.
    QList<WQCellRef> shownCells() const;
    // The used mark of a cell as last drawn.
    bool markedUsed(const WQCellRef& cell) const;
    // The shown cell at a point of the strip, null when none.
    WQCellRef cellAt(const QPoint& point) const;
    QList<WQCellRef> selectedCells() const;

    // --- drawing ---
    // Rebuilds the offscreen picture at the strip's size (times the screen's
    // scale); callers follow it with a repaint.
    void drawBuffer();
    // The visible cells drawn into a fresh picture of the strip's size.
    QImage drawViewable();
    // The offscreen picture; null until first drawn.
    const QImage& buffer() const { return m_buffer; }
    int drawBufferCount() const { return m_drawBufferCount; }
    // The largest useful scroll position for the current size and cells.
    qint64 scrollMaximum() const;

    // --- the editor's handlers of the strip's answering events ---
    // Fills the empty base menu; true shows no menu.
    std::function<bool(QMenu& base, int x, int y)> constructContextualMenu;
    // The chosen entry's caption.
    std::function<bool(const QString& caption)> contextualMenuAction;
    // x, y, horizontal and vertical wheel units (positive: towards the end);
    // true when used.
    std::function<bool(int x, int y, int deltaX, int deltaY)> mouseWheel;
    // Whole notches of a mouse wheel, positive towards the end of the strip:
    // answered true when they were used. Without it, notches go to
    // mouseWheel as wheel units.
    std::function<bool(int notches)> mouseWheelNotches;

signals:
    void Open();
    void ScrollMaxChange(qint64 maximum);
    void ImageAdded(const QString& path, bool flag);
    void ImageAddedProgress(qint64 current, qint64 total);
    void ImageAddedProgressDone();
    void MouseEnter();
    // A double-click anywhere on the strip: the source-image viewer opens on
    // the first selected cell.
    void DoubleClick();
    // An imported file whose EXIF block holds no readable orientation.
    void ImageWithoutOrientation(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct ImportOrder {
        bool addToAlbum = false;
        int problemsBefore = 0;
    };
    void takeThumbnail(const StripThumbnail& thumb, const QString& name);
    void importFinished();
    WQCellRef makeCell(const StripThumbnail& thumb, const QString& name) const;
    void refreshUsedMarks();
    int columns() const;
    QRect cellRect(qsizetype shownIndex) const;
    // Cells: the cells shown changed; ScrollRange: only how far the strip
    // scrolls may have.
    enum class Redraw { Cells, ScrollRange };
    void scheduleRedraw(Redraw what);
    // Tells ScrollMaxChange when the largest scroll position changed.
    void noteScrollMaximum();
    void startDragOut();
    // Brings the index of the paths up to `cells`: the cells appended since
    // are added; any other change (told by the count, the first and the last
    // cell, or `whole`) makes it again.
    void updatePathIndex(bool whole) const;

    StripImport* m_import = nullptr;
    QList<ImportOrder> m_importOrders;
    QList<ImportProblem> m_importProblems;
    bool m_keepImportProblems = false;
    QList<ImportProblem> m_keptImportProblems;
    QImage m_buffer;
    bool m_opened = false;
    int m_drawBufferCount = 0;
    qint64 m_scrollValue = 0;
    int m_wheelEighths = 0; // a fine wheel's turn not yet a whole notch
    qint64 m_lastScrollMax = -1;
    QList<WQCellRef> m_unusedCells;
    QSet<const WQCell*> m_usedMarks;
    // The images the design uses, taken once for an import's new cells
    // (each import's end looks at every mark again).
    std::optional<QSet<QString>> m_usedDuringImport;
    bool m_redrawScheduled = false;
    bool m_redrawCells = false; // the redraw scheduled draws the cells
    // Each path's first index in `cells`, by the path folded as a
    // comparison ignoring case folds it, and the cells it was made from.
    struct PathIndex {
        QHash<QString, qint64> first;
        qsizetype size = 0;
        const WQCell* firstCell = nullptr;
        const WQCell* lastCell = nullptr;
    };
    mutable PathIndex m_paths;
    mutable qint64 m_cellsLookedAt = 0;
    QPoint m_pressPoint;
    bool m_pressed = false;
    WQCellRef m_pressedCell;
};
