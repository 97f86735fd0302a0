#include "proofing/ui/WindowEmailTemplates.h"
#include "widgets/FocusMark.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "proofing/MergeTagSelection.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/ProofingControls.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WQRectangle.h"
#include "widgets/WQTextArea.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

const QColor kFieldGrey(242, 242, 242);
const QColor kText(51, 51, 51);
const QColor kCaption(184, 184, 184);
const QString kManageTemplates = QStringLiteral("Manage email templates...");

// Rows on the light background, the selected one in the brand colour; the
// name on one line, cut with an ellipsis at the list's width.
class TemplateRowDelegate : public QStyledItemDelegate {
public:
    TemplateRowDelegate(QTableWidget* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? QColor(0, 148, 174) : kFieldGrey);
        painter->setPen(selected ? QColor(255, 255, 255) : kText);
        const int width = m_list->viewport()->width() - option.rect.left();
        const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, width);
        painter->setClipping(false);
        painter->drawText(QRect(option.rect.left(), option.rect.top(), width, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    QTableWidget* m_list;
};

QLineEdit* greyField(QWidget* parent, const char* name, const QRect& geometry, const QString& cue,
                     QWidget** backingOut = nullptr)
{
    auto* backing = new WQRectangle(parent);
    if (backingOut)
        *backingOut = backing;
    backing->FillColor = kFieldGrey;
    backing->setGeometry(geometry.x(), geometry.y() - 4, 328, 30);
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(geometry);
    f->setFrame(false);
    f->setPlaceholderText(cue);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, kFieldGrey);
    p.setColor(QPalette::Text, kText);
    f->setPalette(p);
    QFont font = f->font();
    font.setPointSize(11);
    f->setFont(font);
    return f;
}

} // namespace

WindowEmailTemplates::WindowEmailTemplates(QWidget* parent)
    : QDialog(parent)
{
    ProofingControls::frameSheet(this, "WindowEmailTemplates", QStringLiteral("Client Email Templates"), QSize(900, 550));
    m_subject = greyField(this, "TextFieldSubject", QRect(330, 119, 328, 22), QStringLiteral("Subject"));
    // The carbon-copy line is kept with each template but not shown.
    QWidget* ccBacking = nullptr;
    m_cc = greyField(this, "TextFieldCC", QRect(330, 170, 328, 22), QStringLiteral("CC"), &ccBacking);
    m_cc->setVisible(false);
    ccBacking->setVisible(false);
    m_name = greyField(this, "TextFieldEmailTemplateName", QRect(330, 54, 328, 22),
                       QStringLiteral("eg \"Updated Album Email\""));
    m_save = ProofingControls::pictureButton(this, "WQButtonSaveET", QRect(750, 490, 120, 33), "greyok",
                                             widgetTheme().dayModeBackgroundRegular);
    m_cancel = ProofingControls::pictureButton(this, "WQButtonCancel", QRect(620, 490, 120, 33), "greycancel",
                                               widgetTheme().dayModeBackgroundRegular);
    ProofingControls::label(this, "Label4", QRect(330, 30, 328, 18), QStringLiteral("Template Name"), 11, kCaption);
    ProofingControls::label(this, "Label5", QRect(330, 150, 328, 18), QStringLiteral("CC"), 11, kCaption)->setVisible(false);
    m_body = new WQTextArea(this);
    m_body->setObjectName(QStringLiteral("TextAreaBody"));
    m_body->setGeometry(330, 160, 433, 237);
    m_body->setAcceptRichText(false);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body alone shows the desktop's focus ring; the fields and the
    // list show none.
    FocusMark::follow(m_body);
    ProofingControls::label(this, "Label7", QRect(330, 95, 328, 18), QStringLiteral("Subject"), 11, kCaption);
    ProofingControls::label(this, "Label2", QRect(30, 25, 266, 22), QStringLiteral("Email Templates"), 13, kText, true);

    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("Listbox1"));
    m_list->setGeometry(30, 55, 266, 340);
    m_list->setItemDelegate(new TemplateRowDelegate(m_list));
    m_list->horizontalHeader()->setVisible(false);
    m_list->verticalHeader()->setVisible(false);
    m_list->verticalHeader()->setDefaultSectionSize(30);
    m_list->setColumnWidth(0, 7);
    m_list->setColumnWidth(1, 271);
    m_list->setShowGrid(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette lp = m_list->palette();
    lp.setColor(QPalette::Base, kFieldGrey);
    m_list->setPalette(lp);

    auto* tags = ProofingControls::label(
        this, "Label8", QRect(330, 404, 445, 48),
        QStringLiteral("Tags: <<CLIENT_NAME>> <<CLIENT_EMAIL>> <<CLIENT_PASSWORD>> <<LOGIN_LINK>> <<PHOTOGRAPHER_NAME>>"),
        10, kCaption);
    tags->setWordWrap(true);
    m_remove = ProofingControls::pictureButton(this, "WQButtonDeleteSpread", QRect(52, 403, 12, 12), "removeimages",
                                               widgetTheme().dayModeBackgroundRegular);
    m_remove->setToolTip(QStringLiteral("Delete the template"));
    m_add = ProofingControls::pictureButton(this, "WQButtonAddTemplate", QRect(30, 403, 12, 12), "addimages",
                                            widgetTheme().dayModeBackgroundRegular);
    m_add->setToolTip(QStringLiteral("New template"));
    auto* firstTab = new QLineEdit(this);
    firstTab->setObjectName(QStringLiteral("FirstTabOrder"));
    firstTab->setGeometry(10, 578, 80, 22); // below the window: never seen
    QWidget::setTabOrder(firstTab, m_body);
    QWidget::setTabOrder(m_body, m_name);
    QWidget::setTabOrder(m_name, m_subject);

    connect(m_name, &QLineEdit::textChanged, this, &WindowEmailTemplates::TextFieldEmailTemplateName_TextChange);
    connect(m_body, &QTextEdit::cursorPositionChanged, this, &WindowEmailTemplates::TextAreaBody_SelChange);
    connect(m_body, &QTextEdit::selectionChanged, this, &WindowEmailTemplates::TextAreaBody_SelChange);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &WindowEmailTemplates::Listbox1_Change);
    connect(m_save, &ZSButtonPicture::Action, this, &WindowEmailTemplates::WQButtonSaveET_Action);
    connect(m_cancel, &ZSButtonPicture::Action, this, &WindowEmailTemplates::WQButtonCancel_Action);
    connect(m_add, &ZSButtonPicture::Action, this, &WindowEmailTemplates::WQButtonAddTemplate_Action);
    connect(m_remove, &ZSButtonPicture::Action, this, &WindowEmailTemplates::WQButtonDeleteSpread_Action);

    // Event_Open: the list from the store, or one new template when none is
    // stored.
    reloadETs();
    if (etNames.isEmpty())
        addET();
    firstTab->setFocus();
    WindowKeyboard::adopt(this, {.escape = [this] { WQButtonCancel_Action(); }});
}

