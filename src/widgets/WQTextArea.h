#pragma once
// A multi-line text field whose background becomes the theme's light
// background when it opens; text colour, font, border and scroll bars stay
// as its holder set them.
#include <QTextEdit>

class WQTextArea : public QTextEdit {
    Q_OBJECT
public:
    explicit WQTextArea(QWidget* parent = nullptr);

    QColor BackgroundColor() const;
    void setBackgroundColor(const QColor& color);

protected:
    bool event(QEvent* event) override;
};
