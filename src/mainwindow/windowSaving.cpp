#include "mainwindow/windowSaving.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "mainwindow/ModalQuit.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "ui/WindowKeyboard.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WidgetEnvironment.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <memory>
#include <new>

namespace {

const QString kNothingToSave = QStringLiteral("The current project is empty (that means there is nothing to save)");
const QString kCannotSaveThere =
    QStringLiteral("We are unable to save this album to the location specified. error: 444");
const QString kCannotSave = QStringLiteral("We are unable to save this album. ");
const QString kNoMemory
    = QStringLiteral("There was not enough memory to save it. Try closing any running programs, then save again.");
const QString kSavedShortAfter = QStringLiteral("This album was saved, but there was not enough memory to finish what "
                                               "follows a save. Try closing any running programs.");

// What a quit during the save waits for.
const QString kQuitWaits = QStringLiteral(
    "Folvane quits once this album is saved: its file is written whole, and the spreads of an album linked to "
    "Galvo are sent first. Don't Quit keeps Folvane open.");

// The deferred write waits this long, so "Saving..." is on screen first.
constexpr int kDeferredSaveMs = 100;
constexpr int kCloseCheckMs = 10;
constexpr int kSyncCheckMs = 200;
// A window system that never activates the sheet must not leave it
// standing with no way out: the save then starts this long after showing.
constexpr int kActivationWaitMs = 300;

// Puts the autosave copy back into an album that is left without a file,
// however the direct save ended.
class KeepAFile {
public:
    KeepAFile(FolvaneProject& album, QString autosaveCopy) : m_album(album), m_copy(std::move(autosaveCopy)) {}
    ~KeepAFile()
    {
        if (m_album.vqp.isEmpty())
            m_album.vqp = m_copy;
    }
    KeepAFile(const KeepAFile&) = delete;
    KeepAFile& operator=(const KeepAFile&) = delete;

private:
    FolvaneProject& m_album;
    QString m_copy;
};

} // namespace

windowSaving::windowSaving(WindowMain* main, QWidget* parent)
    : windowSaving(SaveTarget::of(main), parent ? parent : main)
{
    wm = main;
}

// Memory may run out at any step of the making: each piece is made whole
// on its own before it is linked to another, and the sheet is linked to the
// window it stands over last, so a failure leaves no half-made widget among
// any window's children (the toolkit cannot let one go).
windowSaving::windowSaving(SaveTarget target, QWidget* parent)
    : QDialog(nullptr, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_target(std::move(target))
{
    setWindowTitle(QStringLiteral("Saving"));
    setFixedSize(432, 64);
    CreateControls();
    Event_Open();
    // It takes the keyboard; Esc stays refused (keyPressEvent).
    WindowKeyboard::adopt(this);
    setParent(parent, windowFlags());
}

void windowSaving::CreateControls()
{
    auto label = std::make_unique<QLabel>(QStringLiteral("Saving..."));
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(text);
    auto wheel = std::make_unique<ProgressWheel>();
    wheel->setObjectName(QStringLiteral("ProgressWheel1"));
    // The wheel sits inside the label's bounds, as its child.
    wheel->setParent(label.get());
    m_wheel = wheel.release();
    m_wheel->setGeometry(174 - 50, 16 - 14, 16, 16);
    label->setParent(this);
    m_label = label.release();
    m_label->setGeometry(50, 14, 348, 21);
}

void windowSaving::Event_Open()
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(background);
}

bool windowSaving::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return handled;
}

void windowSaving::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (saveOnShown && !m_shown)
        QTimer::singleShot(kActivationWaitMs, this, &windowSaving::Event_Activate);
}

void windowSaving::Event_Activate()
{
    // Set before the save starts: an activation while it runs (after one of
    // its messages) starts no second save.
    if (m_shown || !saveOnShown)
        return;
    m_shown = true;
    SaveProjectShared();
}

