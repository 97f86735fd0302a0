#include "prefs/Preferences.h"

#include "app/Answers.h"
#include "app/CrashReport.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/FileProbes.h"
#include "app/FileErrors.h"
#include "app/HandOff.h"
#include "app/ProgramFolder.h"
#include "app/StoreFileRead.h"
#include "app/StoreFileWrite.h"
#include "app/TaskMemory.h"
#include "app/ThreadStart.h"
#include "app/ThreadsAhead.h"
#include "prefs/PreferenceFileFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>
#include <atomic>
#include <cerrno>
#include <deque>
#include <memory>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Preparing the file is retried a few times (a file system may be slow to
// show a folder it just made); beyond that the store gives up instead of
// looping forever.
constexpr int kPrepareAttempts = 3;
constexpr QFileDevice::Permissions kPrivateFile = ProgramFolder::kPrivateFile;

// Removes the file at `path` only while it is a regular file of this user:
// a link in its place (to whatever it leads) or anything else stays. The
// name is removed in its folder only when it is still the file looked at.
void removeOwnFile(const QString& path)
{
    const QFileInfo info(path);
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const QByteArray name = QFile::encodeName(info.fileName());
    struct stat there {};
    if (::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(there.st_mode)
        && there.st_uid == ::getuid()) {
        const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat opened {};
        if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == there.st_dev && opened.st_ino == there.st_ino)
            ::unlinkat(folder, name.constData(), 0);
        if (fd >= 0)
            ::close(fd);
    }
    ::close(folder);
}

// The writes beside the window, one at a time, in the order they were asked.
// Its thread, once made, is kept: a write handed to it later needs none.
QThreadPool& writesBeside()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        ThreadsAhead::giveWorkerStacks(*made);
        return made;
    }();
    return *pool;
}

// What the writer does, as the quit must tell it: a pool whose thread the
// system refused keeps the write it was to run, and counts as busy, for good.
struct Writer {
    std::atomic<int> onTheirWay{0};     // handed to the writer and not let go
    std::atomic<int> writing{0};        // begun and not ended
    std::atomic<bool> threadRan{false}; // its thread has run a write
};

Writer& writer()
{
    static Writer one;
    return one;
}

// Held by a write as it is handed over: it is on its way until it has run or
// has been let go unrun (a pool without the memory to take it).
struct OnItsWay {
    OnItsWay() { ++writer().onTheirWay; }
    ~OnItsWay() { --writer().onTheirWay; }
    OnItsWay(const OnItsWay&) = delete;
    OnItsWay& operator=(const OnItsWay&) = delete;
};

// How often a wait for the writes looks whether they are still to be made.
constexpr int kWriterLookMs = 100;

// The outcomes of the writes beside still to be told, in the order the
// writes were asked; each is told once its write has ended, by the event
// loop or by the program's end, whose last events never run. Listed on the
// GUI thread as the write is asked: the write's own thread only marks its
// end, which takes no memory.
struct OutcomeToTell {
    std::atomic<bool> ended{false};
    std::function<void()> tell;
};

std::mutex& outcomesLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::shared_ptr<OutcomeToTell>>& outcomesToTell()
{
    static std::deque<std::shared_ptr<OutcomeToTell>> outcomes;
    return outcomes;
}

