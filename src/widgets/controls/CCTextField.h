#pragma once
// Flat entry fields: a container that holds one borderless single-line text
// field, TextField1, on a filled background of the same colour. Hosts give
// it a cue text, a default text and the password mode, and hear of text
// changes and focus through the container's events. CCTextField is the
// 30-point grey variant; CCTextFieldSmall the 23-point white one, which also
// passes on key presses and the loss of focus.
#include <QColor>
#include <QLineEdit>
#include <QWidget>

class CCTextFieldBase : public QWidget {
    Q_OBJECT
public:
    QLineEdit* TextField1() const { return m_field; }

    // The fill colour while OverrideBGColor is true; writing does not repaint.
    QColor bgcolor() const { return mbgcolor; }
    void setBgcolor(const QColor& colour) { mbgcolor = colour; }
    QString cueTextDefault() const { return mcueTextDefault; }
    void setCueTextDefault(const QString& cue);
    // Write-only: masks (true) or shows (false) the typed characters; a
    // masked field has an eye at its end that shows and hides them again.
    void setPasswordField(bool password);
    // The inner field's current text, typing included.
    QString textDefault() const;
    virtual void setTextDefault(const QString& text);
    // The container width at which the inner field shows `text` whole with
    // the caret after it, at the field's font: the text's advance, what its
    // first and last glyphs reach beyond it, the field's text margins and
    // the pixels the field keeps free at its sides.
    int widthShowing(const QString& text) const;

    bool OverrideBGColor = false;
    // The container's own background, and whether the host chose it.
    QColor BackColor;
    bool HasBackColor = false;
    // The text last assigned through setTextDefault.
    QString mtextDefault;

signals:
    void GotFocusTextField();
    void Opening();
    void TextChanged();

protected:
    struct Design {
        int height;
        int fieldTop;
        int fieldHeight;
        QColor background;
    };
    CCTextFieldBase(const Design& design, QWidget* parent);
    // The application's text background taken at open.
    virtual QColor openingBackground() const = 0;
    virtual bool fieldEvent(QEvent* event);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Event_Open();

    QLineEdit* m_field;
    Design m_design;
    QColor mbgcolor = QColor(0, 0, 0);
    QString mcueTextDefault;
    bool m_opened = false;
};

class CCTextField : public CCTextFieldBase {
    Q_OBJECT
public:
    explicit CCTextField(QWidget* parent = nullptr);

protected:
    QColor openingBackground() const override;
};

class CCTextFieldSmall : public CCTextFieldBase {
    Q_OBJECT
public:
    explicit CCTextFieldSmall(QWidget* parent = nullptr);
    // Sets the text, then puts the caret at the start with nothing selected.
    void setTextDefault(const QString& text) override;

signals:
    // Raised before the field handles the key, which it always does after.
    void KeyDownText(const QString& key);
    void LostFocusTextField();

protected:
    QColor openingBackground() const override;
    bool fieldEvent(QEvent* event) override;
};
