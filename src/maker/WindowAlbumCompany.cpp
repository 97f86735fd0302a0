#include "maker/WindowAlbumCompany.h"

#include "app/Answers.h"
#include "suppliers/SupplierPreferences.h"
#include "maker/AddSupplierRun.h"
#include "maker/CatalogueCsvExport.h"
#include "maker/DesktopFiles.h"
#include "maker/InternalUseCsv.h"
#include "maker/MakerServices.h"
#include "maker/MakerText.h"
#include "maker/WindowPublish.h"
#include "ui/WindowKeyboard.h"
#include "widgets/FocusMark.h"
#include "widgets/controls/DesktopOpen.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {
void plainMessage(const QString& text)
{
    Question q;
    q.kind = Question::Kind::Notice;
    q.text = text;
    q.alertIcon = false;
    Answers::ask(q);
}
} // namespace

WindowAlbumCompany::WindowAlbumCompany(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    Layout();
    Event_Open();
    // Esc stays ignored (keyPressEvent): it closes through its buttons.
    WindowKeyboard::adopt(this);
}

void WindowAlbumCompany::Layout()
{
    setWindowTitle(QStringLiteral("Album Supplier"));
    setFixedSize(778, 666);
    // No close, minimise or zoom button: the window closes through its own.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

template <typename T>
T* WindowAlbumCompany::control(const char* name) const
{
    return findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

QTableWidget* WindowAlbumCompany::Listbox1() const { return control<QTableWidget>("Listbox1"); }
QLabel* WindowAlbumCompany::Label1() const { return control<QLabel>("Label1"); }
QPushButton* WindowAlbumCompany::PushButton1() const { return control<QPushButton>("PushButton1"); }
QLabel* WindowAlbumCompany::Label2() const { return control<QLabel>("Label2"); }
QPushButton* WindowAlbumCompany::PushButtonCode() const { return control<QPushButton>("PushButtonCode"); }
QLineEdit* WindowAlbumCompany::TextField1() const { return control<QLineEdit>("TextField1"); }
QLabel* WindowAlbumCompany::Label3() const { return control<QLabel>("Label3"); }
QLineEdit* WindowAlbumCompany::TextField2() const { return control<QLineEdit>("TextField2"); }
QLabel* WindowAlbumCompany::Label4() const { return control<QLabel>("Label4"); }
QCheckBox* WindowAlbumCompany::CheckBox1() const { return control<QCheckBox>("CheckBox1"); }
QFrame* WindowAlbumCompany::Separator1() const { return control<QFrame>("Separator1"); }
QPushButton* WindowAlbumCompany::PushButtonPublish() const { return control<QPushButton>("PushButtonPublish"); }
QFrame* WindowAlbumCompany::Separator2() const { return control<QFrame>("Separator2"); }
QLabel* WindowAlbumCompany::Label6() const { return control<QLabel>("Label6"); }
QLabel* WindowAlbumCompany::Label7() const { return control<QLabel>("Label7"); }
QPushButton* WindowAlbumCompany::PushButtonCancel() const { return control<QPushButton>("PushButtonCancel"); }
QLabel* WindowAlbumCompany::Label8() const { return control<QLabel>("Label8"); }
QPushButton* WindowAlbumCompany::Extract() const { return control<QPushButton>("Extract"); }

void WindowAlbumCompany::CreateControls()
{
    const auto place = [this](QWidget* w, const char* name, int x, int y, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(x, y, width, height);
    };
    const auto label = [&](const char* name, int x, int y, int width, int height, const QString& text) {
        auto* l = new QLabel(text, this);
        place(l, name, x, y, width, height);
        return l;
    };
    const auto button = [&](const char* name, int x, int y, int width, int height, const QString& text) {
        auto* b = new QPushButton(text, this);
        place(b, name, x, y, width, height);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    const auto separator = [&](const char* name, int y) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        place(line, name, 20, y, 738, 4);
    };

    auto* list = new QTableWidget(0, InternalUseCsv::kColumns, this);
    place(list, "Listbox1", 0, 135, 778, 396);
    list->setHorizontalHeaderLabels(InternalUseCsv::headings());
    for (int c = 0; c < InternalUseCsv::kColumns; ++c)
        list->setColumnWidth(c, InternalUseCsv::columnWidths().at(c));
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setDragEnabled(false);
    // The list has a focus ring, as the fields and buttons have theirs; the
    // desktop style draws none for a list.
    FocusMark::follow(list);

    label("Label1", 27, 103, 207, 20, QStringLiteral("Select Album Company File"));
    connect(button("PushButton1", 235, 103, 161, 20, QStringLiteral("Browse...")), &QPushButton::clicked, this,
            &WindowAlbumCompany::PushButton1_Action);
    label("Label2", 551, 103, 207, 20, QStringLiteral("No Album Company Loaded"))->setAlignment(Qt::AlignCenter);
    auto* add = button("PushButtonCode", 516, 576, 161, 20, QStringLiteral("Add Supplier"));
    add->setEnabled(false);
    connect(add, &QPushButton::clicked, this, &WindowAlbumCompany::PushButtonCode_Action);
    auto* name = new QLineEdit(this);
    place(name, "TextField1", 274, 543, 207, 22);
    name->setEnabled(false);
    // textChanged fires for code's changes too: the import relies on it.
    connect(name, &QLineEdit::textChanged, this, &WindowAlbumCompany::TextField1_TextChange);
    label("Label3", 27, 544, 201, 20, QStringLiteral("Supplier Name"));
    auto* shortName = new QLineEdit(this);
    place(shortName, "TextField2", 273, 575, 207, 22);
    shortName->setEnabled(false);
    label("Label4", 27, 576, 210, 20, QStringLiteral("Supplier name in code"));
    auto* convert = new QCheckBox(QStringLiteral("Convert trim (from inches)"), this);
    place(convert, "CheckBox1", 516, 544, 177, 20);
    connect(convert, &QCheckBox::toggled, this, &WindowAlbumCompany::CheckBox1_Action);
    separator("Separator1", 609);
    auto* publish = button("PushButtonPublish", 429, 625, 124, 28, QStringLiteral("Publish"));
    publish->setEnabled(false);
    connect(publish, &QPushButton::clicked, this, &WindowAlbumCompany::PushButtonPublish_Action);
    separator("Separator2", 87);
    label("Label6", 27, 10, 399, 24, QStringLiteral("Local Supplier Version:"));
    auto* link = label("Label7", 27, 59, 588, 20, OnlineCatalogueVersion::catalogueFileUrl(MakerServices::server()));
    link->installEventFilter(this);
    link->setAttribute(Qt::WA_Hover);
    setLinkLook(false);
    connect(button("PushButtonCancel", 235, 625, 124, 28, QStringLiteral("Close")), &QPushButton::clicked, this,
            &WindowAlbumCompany::PushButtonCancel_Action);
    label("Label8", 27, 34, 399, 24, QStringLiteral("Online Supplier Version:"));
    auto* extract = button("Extract", 589, 625, 104, 28, QStringLiteral("Extract"));
    extract->hide();
    connect(extract, &QPushButton::clicked, this, &WindowAlbumCompany::Extract_Action);
}

void WindowAlbumCompany::Event_Open()
{
    MakerServices& services = makerServices();
    const std::optional<CatalogueVersion> online
        = OnlineCatalogueVersion::read(services.fetch, MakerServices::server(), services.versionTimeoutSeconds);
    const SupplierPreferences* store = AddSupplierRun::store();
    const CatalogueVersion local = store ? CatalogueVersion{store->MajorVersion, store->MinorVersion} : CatalogueVersion{};
    // An unreadable version file says nothing about pending changes.
    if (online && local.isNewerThan(*online)) {
        Answers::notice(QStringLiteral("You have changes that are pending upload."));
        PushButtonPublish()->setEnabled(true);
    }
    showLocalVersion();
    Label8()->setText(online ? QStringLiteral("Online Supplier File v") + online->text()
                             : QStringLiteral("Online Supplier File: the server could not be reached"));
}

void WindowAlbumCompany::showLocalVersion()
{
    const SupplierPreferences* store = AddSupplierRun::store();
    const CatalogueVersion local = store ? CatalogueVersion{store->MajorVersion, store->MinorVersion} : CatalogueVersion{};
    Label6()->setText(QStringLiteral("Local Supplier File v") + local.text());
}

void WindowAlbumCompany::PushButton1_Action()
{
    Listbox1()->setRowCount(0);
    if (!CheckBox1()->isChecked())
        CheckBox1()->setChecked(true);

    Question ask;
    ask.kind = Question::Kind::OpenFile;
    ask.text = QStringLiteral("Select Album Company File");
    const Answer answer = Answers::ask(ask);
    albumCSV = answer.accepted ? answer.path : QString();
    if (albumCSV.isEmpty() || QFileInfo(albumCSV).isDir()) {
        if (makerServices().beep)
            makerServices().beep();
        return;
    }
    QFile file(albumCSV);
    if (!file.open(QIODevice::ReadOnly)) {
        plainMessage(QStringLiteral("The file could not be read: ") + file.errorString());
        return;
    }
    const InternalUseCsv::Import import = InternalUseCsv::read(QString::fromUtf8(file.readAll()));
    file.close();
    const QString fileName = QFileInfo(albumCSV).fileName();
    Label2()->setText(fileName);
    if (import.skippedEmptyRows)
        plainMessage(QStringLiteral("Skipping empty album rows"));

    QTableWidget* list = Listbox1();
    for (const QStringList& fields : import.rows) {
        const int row = list->rowCount();
        list->insertRow(row);
        for (int c = 0; c < fields.size(); ++c)
            list->setItem(row, c, new QTableWidgetItem(fields.at(c)));
        if (!list->item(row, 0))
            list->setItem(row, 0, new QTableWidgetItem);
        const QString inches = fields.value(InternalUseCsv::kTrimColumn);
        list->item(row, 0)->setData(Qt::UserRole, inches);
        list->setItem(row, InternalUseCsv::kTrimColumn, new QTableWidgetItem(InternalUseCsv::trimText(inches, true)));
    }
    if (list->rowCount() == 0)
        return;
    TextField1()->setEnabled(true);
    PushButtonCode()->setEnabled(true);
    const QString name = InternalUseCsv::supplierNameFromFileName(fileName);
    if (!name.isNull())
        TextField1()->setText(name);
}

void WindowAlbumCompany::TextField1_TextChange()
{
    TextField2()->setText(MakerText::shortName(TextField1()->text()));
}

void WindowAlbumCompany::CheckBox1_Action()
{
    QTableWidget* list = Listbox1();
    const bool millimetres = CheckBox1()->isChecked();
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem* first = list->item(row, 0);
        const QString inches = first ? first->data(Qt::UserRole).toString() : QString();
        list->setItem(row, InternalUseCsv::kTrimColumn, new QTableWidgetItem(InternalUseCsv::trimText(inches, millimetres)));
    }
}

void WindowAlbumCompany::PushButtonCode_Action()
{
    AddSupplierInput input;
    input.csvChosen = !albumCSV.isEmpty() && !QFileInfo(albumCSV).isDir();
    input.name = TextField1()->text();
    input.shortName = TextField2()->text();
    const QTableWidget* list = Listbox1();
    for (int row = 0; row < list->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < InternalUseCsv::kColumns; ++c)
            cells << (list->item(row, c) ? list->item(row, c)->text() : QString());
        input.rows << cells;
    }
    QPointer<WindowAlbumCompany> self(this);
    MakerServices& services = makerServices();
    const AddSupplierOutcome outcome
        = AddSupplierRun::run(input, services.fetch, MakerServices::server(), services.versionTimeoutSeconds);
    if (!self)
        return;
    if (outcome.end == AddSupplierOutcome::End::Completed) {
        supplierName = input.name;
        supplierNameShort = input.shortName;
    }
    if (outcome.changesPending)
        PushButtonPublish()->setEnabled(true);
    if (outcome.end != AddSupplierOutcome::End::Completed)
        return;
    Listbox1()->setRowCount(0);
    TextField1()->setText(QString());
    TextField1()->setEnabled(false);
    TextField2()->setText(QString());
    showLocalVersion();
}

