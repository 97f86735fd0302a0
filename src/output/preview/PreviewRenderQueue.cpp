#include "output/preview/PreviewRenderQueue.h"

#include "output/preview/PreviewRender.h"
#include "app/FreedMemory.h"
#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "app/ThreadsAhead.h"
#include "prefs/WorkerSettings.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <exception>
#include <new>
#include <optional>

namespace {
struct Request {
    Sharpening settings;
    QSize fitted;
    QRect region100;
    int number = 0;
    // The stored settings when it was asked for, taken on the GUI thread:
    // the photos are loaded and converted with them.
    PreferenceValues stored;
};

QString noMemoryText()
{
    return QStringLiteral("There was not enough memory to draw the preview. Try closing any running programs.");
}

// The previews' own threads. Parented to the application, so that quitting
// waits for a rendering still under way rather than pulling the program
// from under it.
QThreadPool* previewThreads()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new PoolStarter::Pool(QCoreApplication::instance());
        pool->setMaxThreadCount(4);
        ThreadsAhead::giveWorkerStacks(*pool);
        pool->setExpiryTimeout(5000);
    }
    return pool;
}
} // namespace

struct PreviewRenderQueue::State {
    // The window and the worker let go: the copy and its pictures go, and
    // their memory back to the system.
    ~State()
    {
        render.reset();
        original = original100 = sharpened = sharpened100 = QImage();
        FreedMemory::returnToSystemInTheBackground();
    }
    QMutex mutex;
    std::unique_ptr<PreviewRender> render;
    std::optional<Request> pending;
    bool running = false;
    std::atomic<bool> superseded{false};
    int requests = 0;
    PreviewRenderQueue* receiver = nullptr; // cleared when the queue goes
    QImage original;
    // The latest pictures made, with what they were made for: a request
    // that asks the same again is given them.
    QImage original100;
    QRect original100Region;
    QImage sharpened;
    QString sharpenedSettings;
    QSize sharpenedSize;
    QImage sharpened100;
    QString sharpened100Settings;
    QRect sharpened100Region;
};

PreviewRenderQueue::PreviewRenderQueue(std::unique_ptr<PreviewRender> render, QObject* parent)
    : QObject(parent), m_state(std::make_shared<State>())
{
    m_state->render = std::move(render);
    m_state->receiver = this;
}

PreviewRenderQueue::~PreviewRenderQueue()
{
    State& state = *m_state;
    QMutexLocker lock(&state.mutex);
    state.receiver = nullptr;
    state.pending.reset();
    state.superseded = true;
}

void PreviewRenderQueue::waitForIdle()
{
    HandOff::waitForDone(*previewThreads());
}

int PreviewRenderQueue::request(const Sharpening& settings, QSize fitted, const QRect& region100)
{
    QMutexLocker lock(&m_state->mutex);
    const int number = ++m_state->requests;
    m_state->pending = Request{settings, fitted, region100, number, WorkerSettings::now()};
    if (m_state->running) {
        m_state->superseded = true;
        return number;
    }
    m_state->running = true;
    std::shared_ptr<State> state = m_state;
    TaskMemory::start(*previewThreads(), [state] { work(state); }, [state] { ranOut(state); });
    return number;
}

void PreviewRenderQueue::ranOut(const std::shared_ptr<State>& state)
{
    QMutexLocker lock(&state->mutex);
    // The next request starts a drawing again.
    state->running = false;
    state->pending.reset();
    if (!state->receiver)
        return;
    PreviewPictures pictures;
    pictures.request = state->requests;
    pictures.warnings << noMemoryText();
    PreviewRenderQueue* receiver = state->receiver;
    HandOff::queue(receiver, [receiver, pictures] { emit receiver->rendered(pictures); });
}

void PreviewRenderQueue::work(const std::shared_ptr<State>& state)
{
    PreviewRender& render = *state->render;
    for (;;) {
        Request request;
        {
            QMutexLocker lock(&state->mutex);
            if (!state->pending || !state->receiver) {
                state->running = false;
                // A drawing frees photos and frames by the hundred
                // megabytes on the threads that made them: given back now,
                // not when some later work reuses the arenas.
                FreedMemory::returnToSystemInTheBackground();
                return;
            }
            request = *state->pending;
            state->pending.reset();
            state->superseded = false;
        }
        PreviewPictures pictures;
        pictures.request = request.number;
        const WorkerSettings::StandIn asAsked(request.stored);
        try {
            const QString settings = request.settings.getSharpeningAsLongString();
            if (state->original.isNull())
                state->original = render.unsharpened(request.fitted);
            pictures.original = state->original;
            if (!state->superseded
                && (state->sharpened.isNull() || state->sharpenedSettings != settings
                    || state->sharpenedSize != request.fitted)) {
                // The pictures of settings no longer chosen go before the
                // next are drawn.
                state->sharpened = QImage();
                state->sharpened = render.sharpened(request.fitted, request.settings, &state->superseded);
                state->sharpenedSettings = state->superseded ? QString() : settings;
                state->sharpenedSize = request.fitted;
            }
            pictures.sharpened = state->sharpened;
            if (request.region100.isNull()) {
                // Nothing at 100 % is asked for: nothing at 100 % is held.
                state->original100 = state->sharpened100 = QImage();
                state->original100Region = state->sharpened100Region = QRect();
            } else {
                const QSize album = render.albumSize();
                if (!state->superseded && state->original100Region != request.region100) {
                    state->original100 = QImage();
                    state->original100 = render.unsharpened(album, request.region100);
                    state->original100Region = request.region100;
                }
                if (!state->superseded
                    && (state->sharpened100Region != request.region100 || state->sharpened100Settings != settings)) {
                    state->sharpened100 = QImage();
                    state->sharpened100 = render.sharpened(album, request.settings, &state->superseded,
                                                           request.region100);
                    state->sharpened100Region = request.region100;
                    state->sharpened100Settings = state->superseded ? QString() : settings;
                }
                pictures.original100 = state->original100;
                pictures.sharpened100 = state->sharpened100;
                pictures.region100 = request.region100;
            }
        } catch (const std::bad_alloc&) {
            // The preview shows what it could make, and says why the rest
            // is not there.
            pictures.warnings << noMemoryText();
        } catch (const std::exception& e) {
            // The preview shows what it could make; the reason joins its
            // warnings.
            pictures.warnings << QString::fromUtf8(e.what());
        }
        pictures.warnings = render.warnings() + pictures.warnings;

        QMutexLocker lock(&state->mutex);
        if (state->pending || state->superseded || !state->receiver)
            continue;
        PreviewRenderQueue* receiver = state->receiver;
        HandOff::queue(receiver, [receiver, pictures] { emit receiver->rendered(pictures); });
    }
}