// Tells the outcomes whose writes have ended, each once, in the order the
// writes were asked (one that has not ended holds none of the others).
void tellEndedOutcomes()
{
    std::deque<std::shared_ptr<OutcomeToTell>> ended;
    {
        const std::lock_guard lock(outcomesLock());
        auto& listed = outcomesToTell();
        for (auto it = listed.begin(); it != listed.end();) {
            if ((*it)->ended.load()) {
                ended.push_back(std::move(*it));
                it = listed.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& outcome : ended)
        outcome->tell();
}

void logFileError(const QString& what, const QFileDevice& file)
{
    const QString line = what + QStringLiteral(" Error code: ") + QString::number(int(file.error()))
        + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
    qWarning("%s", qPrintable(line));
    DebugLog::ZSSaveDebugLog(line);
}
} // namespace

// Writes are numbered as their text is taken (under the store's lock), and
// one is made only when no later one has been made: a write beside that
// waited for another is not written over the save that followed it.
struct Preferences::Writes {
    qint64 taken = 0; // under the store's lock
    std::mutex write;
    // Set under `write`; read without it by what tells an outcome, which
    // must not wait for a write on its way.
    std::atomic<qint64> made{0};
    // Taken again by the thread that holds it: a failure's box waits for
    // the photographer while the events run, and a write that ends
    // meanwhile is told from them, under the same lock.
    std::recursive_mutex ownerLock;
    Preferences* owner = nullptr; // under `ownerLock`: told of a failure beside
};

Preferences::Preferences()
    : m_writes(std::make_shared<Writes>())
{
    m_writes->owner = this;
    // What an earlier store of this process wrote beside is on the disk
    // before this one reads it.
    waitForWritesBeside();
    QMutexLocker lock(&m_mutex);
    m_keys.clear();
    bool ready = false;
    for (int attempt = 0; attempt < kPrepareAttempts && !ready; ++attempt)
        ready = initializePreferenceFile();
    if (!ready) {
        // One clear message, then the start-up ends.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Folvane");
        reportUnwritableFolder(folder);
        throw IOException(QStringLiteral("The preferences file could not be created in ") + folder);
    }
    // A save cut short by a kill leaves its temporary file behind.
    Globals::removeStaleSaveFiles(m_preferencesFile);
    readFile();
    takeSecretsFromTheirPlace();
    if (const QString secrets = secretsFile(); !secrets.isEmpty())
        Globals::removeStaleSaveFiles(secrets);
    reencipherSecrets();
}

QString Preferences::secretsFile() const
{
    QMutexLocker lock(&m_mutex);
    if (!m_secretPlace.apart || m_secretPlace.folder.isEmpty())
        return QString();
    return m_secretPlace.folder + QStringLiteral("/secrets.txt");
}

void Preferences::takeSecretsFromTheirPlace()
{
    QMutexLocker lock(&m_mutex);
    m_secretPlace = SecretFolder::find();
    if (!m_secretPlace.apart || !m_hasMap || m_secretPlace.folder.isEmpty())
        return;
    const QString file = secretsFile();
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink()) {
        // The first start with the secrets apart: those the preferences file
        // held are copied now, before anything else is written.
        QString problem;
        if (!writeSecrets(&problem)) {
            const QString line = QStringLiteral("Keeping the passwords apart failed: ") + problem;
            qWarning("%s", qPrintable(line));
            DebugLog::ZSSaveDebugLog(line);
        }
        return;
    }
    // Kept apart already: the secrets are read there and nowhere else (what
    // the preferences file may still hold of them is an older state).
    for (qsizetype i = m_keys.size() - 1; i >= 0; --i) {
        if (!CrashReport::isSecretKey(m_keys.at(i)))
            continue;
        m_dict.remove(folded(m_keys.at(i)));
        m_keys.removeAt(i);
    }
    const StoreFileRead::Contents contents = StoreFileRead::read(file);
    if (!contents.text) {
        m_secretsUnreadable = true;
        const QString line = QStringLiteral("Reading the passwords file failed: ") + contents.problem;
        qWarning("%s", qPrintable(line));
        DebugLog::ZSSaveDebugLog(line);
        MessageSink::show(QStringLiteral("Folvane cannot read the file that keeps your passwords and sign-in tokens, ")
                          + QDir::toNativeSeparators(file) + QStringLiteral(" (") + contents.problem
                          + QStringLiteral("). It starts without them and leaves the file as it is."));
        return;
    }
    for (const auto& record : PreferenceFileFormat::parse(*contents.text)) {
        if (!CrashReport::isSecretKey(record.key))
            continue;
        const QString key = folded(record.key);
        auto it = m_dict.find(key);
        if (it == m_dict.end()) {
            m_dict.insert(key, Entry{record.key, record.value});
            m_keys.append(record.key);
        } else {
            it->value = record.value;
        }
    }
}

