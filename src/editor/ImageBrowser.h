#pragma once
// The project image strip: the album's image thumbnails in a row along the
// bottom of the editor. Only what the editor panel itself needs is here so
// far (its settings, its offscreen picture and its events); the strip's own
// cells, import and menus are added by the image strip's work.
#include <QImage>
#include <QString>
#include <QWidget>

class ImageBrowser : public QWidget {
    Q_OBJECT
public:
    explicit ImageBrowser(QWidget* parent = nullptr);

    qint64 cellWidth = 80;
    bool hideUsed = true;
    bool hideUsedImages = false;
    bool updateHideUsedImages = true;
    QString LastUsedSortOrder = QStringLiteral("fileName");
    qint64 lastSelectedIndex = -1;
    qint64 scrollValue = 0;
    qint64 lastBufferWidth = 0;
    // Number of thumbnail cells the strip holds.
    qint64 cellCount() const { return 0; }

    // Raises Open once: when the strip is first shown, or earlier when the
    // panel opens before the strip has been shown.
    void open();

    // Rebuilds the offscreen picture at the strip's size (times the screen's
    // scale); callers follow it with a repaint.
    void drawBuffer();
    const QImage& buffer() const { return m_buffer; }
    int drawBufferCount() const { return m_drawBufferCount; }

signals:
    void Open();
    void ScrollMaxChange(qint64 maximum);
    void ImageAdded(const QString& path, bool flag);
    void ImageAddedProgress(qint64 current, qint64 total);
    void ImageAddedProgressDone();
    void MouseEnter();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_buffer;
    bool m_opened = false;
    int m_drawBufferCount = 0;
};
