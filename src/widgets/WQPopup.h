#pragma once
// A compact drawn pop-up whose items are one comma-separated text. A press
// and release opens a menu of the items with a check mark at the current
// one; choosing an item makes it current and raises Change.
#include <QString>
#include <QWidget>

class WQPopup : public QWidget {
    Q_OBJECT
public:
    explicit WQPopup(QWidget* parent = nullptr);

    QString CommaSeperatedOptions;

    QString CurrentText() const { return mCurrentText; }
    // Stores the text and redraws; raises nothing.
    void setCurrentText(const QString& text);

signals:
    void Change();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString mCurrentText;
};
