#pragma once
// The image preview: one source image of the project image strip fitted to
// the usable area of a display, with its file name and its position among
// the strip's cells. The arrows step through the cells (a beep at either
// end), Escape, Return or a click close it, and the strip is redrawn then.
// There is at most one such window; closing destroys it.
#include <QImage>
#include <QPointer>
#include <QWidget>

class EventCanvas;
class ImageBrowser;
class PreviewPictures;
class WQButton;
struct PreviewPicture;

class WindowImagePreview : public QWidget {
    Q_OBJECT
public:
    // The one preview window: the open one, else a new one placed (by
    // Event_Open) on the display that holds most of it when it is made
    // over `near` (the strip's window).
    static WindowImagePreview* instance(QWidget* near = nullptr);
    static WindowImagePreview* existing();
    // The openers' four steps: the strip's cell at index shown, the window
    // brought to the front.
    static WindowImagePreview* open(ImageBrowser* strip, qint64 index);

    ~WindowImagePreview() override;

    // The whole content, window size times the display scale, in pixels.
    QImage buffer;
    qint64 currentCellIndex = 0;
    QPointer<ImageBrowser> ib;

    EventCanvas* Canvas1() const { return m_canvas; }
    WQButton* WQButton1() const { return m_button1; }
    WQButton* WQButton2() const { return m_button2; }
    PreviewPictures& pictures() const { return *m_pictures; }

    // Draws the cell at currentCellIndex into buffer: at once when its
    // picture is ready, else when it comes (the buffer keeps what it shows
    // meanwhile). Nothing to show: the plain ground.
    void setup();

    void Event_Open();
    // Qt key; true for the arrows.
    bool Event_KeyDown(int key);
    void Event_Close();

signals:
    // The cell at index is drawn into buffer and painted.
    void composed(qint64 index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WindowImagePreview();
    void pictureArrived(qint64 index);
    void compose(qint64 index, const PreviewPicture& picture);
    // The file of the cell at index, empty when there is none.
    QString cellFile(qint64 index) const;
    qint64 cellCount() const;
    void step(int by);

    EventCanvas* m_canvas = nullptr;
    WQButton* m_button1 = nullptr;
    WQButton* m_button2 = nullptr;
    PreviewPictures* m_pictures = nullptr;
    qint64 m_awaited = -1;
};
