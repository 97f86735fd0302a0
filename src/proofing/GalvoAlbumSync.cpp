#include "proofing/GalvoAlbumSync.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/ServerAddress.h"
#include "model/FolvaneProject.h"
#include "model/SameAlbum.h"
#include "model/LeadingNumber.h"
#include "model/Spread.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingForm.h"
#include "proofing/ProofingSetup.h"
#include "proofing/ServiceLookup.h"
#include "proofing/SpreadNumberCheck.h"
#include "proofing/SpreadUploadPictures.h"

#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace {

using Sent = SpreadNumberCheck::Sent;

const QString kSpreadNumberMarker = QStringLiteral("SpreadNumber=");
const QString kLeftForNextSave = QStringLiteral("The spreads not synced yet are sent at the next save.");

// The spread whose request is out, kept with the walk's client: spreads may
// be deleted or moved in the strip while it runs, and a reply must never be
// put on another spread.
class SentSpread : public QObject {
public:
    explicit SentSpread(QObject* client) : QObject(client) {}
    std::weak_ptr<Spread> spread;
    quint64 edits = 0; // the spread's edit count when its request went out
    Sent sentAs = Sent::Picture;
};

// The spreads of the walk the service refused in its own words (the bare
// marker, "nothing", another text), kept on the walk's client and told once
// when the walk ends: the walk goes on past each of them.
const char* const kRefusedNames = "refusedSpreads";   // "spread 2", in walk order
const char* const kRefusedAnswers = "refusedAnswers"; // what the service answered, each once
// The spreads Galvo took in this walk ("spread 2", in walk order), kept on
// the walk's client for the word of a walk that stops.
const char* const kTakenNames = "takenSpreads";
// The account id the walk was started for, kept on the walk's client.
const char* const kWalkAccount = "walkAccount";
// The Galvo album the walk sends into, kept on the walk's client.
const char* const kWalkAlbum = "walkAlbum";

void rememberRefused(HttpCURLSMBS* client, const Spread* spread, const QString& answer)
{
    if (!client)
        return;
    QStringList names = client->property(kRefusedNames).toStringList();
    QStringList answers = client->property(kRefusedAnswers).toStringList();
    names << (spread ? spread->Name().toLower() : QStringLiteral("a spread"));
    const QString shown = GalvoRequests::serverText(answer);
    if (!answers.contains(shown))
        answers << shown;
    client->setProperty(kRefusedNames, names);
    client->setProperty(kRefusedAnswers, answers);
}