bool Preferences::writeSecrets(QString* problem)
{
    const QString file = secretsFile();
    if (file.isEmpty() || m_secretsUnreadable)
        return true; // in memory only, or a file not to be written over
    if (!ProgramFolder::makePrivateFolder(m_secretPlace.folder)) {
        *problem = QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(m_secretPlace.folder));
        return false;
    }
    QList<PreferenceFileFormat::Record> records;
    for (const QString& key : std::as_const(m_keys)) {
        if (!CrashReport::isSecretKey(key))
            continue;
        auto it = m_dict.constFind(folded(key));
        if (it != m_dict.constEnd())
            records.append({it->key, it->value});
    }
    const StoreFileWrite::Outcome outcome =
        StoreFileWrite::replaceStore(file, PreferenceFileFormat::serialize(records), kPrivateFile);
    if (!outcome.written)
        *problem = outcome.problem();
    return outcome.written;
}

QString Preferences::takeSecretsNotice()
{
    const QString notice = SecretFolder::notice(secretPlace());
    if (notice.isEmpty())
        return QString();
    // Remembered by its text: told again only when where or why changes.
    const QString toldKey = QStringLiteral("keptApartNotice");
    if (valueText(toldKey) == encode(notice))
        return QString();
    setValue(toldKey, notice);
    return notice;
}

Preferences::~Preferences()
{
    waitForWritesBeside();
    const std::lock_guard owner(m_writes->ownerLock);
    m_writes->owner = nullptr;
}

Preferences::WritesBeside Preferences::writesBesideState()
{
    const Writer& now = writer();
    if (now.writing.load() > 0)
        return WritesBeside::Writing;
    if (now.onTheirWay.load() == 0)
        return WritesBeside::Idle;
    // A write handed over and not begun: its thread runs, or is still being
    // made, unless the system has refused a thread and the writer's was
    // never made.
    if (now.threadRan.load() || !ThreadStart::wasRefused())
        return WritesBeside::Writing;
    return WritesBeside::Unmade;
}

void Preferences::waitForWritesBeside()
{
    while (!HandOff::waitForDone(writesBeside(), kWriterLookMs))
        if (writesBesideState() == WritesBeside::Unmade)
            return;
}

bool Preferences::writesBesideEnded()
{
    if (writesBesideState() != WritesBeside::Writing)
        return true;
    return HandOff::waitForDone(writesBeside(), 0);
}

void Preferences::tellWhatTheWritesBesideMet()
{
    tellEndedOutcomes();
}

void Preferences::reportUnwritableFolder(const QString& folder)
{
    // Told once per store: a folder that stays unwritable must not bring up
    // a box at every save.
    if (m_toldUnwritable.exchange(true))
        return;
    MessageSink::show(QStringLiteral("We are unable to write to the directory: ") + folder
                      + QStringLiteral("  Please ensure you have permissions to write here."));
}

bool Preferences::initializePreferenceFile()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) {
        const QString text = QStringLiteral("The user preferences directory is not found on this computer!");
        MessageSink::show(text);
        throw IOException(text);
    }
    QDir().mkpath(base);
    const QFileInfo baseInfo(base);
    if (!baseInfo.isDir() || !baseInfo.isWritable())
        reportUnwritableFolder(baseInfo.absoluteFilePath());

    const QString folder = ProgramFolder::ensure();
    if (!folder.isEmpty())
        m_preferencesFile = folder + QStringLiteral("/preferences.txt");
    if (m_preferencesFile.isEmpty())
        return false;
    if (QFileInfo::exists(m_preferencesFile))
        return true;

    m_prefrencesisblank = true;
    QFile file(m_preferencesFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile)) {
        logFileError(QStringLiteral("Creating the preferences file failed."), file);
        return false;
    }
    file.close();
    return true;
}

void Preferences::readFile()
{
    // Read as bytes: a value's inner carriage returns must survive. Only a
    // regular file: a pipe in its place would hold the start for ever.
    StoreFileRead::Contents contents = StoreFileRead::read(m_preferencesFile);
    if (!contents.text && contents.unusable && setAsideUnreadable(contents.problem))
        return;
    if (!contents.text) {
        const QString line = QStringLiteral("Reading the preferences file failed: ") + contents.problem;
        qWarning("%s", qPrintable(line));
        DebugLog::ZSSaveDebugLog(line);
        // The store then has no map: it answers "" and never writes the file.
        MessageSink::show(QStringLiteral("Folvane cannot read its preferences file ")
                          + QDir::toNativeSeparators(m_preferencesFile) + QStringLiteral(" (") + contents.problem
                          + QStringLiteral("). It starts with the default settings and leaves the file as it is."));
        return;
    }
    const QString text = *std::move(contents.text);
    m_dict.clear();
    m_hasMap = true;
    const QList<PreferenceFileFormat::Record> records = PreferenceFileFormat::parse(text);
    // Room for every record at once: the map grows by no rehash.
    m_dict.reserve(records.size());
    m_keys.reserve(records.size());
    for (const auto& record : records) {
        const QString folded = Preferences::folded(record.key);
        auto it = m_dict.find(folded);
        if (it == m_dict.end()) {
            m_dict.insert(folded, Entry{record.key, record.value});
            m_keys.append(record.key);
        } else {
            it->value = record.value;
        }
    }
}

