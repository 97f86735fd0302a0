#pragma once
// The manager of the client e-mail templates, opened from the proofing
// panel's template pop-ups. It works on copies: each row of its list holds
// its own template, edits move between the fields and these copies as the
// selection changes, and only Save writes them to the preferences (after a
// check for mistyped merge tags), refreshes the panel's pop-ups and closes.
// Delete removes a stored template at once; Cancel drops every other edit.
#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

#include "prefs/EmailTemplate.h"

class CCKestrixUpload;
class QLineEdit;
class QTableWidget;
class WQTextArea;
class ZSButtonPicture;

class WindowEmailTemplates : public QDialog {
    Q_OBJECT
public:
    explicit WindowEmailTemplates(QWidget* parent = nullptr);

    // The panel whose pop-ups Save refreshes.
    QPointer<CCKestrixUpload> ccku;

    // The template the fields show, and the row it was taken from (-1 when
    // none, and after a delete).
    std::shared_ptr<EmailTemplate> currentEmailTemplate() const { return m_current; }
    int currentETListboxIndex() const { return m_currentIndex; }
    // The stored names as the list was filled.
    QStringList etNames;

    QTableWidget* Listbox1() const { return m_list; }
    QLineEdit* TextFieldEmailTemplateName() const { return m_name; }
    QLineEdit* TextFieldSubject() const { return m_subject; }
    QLineEdit* TextFieldCC() const { return m_cc; }
    WQTextArea* TextAreaBody() const { return m_body; }
    ZSButtonPicture* WQButtonSaveET() const { return m_save; }
    ZSButtonPicture* WQButtonCancel() const { return m_cancel; }
    ZSButtonPicture* WQButtonAddTemplate() const { return m_add; }
    ZSButtonPicture* WQButtonDeleteSpread() const { return m_remove; }

    // Selects a row (-1: none), as a click does.
    void selectRow(int row);
    // The row's template and the name it was stored under (empty for a row
    // added in this window).
    std::shared_ptr<EmailTemplate> rowTemplate(int row) const;

    void reloadETs();
    void addET();
    void mapValuesToCurrentTemplate();
    void Listbox1_Change();
    void TextFieldEmailTemplateName_TextChange();
    void TextAreaBody_SelChange();
    void WQButtonAddTemplate_Action() { addET(); }
    void WQButtonDeleteSpread_Action();
    void WQButtonSaveET_Action();
    void WQButtonCancel_Action() { close(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row {
        std::shared_ptr<EmailTemplate> emailTemplate;
        QString storedName;
    };
    void appendRow(const Row& row);
    void setCurrent(std::shared_ptr<EmailTemplate> emailTemplate);
    int selectedRow() const;
    // A message when the names cannot all be stored apart; empty when they can.
    QString namesProblem() const;
    void refreshPanelPopups();

    QTableWidget* m_list;
    QLineEdit* m_name;
    QLineEdit* m_subject;
    QLineEdit* m_cc;
    WQTextArea* m_body;
    ZSButtonPicture* m_save;
    ZSButtonPicture* m_cancel;
    ZSButtonPicture* m_add;
    ZSButtonPicture* m_remove;
    std::vector<Row> m_rows;
    std::shared_ptr<EmailTemplate> m_current;
    int m_currentIndex = -1;
};