// "spread 1", "spread 1 and spread 3", "spread 1, spread 2 and spread 3".
QString namesJoined(const QStringList& names)
{
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

// The cause last told for saves that could not sync for want of the
// account; a walk that starts clears it.
QString& toldUnsynced()
{
    static QString told;
    return told;
}

QString quotedList(const QStringList& texts)
{
    QStringList quoted;
    for (const QString& text : texts)
        quoted << QLatin1Char('"') + text + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// Tells the refusals of a walk that has ended, once. The album gone from the
// service refuses every spread, which no later save can mend: that is asked
// first, and an album the service no longer holds is unlinked and told so.
void tellRefused(FolvaneProject& album, HttpCURLSMBS* client)
{
    const QStringList refused = client ? client->property(kRefusedNames).toStringList() : QStringList();
    if (refused.isEmpty())
        return;
    const QString names = namesJoined(refused);
    const QString refusal = QStringLiteral("Galvo did not take ") + names + QStringLiteral(" of the album '") + album.Name
                            + QStringLiteral("' (it answered ")
                            + quotedList(client->property(kRefusedAnswers).toStringList()) + QStringLiteral("). ")
                            + (refused.size() == 1 ? QStringLiteral("It is") : QStringLiteral("They are"))
                            + QStringLiteral(" sent again at the next save.");
    client->setProperty(kRefusedNames, QVariant());
    client->setProperty(kRefusedAnswers, QVariant());
    const qint64 albumId = album.GalvoAlbID;
    const SameAlbum asked(&album);
    // Not tied to the walk's client, which a later save may let go of first:
    // the answer is checked against the album open when it comes.
    ServiceLookup::ask(albumId, nullptr, [asked, albumId, refusal](const ServiceLookup::Answer& answer) {
        FolvaneProject* open = asked.in(appContext().currentProject ? appContext().currentProject() : nullptr);
        // An album closed meanwhile is not unlinked here: its next opening
        // asks the service again. The refusal is told all the same.
        if (open && open->GalvoAlbID == albumId && answer.answered
            && answer.album == ServiceLookup::Answer::Album::NotFound) {
            open->GalvoAlbID = -1;
            open->markChanged();
            ProofingForm::albumUnlinked();
            if (answer.albumCount >= 0)
                GalvoAccount::instance().GalvoNumberOfAlbums = answer.albumCount;
            Answers::notice(GalvoRequests::albumGoneText(open->Name));
            return;
        }
        Answers::notice(refusal);
    });
}

void rememberSent(HttpCURLSMBS& client, const std::shared_ptr<Spread>& spread, Sent sentAs)
{
    auto* sent = client.findChild<SentSpread*>(QString(), Qt::FindDirectChildrenOnly);
    if (!sent)
        sent = new SentSpread(&client);
    sent->spread = spread;
    sent->edits = spread ? spread->synchEdits : 0;
    sent->sentAs = sentAs;
}

// What the request the reply is for sent.
Sent sentAsOf(HttpCURLSMBS* client)
{
    const auto* sent = client ? client->findChild<SentSpread*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return sent ? sent->sentAs : Sent::Picture;
}

// The spread was edited after its request went out: the reply accepted the
// design before that edit, so the spread is still due.
bool editedSinceSent(HttpCURLSMBS* client, const Spread& spread)
{
    const auto* sent = client ? client->findChild<SentSpread*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return sent && sent->edits != spread.synchEdits;
}

// Where the spread the reply is for stands now: its index, or -1 when it was
// deleted meanwhile. Without a record, the spread at the walk's index.
qint64 indexOfSent(const FolvaneProject& album, HttpCURLSMBS* client)
{
    const auto* sent = client ? client->findChild<SentSpread*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!sent)
        return album.SpreadSynchIndex;
    const std::shared_ptr<Spread> spread = sent->spread.lock();
    if (spread && album.SpreadSynchIndex < album.Spreads.size() && album.Spreads.at(album.SpreadSynchIndex) == spread)
        return album.SpreadSynchIndex;
    return spread ? album.Spreads.indexOf(spread) : -1;
}

// The walk's client. Replacing it (a new walk) or dropping it (the album
// closes) detaches it at once and lets it go once its request has ended, so
// a reply or a step of the old walk never reaches the album again; at quit
// it goes with the other dropped clients.
std::shared_ptr<HttpCURLSMBS> newWalkClient()
{
    return std::shared_ptr<HttpCURLSMBS>(new HttpCURLSMBS, [](HttpCURLSMBS* client) {
        QObject::disconnect(client, &HttpCURLSMBS::Done, nullptr, nullptr);
        QObject::disconnect(client, &HttpCURLSMBS::Replied, nullptr, nullptr);
        // Its pending steps are timers that belong to it; they go with it.
        client->dropWhenDone();
    });
}

// Ends a walk that cannot go on (a spread that cannot be rendered, a picture
// file that cannot be written); the album counts as not in step.
void stopWalk(FolvaneProject& album)
{
    if (album.SynchSocket)
        QObject::disconnect(album.SynchSocket.get(), &HttpCURLSMBS::Done, nullptr, nullptr);
    album.SpreadSynchIndex = -1;
    Proofing::setSavedFlag(false);
}

// The spreads of the walk still due from its place on: those it would
// have sent with their pictures.
QStringList dueFromHere(const FolvaneProject& album)
{
    QStringList due;
    for (qint64 i = std::max<qint64>(album.SpreadSynchIndex, 0); i < album.Spreads.size(); ++i)
        if (const std::shared_ptr<Spread>& spread = album.Spreads.at(i);
            spread && (spread->needsSynch || spread->GalvoSpreadNumber() < 1 || album.needsGalvoSynch))
            due << spread->Name().toLower();
    return due;
}

// What a walk that stops on a step's failure tells, once: the cause, what
// Galvo took in this walk and what was not sent.
QString stoppedWord(const FolvaneProject& album, const QString& cause)
{
    const QStringList taken =
        album.SynchSocket ? album.SynchSocket->property(kTakenNames).toStringList() : QStringList();
    const QStringList due = dueFromHere(album);
    QString why = cause.trimmed();
    if (why.size() > 1 && why.at(1).isLower())
        why[0] = why.at(0).toLower();
    QString word = QStringLiteral("The album '") + album.Name + QStringLiteral("' was NOT fully synced to Galvo: ")
                   + why;
    if (!word.endsWith(QLatin1Char('.')))
        word += QLatin1Char('.');
    QString sent = taken.isEmpty() ? QStringLiteral("No spread went up in this sync")
                                   : namesJoined(taken) + QStringLiteral(" went up");
    sent[0] = sent[0].toUpper();
    if (!due.isEmpty())
        sent += QStringLiteral("; ") + namesJoined(due)
                + (due.size() == 1 ? QStringLiteral(" was not sent") : QStringLiteral(" were not sent"));
    return word + QLatin1Char(' ') + sent + QStringLiteral(". ") + kLeftForNextSave;
}

// Runs one step of the walk. A step that fails stops the walk, and says so
// with its cause: never a walk that ends without a word.
template <typename Action>
void guardedStep(FolvaneProject& album, Action action)
{
    try {
        action();
    } catch (const FolvaneException& e) {
        const QString word = stoppedWord(album, e.message());
        stopWalk(album);
        Answers::notice(word);
    }
}

// Runs action on the album only while client is still the album's walk
// client; the album owns that client, so it is alive then.
template <typename Action>
void onCurrentWalk(const std::weak_ptr<HttpCURLSMBS>& client, FolvaneProject& album, Action action)
{
    const std::shared_ptr<HttpCURLSMBS> held = client.lock();
    if (!held || album.SynchSocket != held)
        return;
    if (album.GalvoAlbID != held->property(kWalkAlbum).toLongLong()) {
        // Saved under another name meanwhile: a new album, linked to no
        // Galvo album, for which nothing of this walk is sent or taken.
        QObject::disconnect(held.get(), &HttpCURLSMBS::Done, nullptr, nullptr);
        album.SpreadSynchIndex = -1;
        return;
    }
    guardedStep(album, [&] { action(held.get()); });
}

void scheduleStep(FolvaneProject& album, int milliseconds)
{
    HttpCURLSMBS* client = album.SynchSocket.get();
    if (!client)
        return;
    std::weak_ptr<HttpCURLSMBS> weak = album.SynchSocket;
    QTimer::singleShot(milliseconds, client, [weak, &album] {
        onCurrentWalk(weak, album, [&album](HttpCURLSMBS*) { album.SynchNextSpread(); });
    });
}

// Signed out (or in to another account) since the walk began: nothing more
// goes out for the album; what is still due goes at the next save that can
// sync.
bool accountChanged(const FolvaneProject& album)
{
    const GalvoAccount& account = GalvoAccount::instance();
    return !account.signedIn() || album.SynchSocket->property(kWalkAccount).toLongLong() != account.GalvoAdminId;
}

// The next request for the spread the reply was for (SpreadNumberCheck),
// sent as a step is: 100 ms later, on the walk still running. A spread
// deleted meanwhile is left, and the walk goes on at its place.
template <typename Send>
void scheduleFollowUp(FolvaneProject& album, const std::shared_ptr<Spread>& spread, Send send)
{
    HttpCURLSMBS* client = album.SynchSocket.get();
    if (!client)
        return;
    std::weak_ptr<HttpCURLSMBS> weak = album.SynchSocket;
    std::weak_ptr<Spread> weakSpread = spread;
    QTimer::singleShot(GalvoAlbumSync::kAfterReplyMs, client, [weak, weakSpread, &album, send] {
        onCurrentWalk(weak, album, [&](HttpCURLSMBS*) {
            const std::shared_ptr<Spread> held = weakSpread.lock();
            if (!held || !album.Spreads.contains(held)) {
                album.SynchNextSpread();
                return;
            }
            if (accountChanged(album)) {
                stopWalk(album);
                return;
            }
            send(album, held);
        });
    });
}

void detach(FolvaneProject& album)
{
    if (album.SynchSocket)
        QObject::disconnect(album.SynchSocket.get(), &HttpCURLSMBS::Done, nullptr, nullptr);
}

void endWalk(FolvaneProject& album)
{
    detach(album);
    tellRefused(album, album.SynchSocket.get());
    if (album.needsGalvoSynch && Proofing::savedFlag())
        album.inStepWithItsSync([&album] { album.needsGalvoSynch = false; });
    album.wasReordered = false;
    QStringList numbers;
    bool allKnown = true;
    for (const auto& spread : album.Spreads) {
        const qint64 number = spread ? spread->GalvoSpreadNumber() : -1;
        numbers << QString::number(number);
        allKnown = allKnown && number >= 1;
    }
    if (!numbers.isEmpty() && allKnown)
        album.cleanupGalvoSpreads(numbers.join(u','));
    album.SpreadSynchIndex = -1;
}

// The spread's place counted from 1 (its Order may be any number read from
// a file; the successor of the largest is sent unsigned).
QVariant displayOrder(const Spread& spread)
{
    return spread.Order >= 0 ? QVariant(quint64(spread.Order) + 1) : QVariant(spread.Order + 1);
}

void sendDisplayOrder(FolvaneProject& album, const std::shared_ptr<Spread>& spread, Sent sentAs)
{
    rememberSent(*album.SynchSocket, spread, sentAs);
    GalvoRequests::post(*album.SynchSocket,
                        GalvoRequests::updateSpreadData(album.GalvoAlbID, spread->GalvoSpreadNumber(), displayOrder(*spread)));
}

// False when the spread picture could not be made (the walk then stops,
// and that is said).
bool sendPictures(FolvaneProject& album, const std::shared_ptr<Spread>& sent, Sent sentAs)
{
    Spread& spread = *sent;
    const std::optional<SpreadUploadFiles> files = SpreadUploadPictures::write(spread, album.DPI);
    if (!files) {
        // The walk stops here: the spreads after this one are not sent
        // either, which the word says.
        Answers::notice(stoppedWord(album, QStringLiteral("no picture of ") + spread.Name().toLower()
                                               + QStringLiteral(" could be made to upload")));
        return false;
    }
    rememberSent(*album.SynchSocket, sent, sentAs);
    GalvoRequests::post(*album.SynchSocket,
                        GalvoRequests::updateSpreadImage(
                            GalvoRequests::SpreadImageOrder::SaveSync, album.GalvoAlbID,
                            QString::fromLatin1(GalvoRequests::fileToBase64(files->picture)),
                            QString::fromLatin1(GalvoRequests::fileToBase64(files->fileNames)), spread.GalvoSpreadNumber(),
                            displayOrder(spread), GalvoAccount::instance().GalvoAdminId, files->pictureSize.width(),
                            files->pictureSize.height()));
    return true;
}

} // namespace

