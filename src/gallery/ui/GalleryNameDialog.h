#pragma once
// What the new-folder and new-gallery dialogs share: a name field, a
// description area, OK and Cancel, wording for the panel's current service,
// the bold line naming the row the item will be made in, the empty-name
// rule, window-modal opening on the gallery window's screen, and one create
// call at most.
#include "gallery/GalleryPanelHost.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QTextEdit;
class ZSButtonPicture;
class ZSLabelStandard;

class GalleryNameDialog : public QDialog {
    Q_OBJECT
public:
    // ccg: the panel the dialog works for. Setting it words the dialog.
    void setCcg(GalleryPanelHost* panel);
    GalleryPanelHost* ccg() const;

    QLineEdit* TextField1() const { return m_name; }
    QTextEdit* TextArea1() const { return m_description; }
    ZSLabelStandard* Label1() const { return m_label1; }
    ZSLabelStandard* Label2() const { return m_label2; }
    ZSButtonPicture* ZSButtonPictureOK() const { return m_ok; }
    ZSButtonPicture* ZSButtonPictureCancel() const { return m_cancel; }
    ZSLabelStandard* LabelParent() const { return m_parentLine; }

    void ZSButtonPictureOK_Action();
    void ZSButtonPictureCancel_Action();

public:
    // How one window of the kind is laid out and worded.
    struct Design {
        QSize size;
        QString title;
        QRect name, label1, label2, description, ok, cancel, parentLine;
        QString label1Text, label2Text, parentText;
        QString emptyNameMessage;
    };

protected:
    GalleryNameDialog(const Design& design, QWidget* parent);
    // The texts for the account's service; row is the selected row's text
    // (ampersands doubled, quoted), empty when none is selected.
    virtual void word(const QString& type, bool shootProof, const QString& quotedRow, bool rowSelected) = 0;
    virtual void create(GalleryPanelHost& panel, const QString& name, const QString& description) = 0;

    void showEvent(QShowEvent* event) override;

private:
    void Event_Open();

    QPointer<QWidget> m_panelGuard;
    GalleryPanelHost* m_panel = nullptr;
    QString m_emptyNameMessage;
    bool m_opened = false;
    QLineEdit* m_name;
    QTextEdit* m_description;
    ZSLabelStandard* m_label1;
    ZSLabelStandard* m_label2;
    ZSButtonPicture* m_ok;
    ZSButtonPicture* m_cancel;
    ZSLabelStandard* m_parentLine;
};