void WindowEmailTemplates::keyPressEvent(QKeyEvent* event)
{
    if (!ProofingControls::swallowEscape(event))
        QDialog::keyPressEvent(event);
}

int WindowEmailTemplates::selectedRow() const
{
    const QList<QTableWidgetItem*> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

void WindowEmailTemplates::selectRow(int row)
{
    if (row < 0 || row >= m_list->rowCount()) {
        m_list->clearSelection();
        return;
    }
    m_list->selectRow(row);
}

std::shared_ptr<EmailTemplate> WindowEmailTemplates::rowTemplate(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows.at(row).emailTemplate : nullptr;
}

void WindowEmailTemplates::setCurrent(std::shared_ptr<EmailTemplate> emailTemplate)
{
    m_current = std::move(emailTemplate);
    m_currentIndex = selectedRow();
}

void WindowEmailTemplates::appendRow(const Row& row)
{
    const int at = m_list->rowCount();
    m_list->insertRow(at);
    m_list->setItem(at, 0, new QTableWidgetItem());
    m_list->setItem(at, 1, new QTableWidgetItem(row.emailTemplate->name));
    m_rows.push_back(row);
}

void WindowEmailTemplates::reloadETs()
{
    m_list->setRowCount(0);
    m_rows.clear();
    Preferences* prefs = appContext().prefs;
    etNames = prefs ? prefs->getSavedEmailTemplateNames() : QStringList();
    for (const QString& name : etNames)
        appendRow({std::make_shared<EmailTemplate>(prefs->getEmailTemplate(name)), name});
    if (m_list->rowCount() > 0)
        selectRow(0);
}

void WindowEmailTemplates::addET()
{
    auto fresh = std::make_shared<EmailTemplate>();
    QStringList names;
    for (int r = 0; r < m_list->rowCount(); ++r)
        names << m_list->item(r, 1)->text();
    if (names.contains(fresh->name, Qt::CaseInsensitive)) {
        for (int suffix = 1; suffix <= 100; ++suffix) {
            const QString candidate = fresh->name + QStringLiteral("_") + QString::number(suffix);
            if (!names.contains(candidate, Qt::CaseInsensitive)) {
                fresh->name = candidate;
                break;
            }
        }
    }
    appendRow({fresh, QString()});
    selectRow(m_list->rowCount() - 1);
}

void WindowEmailTemplates::mapValuesToCurrentTemplate()
{
    if (!m_current || m_currentIndex < 0 || m_currentIndex >= int(m_rows.size()))
        return;
    m_current->cc = m_cc->text();
    m_current->subject = m_subject->text();
    m_current->name = m_name->text();
    m_current->body = m_body->toPlainText();
    m_rows[m_currentIndex].emailTemplate = m_current;
}

void WindowEmailTemplates::Listbox1_Change()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    mapValuesToCurrentTemplate();
    setCurrent(rowTemplate(row));
    if (!m_current)
        return;
    const EmailTemplate shown = *m_current;
    m_cc->setText(shown.cc);
    m_subject->setText(shown.subject);
    m_name->setText(shown.name);
    m_body->clear();
    m_body->setPlainText(shown.body);
}