void GalvoAlbumSync::start(FolvaneProject& album)
{
    try {
        if (album.GalvoAlbID < 1)
            return;
        if (GalvoAccount::instance().AuthenticateGalvo(QString(), false)) {
            album.SpreadSynchIndex = 0;
            album.SynchSocket = newWalkClient();
            // The account the walk sends for: it goes on only while that one
            // is signed in.
            album.SynchSocket->setProperty(kWalkAccount, GalvoAccount::instance().GalvoAdminId);
            album.SynchSocket->setProperty(kWalkAlbum, album.GalvoAlbID);
            std::weak_ptr<HttpCURLSMBS> weak = album.SynchSocket;
            QObject::connect(album.SynchSocket.get(), &HttpCURLSMBS::Done, album.SynchSocket.get(),
                             [weak, &album](const QString& text) {
                                 onCurrentWalk(weak, album, [&album, &text](HttpCURLSMBS* client) {
                                     album.synchSocketDone(client, text);
                                 });
                             });
            Proofing::setSavedFlag(true);
            toldUnsynced().clear();
            // A first step that fails stops the sync, never the save.
            guardedStep(album, [&album] { album.SynchNextSpread(); });
            return;
        }
        const QString accountProblem = GalvoAccount::instance().lastProblem;
        if (Proofing::isOnline() && !accountProblem.isEmpty()) {
            // Online, with a sign-in stored, but the account could not be
            // fetched (its reply lost, cut or refused): the save cannot sync,
            // and the photographer hears why, once for the cause; the next
            // save that can sends every spread.
            album.needsGalvoSynch = true;
            if (toldUnsynced() != accountProblem) {
                toldUnsynced() = accountProblem;
                Answers::notice(QStringLiteral("The album was NOT synced to Galvo: Folvane could not fetch your Galvo "
                                               "account (")
                                + accountProblem
                                + QStringLiteral("). Its spreads are sent at the next save that can reach it."));
            }
            return;
        }
        if (!Proofing::isOnline()) {
            // No address answers "offline" without asking: say which it is.
            // The cause the online test found: no connection, or a server
            // that answered with something else.
            Answers::notice(ServerAddress::isSet()
                                ? Proofing::offlineMessage(QStringLiteral("Folvane doesn't appear to be connected to "
                                                                          "the internet so the album was NOT synced to "
                                                                          "Galvo."),
                                                           QStringLiteral("The album was NOT synced to Galvo"))
                                : QStringLiteral("The album was NOT synced to Galvo. ") + ServerAddress::missingText());
            album.needsGalvoSynch = true;
        }
    } catch (const NilObjectException&) {
        // The save goes on without the sync.
    } catch (const OutOfBoundsException&) {
    }
}