SaveResult windowSaving::saveShared(WindowMain* main)
{
    windowSaving sheet(main);
    sheet.saveOnShown = true;
    sheet.setWindowModality(Qt::WindowModal);
    // The album is written whole before anything else: a quit meanwhile
    // (its keys, the main window's close box) waits for the save to end,
    // and then quits, or asks as it would have.
    ModalQuit::holdTheQuit(&sheet, kQuitWaits);
    QEventLoop loop;
    bool finished = false;
    connect(&sheet, &QDialog::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    sheet.show();
    if (!finished)
        loop.exec();
    return sheet.saveResult();
}

void windowSaving::SaveProjectShared()
{
    if (m_saveRan)
        return;
    m_saveRan = true;
    m_shown = true;
    const std::shared_ptr<FolvaneProject> album = m_target.album ? m_target.album() : nullptr;
    if (!album) {
        Answers::notice(kNothingToSave);
        m_result = SaveResult::Cancelled;
        closeByCode();
        return;
    }
    try {
        if (m_target.writeBackCurrentGroup)
            m_target.writeBackCurrentGroup();
        if (album->openedAsAutoSave && !album->vqp.isEmpty()) {
            afterWrite(*album, directSave(*album));
            QTimer::singleShot(kCloseCheckMs, this, &windowSaving::closeAfterSynch);
            return;
        }
    } catch (const UnsupportedFormatException&) {
        reportFailure(kCannotSaveThere);
        return;
    } catch (const FolvaneException& e) {
        reportFailure(kCannotSave + e.message());
        return;
    } catch (const std::bad_alloc&) {
        reportShortOfMemory();
        return;
    } catch (const std::exception& e) {
        reportFailure(kCannotSave + QString::fromLocal8Bit(e.what()));
        return;
    }
    QTimer::singleShot(kDeferredSaveMs, this, &windowSaving::deferredSave);
}

SaveResult windowSaving::directSave(FolvaneProject& album)
{
    // The copy the album was read from, named before vqp changes.
    const QString autosaveCopy = QFileInfo(album.vqp).absoluteFilePath();
    const QString parentPath = album.autoSavedParentFilePath;
    KeepAFile keep(album, autosaveCopy);
    if (!parentPath.isEmpty() && QFileInfo(parentPath).isFile())
        album.vqp = QFileInfo(parentPath).absoluteFilePath(); // written over its project file, no dialog
    else
        album.vqp.clear(); // the save dialog, beside the autosave copy
    const SaveResult result = m_target.save ? m_target.save(album, true, autosaveCopy) : SaveResult::Failed;
    // Nothing written there (another album's file kept, a failed write): the
    // album still refers to the copy it was read from.
    if (result != SaveResult::Saved && !parentPath.isEmpty() && album.vqp == QFileInfo(parentPath).absoluteFilePath())
        album.vqp.clear();
    return result;
}

void windowSaving::deferredSave()
{
    const std::shared_ptr<FolvaneProject> album = m_target.album ? m_target.album() : nullptr;
    if (!album) {
        // The album left the window while the sheet waited: nothing written.
        m_result = SaveResult::Failed;
        closeAfterSynch();
        return;
    }
    try {
        afterWrite(*album, m_target.save ? m_target.save(*album, true, QString()) : SaveResult::Failed);
    } catch (const UnsupportedFormatException&) {
        reportFailure(kCannotSaveThere);
        return;
    } catch (const FolvaneException& e) {
        reportFailure(kCannotSave + e.message());
        return;
    } catch (const std::bad_alloc&) {
        reportShortOfMemory();
        return;
    } catch (const std::exception& e) {
        reportFailure(kCannotSave + QString::fromLocal8Bit(e.what()));
        return;
    }
    QTimer::singleShot(kCloseCheckMs, this, &windowSaving::closeAfterSynch);
}

void windowSaving::afterWrite(FolvaneProject& album, SaveResult result)
{
    m_result = result;
    // The autosave copy goes, and the recent menu changes, only once the
    // album is safely in its file.
    const bool written = result == SaveResult::Saved && !album.vqp.isEmpty();
    if (written && m_target.deleteAutoSave)
        m_target.deleteAutoSave(false);
    if (m_target.reloadShownSpread)
        m_target.reloadShownSpread();
    if (written && m_target.setupRecentMenu)
        m_target.setupRecentMenu();
}

void windowSaving::reportShortOfMemory()
{
    // The album's file was written before memory ran out: the save stands.
    if (m_result == SaveResult::Saved) {
        Answers::notice(kSavedShortAfter);
        QTimer::singleShot(kCloseCheckMs, this, &windowSaving::closeAfterSynch);
        return;
    }
    reportFailure(kCannotSave + kNoMemory);
}

void windowSaving::reportFailure(const QString& message)
{
    m_result = SaveResult::Failed;
    Answers::notice(message);
    QTimer::singleShot(kCloseCheckMs, this, &windowSaving::closeAfterSynch);
}

void windowSaving::closeAfterSynch()
{
    m_label->setText(QStringLiteral("Syncing"));
    const std::shared_ptr<FolvaneProject> album = m_target.album ? m_target.album() : nullptr;
    if (album && album->SpreadSynchIndex != -1) {
        QTimer::singleShot(kSyncCheckMs, this, &windowSaving::closeAfterSynch);
        return;
    }
    closeByCode();
}

void windowSaving::closeByCode()
{
    m_closingByCode = true;
    done(QDialog::Accepted);
}

void windowSaving::closeEvent(QCloseEvent* event)
{
    if (!m_closingByCode) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void windowSaving::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void windowSaving::reject()
{
    if (m_closingByCode)
        QDialog::reject();
}