bool Preferences::setAsideUnreadable(const QString& problem)
{
    // Text that is not UTF-8 would come back from the next save with every
    // such byte replaced, and a file larger than any settings file is not
    // read at all: the user's file goes aside, under a name the user is
    // told, before anything is written, and the store starts on a new file
    // with the default settings.
    QString why;
    const QString aside = StoreFileRead::setAside(m_preferencesFile, &why);
    if (aside.isEmpty())
        return false;
    bool ready = false;
    for (int attempt = 0; attempt < kPrepareAttempts && !ready; ++attempt)
        ready = initializePreferenceFile();
    m_dict.clear();
    m_keys.clear();
    m_hasMap = ready;
    const QString line = QStringLiteral("The preferences file was set aside: ") + problem;
    DebugLog::ZSSaveDebugLog(line);
    MessageSink::show(QStringLiteral("Folvane could not read its preferences file ")
                      + QDir::toNativeSeparators(m_preferencesFile) + QStringLiteral(" (") + problem
                      + QStringLiteral("). It was kept as ") + QDir::toNativeSeparators(aside)
                      + QStringLiteral(" and Folvane starts with the default settings."));
    return true;
}

qsizetype Preferences::keyListIndex(const QString& key) const
{
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Preferences::valueText(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    if (!m_hasMap)
        return QString(QLatin1String(""));
    auto it = m_dict.constFind(folded(key));
    if (it == m_dict.constEnd())
        return QString(QLatin1String(""));
    return decode(it->value);
}

QVariant Preferences::getValue(const QString& key) const
{
    return QVariant(valueText(key));
}

PreferenceValues Preferences::values() const
{
    QMutexLocker lock(&m_mutex);
    // The values go to other threads: they get a table of their own. One
    // that shared the store's would be written over by the store's next
    // change, which tells shared from unshared by a count it reads without
    // ordering against the other thread's last read.
    PreferenceValues::Map own = m_dict;
    own.detach();
    return PreferenceValues(own, m_hasMap);
}

QString PreferenceValues::text(const QString& key) const
{
    if (!m_hasMap)
        return QString(QLatin1String(""));
    const auto it = m_values.constFind(key.toCaseFolded());
    if (it == m_values.constEnd())
        return QString(QLatin1String(""));
    return it->value.trimmed();
}

void Preferences::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    if (!m_hasMap)
        return;
    const QString text = encode(value.toString());
    auto it = m_dict.find(folded(key));
    if (it != m_dict.end()) {
        it->value = text;
        return;
    }
    // The map and the key list change together: a key the map lacks is not
    // listed either, and no pass over the list is needed.
    m_dict.insert(folded(key), Entry{key, text});
    m_keys.append(key);
}

void Preferences::DeleteValue(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    if (!m_hasMap)
        return;
    m_dict.remove(folded(key));
    const qsizetype index = keyListIndex(key);
    if (index >= 0)
        m_keys.removeAt(index);
}

QString Preferences::lastSaveProblem() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastSaveProblem;
}