void GalvoAlbumSync::step(FolvaneProject& album)
{
    const qint64 index = album.SpreadSynchIndex;
    if (index < 0 || !album.SynchSocket)
        return; // no walk runs
    if (index >= album.Spreads.size()) {
        endWalk(album);
        return;
    }
    if (accountChanged(album)) {
        stopWalk(album);
        return;
    }
    const std::shared_ptr<Spread> spread = album.Spreads.at(index);
    if (!spread) {
        ++album.SpreadSynchIndex;
        scheduleStep(album, kAfterSkipMs);
        return;
    }
    const bool needsUpload = spread->needsSynch || spread->GalvoSpreadNumber() < 1 || album.needsGalvoSynch;
    if (!needsUpload) {
        if (album.wasReordered) {
            sendDisplayOrder(album, spread, Sent::Place);
        } else {
            ++album.SpreadSynchIndex;
            scheduleStep(album, kAfterSkipMs);
        }
        return;
    }
    if (!sendPictures(album, spread, Sent::Picture))
        stopWalk(album);
}

void GalvoAlbumSync::reply(FolvaneProject& album, HttpCURLSMBS* socket, const QString& text)
{
    if (album.SpreadSynchIndex < 0 || album.SpreadSynchIndex >= album.Spreads.size()) {
        // Spreads were removed while the request ran.
        detach(album);
        Proofing::setSavedFlag(false);
        album.SpreadSynchIndex = -1;
        return;
    }
    const qint64 index = indexOfSent(album, socket);
    if (index < 0) {
        // The spread was deleted while its request ran: its answer belongs
        // to no spread, and the spread now at the walk's place is still due.
        scheduleStep(album, kAfterReplyMs);
        return;
    }
    // Spreads moved behind the one sent take its place in the walk: go on
    // right after it, or at the walk's place when it moved further on.
    const qint64 next = index <= album.SpreadSynchIndex ? index + 1 : album.SpreadSynchIndex;
    const std::shared_ptr<Spread> spread = album.Spreads.at(index);
    // Only a whole reply with a success status can accept the spread: a
    // reply cut short arrives as empty text, and an error page never counts
    // whatever it says.
    const Net::ReplyVerdict verdict = socket ? GalvoRequests::verdict(socket->reply()) : Net::ReplyVerdict{};
    const bool success = !socket || verdict.answered();
    if (socket && socket->reply().complete() && !socket->reply().ok()) {
        // An error status (a failing script, too many requests) is the
        // service refusing, not a lost connection; the spreads after this
        // one would meet the same. One message, and the next save sends what
        // is still due.
        stopWalk(album);
        Answers::notice(QStringLiteral("Galvo refused to sync the album: the server answered with the status %1. ")
                            .arg(socket->reply().status)
                        + kLeftForNextSave);
        return;
    }
    // "nothing" to a spread's number: Galvo may no longer hold a spread of
    // that number (another file linked to the album dropped it); what it
    // holds is asked, and such a spread goes up as a new one.
    const Sent sentAs = sentAsOf(socket);
    const bool nothing = success && GalvoRequests::isWord(text, QStringLiteral("nothing"));
    if (nothing && spread) {
        switch (SpreadNumberCheck::afterNothing(sentAs, spread->GalvoSpreadNumber())) {
        case SpreadNumberCheck::Next::AskHeld:
            scheduleFollowUp(album, spread, [](FolvaneProject& a, const std::shared_ptr<Spread>& s) {
                sendDisplayOrder(a, s, Sent::Probe);
            });
            return;
        case SpreadNumberCheck::Next::SendAsNew:
            spread->setGalvoSpreadNumber(-1);
            scheduleFollowUp(album, spread, [](FolvaneProject& a, const std::shared_ptr<Spread>& s) {
                if (!sendPictures(a, s, Sent::AsNew))
                    stopWalk(a);
            });
            return;
        case SpreadNumberCheck::Next::Refused:
            break;
        }
    }
    if (sentAs == Sent::Probe && success && !text.isEmpty()) {
        // Asked whether Galvo holds the spread: "1" says it does, and it
        // refused the picture ("nothing"); any other word is a refusal too.
        // The spread stays due either way.
        Proofing::setSavedFlag(false);
        rememberRefused(socket, spread.get(), text == QLatin1String("1") ? QStringLiteral("nothing") : text);
        album.SpreadSynchIndex = next;
        scheduleStep(album, kAfterReplyMs);
        return;
    }
    bool accepted = false;
    if (success && text.compare(kSpreadNumberMarker, Qt::CaseInsensitive) == 0) {
        Proofing::setSavedFlag(false);
        rememberRefused(socket, spread.get(), text);
    } else if (success && text.startsWith(kSpreadNumberMarker, Qt::CaseInsensitive)) {
        if (spread)
            spread->setGalvoSpreadNumber(leadingInteger(QStringView(text).mid(kSpreadNumberMarker.size())));
        accepted = true;
    } else if (success && text == QLatin1String("1")) {
        accepted = true;
    } else if (!success || text.isEmpty()) {
        // The connection is gone, or the server's answers cannot be read:
        // the remaining spreads would each meet the same, so the walk ends
        // here with one message. The next save sends what is still due.
        stopWalk(album);
        Answers::notice(socket ? GalvoRequests::noReplyMessage(
                                     socket->reply(),
                                     (sentAs == Sent::Probe ? QStringLiteral("holds ") : QStringLiteral("took "))
                                         + (spread ? spread->Name().toLower() : QStringLiteral("the spread")),
                                     kLeftForNextSave)
                               : GalvoRequests::cannotContactMessage());
        return;
    } else {
        Proofing::setSavedFlag(false);
        rememberRefused(socket, spread.get(), text);
    }
    if (accepted) {
        if (socket && spread)
            socket->setProperty(kTakenNames,
                                socket->property(kTakenNames).toStringList() << spread->Name().toLower());
        // The revision of the album whose spread was accepted is due.
        album.needsVQPuploaded = true;
        if (spread && !editedSinceSent(socket, *spread))
            spread->needsSynch = false;
    }
    album.SpreadSynchIndex = next;
    scheduleStep(album, kAfterReplyMs);
}
