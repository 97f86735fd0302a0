#pragma once
// The look and hover of the drop-down choice controls: the current text in
// the theme's font, a small filled triangle at the right end and a thin
// rounded frame, all in controlColor, with no background of their own.
// The colour follows the theme's text colours: regular at rest, light under
// the pointer. The control opens (takes the theme colour, then raises Open)
// when it is first polished.
#include <QColor>
#include <QString>
#include <QWidget>

class PopupLook : public QWidget {
    Q_OBJECT
public:
    explicit PopupLook(QWidget* parent = nullptr);

    QColor controlColor = QColor(0x66, 0x66, 0x66);

    QString CurrentText() const { return mCurrentText; }
    // Stores the text and redraws; raises nothing.
    void setCurrentText(const QString& text);
    // Raises Change with the current text.
    virtual void fireChange();

signals:
    void Change(const QString& text);
    void Open();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Takes the colour of where the pointer is now: after a menu the pointer
    // may have left without the control being told.
    void followPointer();

    QString mCurrentText;
};
