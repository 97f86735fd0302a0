#include "shell/KeptFileDialogs.h"

#include "ui/WindowKeyboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPointer>

namespace {
// The save dialog: a name typed without the type's extension gets it before
// the dialog looks whether the file exists, so the question to replace a
// file is asked of the file that will be written.
class SaveDialog : public QFileDialog {
public:
    explicit SaveDialog(const QString& filter) : QFileDialog(nullptr, QString(), QString(), filter)
    {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
    }
    void setExtensions(const QStringList& extensions)
    {
        m_extensions = extensions;
        setDefaultSuffix(extensions.isEmpty() ? QString() : extensions.first().mid(1));
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && !QFileInfo(chosen.first()).isDir()) {
            const QString named = Answers::withExtension(chosen.first(), m_extensions);
            if (named != chosen.first())
                selectFile(QFileInfo(named).fileName());
        }
        QFileDialog::accept();
    }

private:
    QStringList m_extensions;
};

QFileDialog* made(const Question& q)
{
    QFileDialog* dialog = nullptr;
    switch (q.kind) {
    case Question::Kind::SaveFile:
        dialog = new SaveDialog(q.filter);
        break;
    case Question::Kind::OpenFolder:
        dialog = new QFileDialog(nullptr);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case Question::Kind::OpenFiles:
        dialog = new QFileDialog(nullptr, QString(), QString(), q.filter);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        if (!q.title.isEmpty() && !q.text.isEmpty())
            dialog->setLabelText(QFileDialog::FileName, q.text);
        if (!q.acceptCaption.isEmpty())
            dialog->setLabelText(QFileDialog::Accept, q.acceptCaption);
        dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Cancel"));
        break;
    default:
        dialog = new QFileDialog(nullptr, QString(), QString(), q.filter);
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    }
    WindowKeyboard::adopt(dialog);
    return dialog;
}

// One dialog for each kind and look: its filter and the captions of its
// fields stay what they were made with.
QString lookOf(const Question& q)
{
    QString look = QString::number(int(q.kind)) + QLatin1Char('\n') + q.filter;
    if (q.kind == Question::Kind::OpenFiles)
        look += QLatin1Char('\n') + (q.title.isEmpty() ? QString() : q.text) + QLatin1Char('\n') + q.acceptCaption;
    return look;
}

QString titleOf(const Question& q)
{
    return q.kind == Question::Kind::OpenFile || q.kind == Question::Kind::OpenFolder || q.title.isEmpty() ? q.text
                                                                                                            : q.title;
}
} // namespace

QFileDialog& KeptFileDialogs::forQuestion(const Question& q)
{
    static QHash<QString, QPointer<QFileDialog>> kept;
    QPointer<QFileDialog>& dialog = kept[lookOf(q)];
    if (!dialog)
        dialog = made(q);
    if (auto* save = dynamic_cast<SaveDialog*>(dialog.data()))
        save->setExtensions(q.extensions);
    // Over the window it is asked from, as a dialog made for it would be.
    dialog->setParent(QApplication::activeWindow(), dialog->windowFlags());
    dialog->setWindowTitle(titleOf(q));
    // Its folder and file as a new dialog takes them from the path given:
    // a folder is opened, a file's folder opened and the file named.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    if (!q.initialPath.isEmpty()) {
        const QFileInfo at(q.initialPath);
        if (at.isDir()) {
            dialog->setDirectory(at.absoluteFilePath());
        } else {
            dialog->setDirectory(at.absolutePath());
            dialog->selectFile(at.fileName());
        }
    }
    return *dialog;
}

void KeptFileDialogs::release(QFileDialog& dialog)
{
    // The completion list of a typed path is a window of its own: a path
    // typed and taken with Return leaves it over the window beneath, where
    // it would take the next key.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (QAbstractItemView* list = completer->popup(); list && list->isVisible())
            list->hide();
    dialog.setParent(nullptr, dialog.windowFlags());
}