bool Preferences::save()
{
    QMutexLocker lock(&m_mutex);
    if (!m_hasMap)
        return false;
    m_lastSaveProblem.clear();

    const QString folder = QFileInfo(m_preferencesFile).absolutePath();
    if (!QFileInfo(folder).isDir() && !ProgramFolder::makePrivateFolder(folder)) {
        const QString line = QStringLiteral("Saving preferences failed: the folder cannot be made: ") + folder;
        DebugLog::ZSSaveDebugLog(line);
        lock.unlock();
        reportUnwritableFolder(folder);
        return false;
    }

    // Secrets kept apart go to their own file first, and never into this one.
    QString secretsProblem;
    const bool apart = m_secretPlace.apart;
    const bool secretsWritten = !apart || writeSecrets(&secretsProblem);
    const QByteArray text = fileText(apart);
    const qint64 number = ++m_writes->taken;

    // Through a temporary file and one rename: a failed save (a full disk)
    // leaves the previous file whole, and so does one whose file the next
    // start would not read.
    StoreFileWrite::Outcome outcome;
    {
        const std::lock_guard write(m_writes->write);
        outcome = StoreFileWrite::replaceStore(m_preferencesFile, text, kPrivateFile);
        m_writes->made = number;
    }
    if (!outcome.written) {
        m_lastSaveProblem = outcome.problem();
        const QString problem = m_lastSaveProblem;
        const QString line = QStringLiteral("Saving preferences failed: ") + problem;
        qWarning("%s", qPrintable(line));
        DebugLog::ZSSaveDebugLog(line);
        lock.unlock();
        // A folder that refuses the file is its permissions; anything else
        // (a full disk) is told with its own reason.
        if (outcome.notCreated && FileErrors::isPermissions(problem))
            reportUnwritableFolder(folder);
        else
            reportSaveFailure(problem);
        return false;
    }
    if (!secretsWritten) {
        m_lastSaveProblem = secretsProblem;
        const QString line = QStringLiteral("Saving the passwords failed: ") + secretsProblem;
        qWarning("%s", qPrintable(line));
        DebugLog::ZSSaveDebugLog(line);
        lock.unlock();
        reportSaveFailure(secretsProblem);
        return false;
    }
    m_toldSaveFailure = false;
    return true;
}

QByteArray Preferences::fileText(bool secretsApart) const
{
    QList<PreferenceFileFormat::Record> records;
    records.reserve(m_keys.size());
    for (const QString& key : std::as_const(m_keys)) {
        if (secretsApart && CrashReport::isSecretKey(key))
            continue;
        auto it = m_dict.constFind(folded(key));
        if (it != m_dict.constEnd())
            records.append({it->key, it->value});
    }
    return PreferenceFileFormat::serialize(records);
}

void Preferences::saveBeside()
{
    std::unique_lock lock(m_mutex);
    if (!m_hasMap)
        return;
    // Secrets kept apart, or a folder to be made first: the whole save,
    // with its own order of files and its own messages.
    if (m_secretPlace.apart || !QFileInfo(QFileInfo(m_preferencesFile).absolutePath()).isDir()) {
        lock.unlock();
        save();
        return;
    }
    const QByteArray text = fileText(false);
    const qint64 number = ++m_writes->taken;
    const QString file = m_preferencesFile;
    std::shared_ptr<Writes> writes = m_writes;
    lock.unlock();
    // The outcome's call back to the store is made here: a write that finds
    // no memory, or none to tell its end, is still told, as not written for
    // memory. The outcome is the store's to tell only while no later write
    // has been made: a failure a later save has mended is not told, and a
    // success does not clear the failure of a save made after it.
    struct Told {
        bool written = false;
        QString problem = QStringLiteral("there was not enough memory to write it");
        bool notCreated = false;
    };
    const auto told = std::make_shared<Told>();
    const auto tell = [writes, number, told] {
        const std::lock_guard owner(writes->ownerLock);
        if (writes->made != number || !writes->owner)
            return;
        if (told->written)
            writes->owner->besideWriteSucceeded();
        else
            writes->owner->besideWriteFailed(told->problem, told->notCreated);
    };
    QCoreApplication* app = QCoreApplication::instance();
    std::shared_ptr<OutcomeToTell> listed;
    if (app) {
        listed = std::make_shared<OutcomeToTell>();
        listed->tell = tell;
        const std::lock_guard outcomes(outcomesLock());
        outcomesToTell().push_back(listed);
    }
    const auto toldBack = app ? std::make_shared<HandOff::HandBack>(app, &tellEndedOutcomes) : nullptr;
    const auto onItsWay = std::make_shared<OnItsWay>();
    const auto write = [writes, file, text, number, told, tell, toldBack, listed, onItsWay] {
        Writer& state = writer();
        state.threadRan = true;
        ++state.writing;
        struct Ended {
            Writer& state;
            ~Ended() { --state.writing; }
        } ended{state};
        {
            const std::lock_guard write(writes->write);
            if (writes->made >= number) {
                if (listed)
                    listed->ended = true; // nothing of its own to tell
                return; // a later save has been written
            }
            // Made, whatever becomes of it: a write that finds no memory is
            // this save's to tell too.
            writes->made = number;
            TaskMemory::run(
                [&] {
                    const StoreFileWrite::Outcome outcome = StoreFileWrite::replaceStore(file, text, kPrivateFile);
                    told->problem = outcome.written ? QString() : outcome.problem();
                    told->notCreated = outcome.notCreated;
                    told->written = outcome.written;
                },
                [] {});
        }
        if (listed) {
            listed->ended = true;
            toldBack->send();
        } else {
            tell();
        }
    };
    try {
        HandOff::start(writesBeside(), write);
    } catch (...) {
        if (listed)
            listed->ended = true; // never made: nothing of its own to tell
        throw;
    }
}

