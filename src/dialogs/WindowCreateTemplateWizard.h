#pragma once
// The template wizard ("Create a new Template"): the photographer types how
// many images go into each column (or row) of the editor's current group,
// sees the running total against the group's image count and a preview of
// the arrangement as grey boxes, and OK stores the arrangement among their
// own layout strings and gives it to the group. Window-modal; one at a time.
#include <QDialog>
#include <QImage>
#include <QPointer>

class QLabel;
class QLineEdit;
class ZSButtonPicture;
class ZSLabelHeading;
class ZSRadioBox;
class ccZeel;

class WindowCreateTemplateWizard : public QDialog {
    Q_OBJECT
public:
    explicit WindowCreateTemplateWizard(QWidget* parent = nullptr);
    ~WindowCreateTemplateWizard() override;

    // The open wizard, else a new one (parented to parent).
    static WindowCreateTemplateWizard* instance(QWidget* parent);

    QPointer<ccZeel> ccs;
    qint64 imagecount = 0;
    QImage previewImage;

    // Fills the counts field for imagecount, which runs the total and the
    // preview as typing does.
    void setup();
    // The layout string of the counts as typed (columns or rows).
    QString convertToLayoutString() const;
    // Lays the counts out as grey boxes into previewImage when the total
    // matches; the layout code goes in as an argument, the program-wide
    // current code is left alone.
    void DrawZGPreview();

    void RadioButtonCol_valuedChanged();
    void RadioButtonRows_valuedChanged();
    void TextField2_TextChange();
    void ZSButtonPicture1_Action(); // OK
    void ZSButtonPicture2_Action(); // Cancel

    ZSRadioBox* RadioButtonCol() const { return m_columns; }
    ZSRadioBox* RadioButtonRows() const { return m_rows; }
    QLabel* LabelInstructions() const { return m_instructions; }
    QLineEdit* TextField2() const { return m_counts; }
    QLabel* TextField1() const { return m_total; }
    QLabel* Labelimagecountwarning() const { return m_warning; }
    QWidget* Canvas1() const { return m_canvas; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_ok; }
    ZSButtonPicture* ZSButtonPicture2() const { return m_cancel; }

private:
    ZSRadioBox* m_columns;
    ZSRadioBox* m_rows;
    QLabel* m_instructions;
    QLineEdit* m_counts;
    QLabel* m_total;
    QLabel* m_warning;
    QWidget* m_canvas;
    ZSButtonPicture* m_ok;
    ZSButtonPicture* m_cancel;
};