void WindowEmailTemplates::TextFieldEmailTemplateName_TextChange()
{
    const int row = selectedRow();
    if (row >= 0)
        m_list->item(row, 1)->setText(m_name->text());
}

void WindowEmailTemplates::TextAreaBody_SelChange()
{
    QTextCursor cursor = m_body->textCursor();
    const int start = cursor.selectionStart();
    const auto tag = MergeTagSelection::wholeTag(m_body->toPlainText(), start, cursor.selectedText());
    if (!tag)
        return;
    cursor.setPosition(tag->first);
    cursor.setPosition(tag->first + tag->second, QTextCursor::KeepAnchor);
    m_body->setTextCursor(cursor);
}

void WindowEmailTemplates::WQButtonDeleteSpread_Action()
{
    if (!m_current)
        return;
    if (m_list->rowCount() == 1) {
        Answers::notice(QStringLiteral("You need at least 1 email template."));
        return;
    }
    if (!Answers::yesNo(QStringLiteral("Are you sure you want to delete \"") + m_current->name + QStringLiteral("\"?")))
        return;
    // The store knows the template by the name its row was loaded with.
    QString storedName;
    for (const Row& row : m_rows)
        if (row.emailTemplate == m_current)
            storedName = row.storedName;
    Preferences* prefs = appContext().prefs;
    if (prefs && !storedName.isEmpty()) {
        prefs->DeleteEmailTemplate(storedName);
        prefs->save();
    }
    const int row = selectedRow();
    if (row < 0)
        return;
    m_currentIndex = -1;
    m_rows.erase(m_rows.begin() + row);
    {
        const QSignalBlocker quiet(m_list);
        m_list->removeRow(row);
    }
    selectRow(std::min(row, m_list->rowCount() - 1));
    Listbox1_Change();
}

QString WindowEmailTemplates::namesProblem() const
{
    QStringList seen;
    for (const Row& row : m_rows) {
        const QString name = row.emailTemplate->name;
        if (name.trimmed().isEmpty())
            return QStringLiteral("Please give every template a name before saving.");
        if (seen.contains(name.trimmed(), Qt::CaseInsensitive))
            return QStringLiteral("Two templates are named \"") + name.trimmed()
                + QStringLiteral("\". Please give each template a name of its own before saving.");
        seen << name.trimmed();
    }
    return QString();
}

void WindowEmailTemplates::WQButtonSaveET_Action()
{
    mapValuesToCurrentTemplate();
    if (!m_current)
        return;
    // A name that is empty, or equal to another ignoring case, would lose a
    // template in the store, which keys templates by name.
    if (const QString problem = namesProblem(); !problem.isEmpty()) {
        Answers::notice(problem);
        return;
    }
    const QString blah = QStringLiteral("blah");
    const QString merged = m_current->getMergedBody(blah, blah, blah, blah, blah);
    if (merged.contains(QLatin1String("<<")) && merged.contains(QLatin1String(">>"))
        && !Answers::yesNo(QStringLiteral("It looks like you have a corrupted tag (<<...>>), Do you want to continue "
                                          "saving?")))
        return;
    Preferences* prefs = appContext().prefs;
    if (prefs) {
        prefs->DeleteAllEmailTemplates();
        for (const Row& row : m_rows)
            prefs->setValueEmailTemplate(*row.emailTemplate);
        prefs->save();
    }
    refreshPanelPopups();
    close();
}

void WindowEmailTemplates::refreshPanelPopups()
{
    Preferences* prefs = appContext().prefs;
    if (!ccku || !prefs)
        return;
    const QStringList names = prefs->getSavedEmailTemplateNames();
    ZSPopup* popups[] = {ccku->ZSPopup1(), ccku->ZSPopup2()};
    for (ZSPopup* popup : popups)
        popup->DeleteAllRows();
    for (const QString& name : names) {
        for (ZSPopup* popup : popups) {
            popup->Options << name;
            popup->RowTags << QVariant::fromValue(name);
        }
    }
    for (ZSPopup* popup : popups) {
        popup->Options << kManageTemplates;
        popup->update();
    }
    const int row = selectedRow();
    if (row < 0 || row >= names.size())
        return;
    for (ZSPopup* popup : popups) {
        popup->setCurrentText(names.at(row));
        popup->fireChange();
    }
}