void Preferences::besideWriteSucceeded()
{
    {
        QMutexLocker lock(&m_mutex);
        m_lastSaveProblem.clear();
    }
    m_toldSaveFailure = false;
}

void Preferences::besideWriteFailed(const QString& problem, bool notCreated)
{
    {
        QMutexLocker lock(&m_mutex);
        m_lastSaveProblem = problem;
    }
    const QString line = QStringLiteral("Saving preferences failed: ") + problem;
    qWarning("%s", qPrintable(line));
    DebugLog::ZSSaveDebugLog(line);
    if (notCreated && FileErrors::isPermissions(problem))
        reportUnwritableFolder(QFileInfo(m_preferencesFile).absolutePath());
    else
        reportSaveFailure(problem);
}

void Preferences::reportSaveFailure(const QString& problem)
{
    if (m_toldSaveFailure.exchange(true))
        return;
    MessageSink::show(FileErrors::withReason(QStringLiteral("Your settings could not be written to the preferences "
                                                            "file. They stay in effect until Folvane quits."),
                                             problem));
}

QString Preferences::getAllValues(const std::function<bool(const QString& key)>& hideValue) const
{
    QMutexLocker lock(&m_mutex);
    QString text(QLatin1String(""));
    if (!m_hasMap)
        return text;
    for (const QString& key : std::as_const(m_keys)) {
        auto it = m_dict.constFind(folded(key));
        if (it == m_dict.constEnd())
            continue;
        const bool hidden = hideValue && hideValue(it->key);
        text += it->key + QStringLiteral(" = ") + (hidden ? QString() : it->value.trimmed()) + QLatin1Char('\r');
    }
    return text;
}

QString Preferences::getPreferencesFolder() const
{
    QMutexLocker lock(&m_mutex);
    const QString folder = QFileInfo(m_preferencesFile).absolutePath();
    if (!QFileInfo(folder).isDir())
        ProgramFolder::makePrivateFolder(folder);
    return folder;
}

void Preferences::restoreDefaults()
{
    QMutexLocker lock(&m_mutex);
    m_dict.clear();
    m_keys.clear();
    {
        // In the order of the writes: one beside the window still on its
        // way is not made after this, which would bring back what the
        // photographer has just forgotten.
        const qint64 number = ++m_writes->taken;
        const std::lock_guard write(m_writes->write);
        removeOwnFile(m_preferencesFile);
        m_writes->made = number;
    }
    // The secrets kept apart are forgotten with the rest: their file holds
    // none from now on.
    if (m_secretPlace.apart && m_hasMap) {
        QString problem;
        if (!writeSecrets(&problem))
            DebugLog::ZSSaveDebugLog(QStringLiteral("Forgetting the passwords failed: ") + problem);
    }
    populateDeliveredTemplates();
}

QString Preferences::preferencesFile() const
{
    QMutexLocker lock(&m_mutex);
    return m_preferencesFile;
}

bool Preferences::prefrencesisblank() const
{
    QMutexLocker lock(&m_mutex);
    return m_prefrencesisblank;
}

QStringList Preferences::preferenceItemNamesList() const
{
    QMutexLocker lock(&m_mutex);
    return m_keys;
}

bool Preferences::hasMap() const
{
    QMutexLocker lock(&m_mutex);
    return m_hasMap;
}
