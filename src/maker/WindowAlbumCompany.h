#pragma once
// The maker's catalogue editor "Album Supplier": loads one supplier's
// internal-use CSV into the list, adds that supplier to the local catalogue
// one version above the published one, and leads to the publisher. It has
// no close box and ignores Esc: it closes through "Close" (which asks while
// a publication is pending) or "Publish". The enabled "Publish" button is
// the window's one record that the local catalogue holds unpublished
// changes. Every handler reaches the controls through their accessors.
#include <QDialog>

class QKeyEvent;

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class WindowAlbumCompany : public QDialog {
    Q_OBJECT
public:
    explicit WindowAlbumCompany(QWidget* parent = nullptr);

    // The chosen CSV file (empty until chosen; a folder when one was).
    QString albumCSV;
    QString supplierName;
    QString supplierNameShort;

    QTableWidget* Listbox1() const;
    QLabel* Label1() const;
    QPushButton* PushButton1() const;
    QLabel* Label2() const;
    QPushButton* PushButtonCode() const;
    QLineEdit* TextField1() const;
    QLabel* Label3() const;
    QLineEdit* TextField2() const;
    QLabel* Label4() const;
    QCheckBox* CheckBox1() const;
    QFrame* Separator1() const;
    QPushButton* PushButtonPublish() const;
    QFrame* Separator2() const;
    QLabel* Label6() const;
    QLabel* Label7() const;
    QPushButton* PushButtonCancel() const;
    QLabel* Label8() const;
    QPushButton* Extract() const;

    void PushButton1_Action();
    void PushButtonCode_Action();
    void TextField1_TextChange();
    void CheckBox1_Action();
    void PushButtonPublish_Action();
    bool Label7_MouseDown(int x, int y);
    void Label7_MouseEnter();
    void Label7_MouseExit();
    void PushButtonCancel_Action();
    void Extract_Action();
    void Event_Open();


protected:
    // Esc does nothing: the window closes through its buttons only.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void Layout();
    template <typename T>
    T* control(const char* name) const;
    void showLocalVersion();
    void setLinkLook(bool hover);
};