void WindowAlbumCompany::PushButtonPublish_Action()
{
    close();
    auto* publisher = new WindowPublish;
    publisher->show();
}

bool WindowAlbumCompany::Label7_MouseDown(int, int)
{
    DesktopOpen::open(QUrl(OnlineCatalogueVersion::catalogueFileUrl(MakerServices::server())));
    return false;
}

void WindowAlbumCompany::Label7_MouseEnter()
{
    setLinkLook(true);
}

void WindowAlbumCompany::Label7_MouseExit()
{
    setLinkLook(false);
}

void WindowAlbumCompany::setLinkLook(bool hover)
{
    QLabel* link = Label7();
    QFont font = link->font();
    font.setUnderline(hover);
    link->setFont(font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, hover ? QColor(0, 0, 255) : QColor(0, 0, 0));
    link->setPalette(palette);
}

bool WindowAlbumCompany::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label7()) {
        switch (event->type()) {
        case QEvent::Enter:
            Label7_MouseEnter();
            break;
        case QEvent::Leave:
            Label7_MouseExit();
            break;
        case QEvent::MouseButtonPress: {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            return Label7_MouseDown(at.x(), at.y());
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WindowAlbumCompany::PushButtonCancel_Action()
{
    if (!PushButtonPublish()->isEnabled()) {
        close();
        return;
    }
    QPointer<WindowAlbumCompany> self(this);
    const bool yes = Answers::yesNo(QStringLiteral("You have not uploaded your changes.\n\nDo you want to close?"));
    if (self && yes)
        close();
}

void WindowAlbumCompany::Extract_Action()
{
    supplierName = TextField1()->text();
    supplierNameShort = TextField2()->text();
    const SupplierPreferences* store = AddSupplierRun::store();
    if (!store || DesktopFiles::folder().isEmpty()) {
        if (makerServices().beep)
            makerServices().beep();
        return;
    }
    if (!DesktopFiles::write(CatalogueCsvExport::kFileName,
                             [store](QIODevice& out) { return CatalogueCsvExport::write(out, *store); })) {
        plainMessage(QStringLiteral("File was not created due to anti-virus or restricted permission"));
        return;
    }
    PushButtonPublish()->setEnabled(true);
}

void WindowAlbumCompany::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
