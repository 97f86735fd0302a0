#pragma once
// Pictures decoded from image files, shared by everything that asks for the
// same file, in the same state, at the same size: a group of thousands of
// items naming one photo holds one picture of it, decoded once. The store
// holds no pixels of its own: each picture it hands out is a read-only view
// of the one decode (changing a view copies it first, as with any shared
// QImage), and the decode goes with its last view; asked again after that,
// the file is decoded anew. A decode of a key under way on another thread is
// waited for, not repeated. Safe from any thread.
#include "app/ImageFileSizes.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace SharedPictures {

struct Key {
    QString path;    // the file as asked for
    FileState state; // its state when asked: another state is another picture
    QString size;    // all besides the file that decides the pixels (size, profile, reduction)
};

// The key of the file at path as it is now.
Key keyOf(const QString& path, const QString& size);

// The decode handed to a store: it lives as long as the last view of it.
std::shared_ptr<const QImage> decodeOf(QImage picture);
// A read-only view of `decoded` sharing its pixels.
QImage viewOf(std::shared_ptr<const QImage> decoded);

// What tells pictures apart by their pixels: the same for every view of one
// decode (each view has a cache key of its own), the cache key for any other
// picture, a part of a decode read where it lies included. A cache of what is made from pictures keyed by it makes it once
// for all the items that show one decode.
qint64 identityOf(const QImage& picture);

// The views of one kind of decode. Value is copyable and holds its picture
// in a member `picture`; the rest of it (what the decode said) is handed out
// with every view.
template <class Value>
class Store {
public:
    // The value of key while a picture of it is held anywhere, else what
    // decode() gives, kept for the next asking when keep() says so of it (a
    // picture and nothing that must be told anew to each asker).
    std::optional<Value> get(const Key& key, const std::function<std::optional<Value>()>& decode,
                             const std::function<bool(const Value&)>& keep)
    {
        const QString name = key.path + QLatin1Char('\n') + key.size;
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (std::optional<Value> held = heldValue(name, key.state))
                return held;
            if (!m_decoding.contains(name))
                break;
            // Another thread decodes it: its picture is shared when it comes.
            m_done.wait(lock);
        }
        m_decoding.insert(name, true);
        ++m_decodes;
        lock.unlock();
        std::optional<Value> decoded;
        try {
            decoded = decode();
        } catch (...) {
            lock.lock();
            m_decoding.remove(name);
            m_done.notify_all();
            throw;
        }
        lock.lock();
        m_decoding.remove(name);
        if (decoded && !decoded->picture.isNull() && keep(*decoded)) {
            std::shared_ptr<const QImage> pixels = decodeOf(std::move(decoded->picture));
            Entry entry{key.state, pixels, *decoded};
            entry.facts.picture = QImage();
            m_entries.insert(name, entry);
            decoded->picture = viewOf(std::move(pixels));
            sweepNowAndThen();
        }
        m_done.notify_all();
        return decoded;
    }

    // Decodes begun since the store was made (for tests and benches).
    qint64 decodes() const
    {
        std::lock_guard lock(m_mutex);
        return m_decodes;
    }

    // Pictures held now (for tests).
    qsizetype heldCount() const
    {
        std::lock_guard lock(m_mutex);
        qsizetype n = 0;
        for (const Entry& entry : m_entries)
            n += entry.pixels.expired() ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        FileState state;
        std::weak_ptr<const QImage> pixels;
        Value facts;
    };

    std::optional<Value> heldValue(const QString& name, const FileState& state)
    {
        const auto found = m_entries.constFind(name);
        if (found == m_entries.constEnd() || !(found->state == state))
            return std::nullopt;
        std::shared_ptr<const QImage> pixels = found->pixels.lock();
        if (!pixels)
            return std::nullopt;
        Value value = found->facts;
        value.picture = viewOf(std::move(pixels));
        return value;
    }

    // Entries whose pictures went cost their key alone: they go once they
    // are as many as the store had after its last sweep.
    void sweepNowAndThen()
    {
        if (m_entries.size() < 2 * m_afterSweep + 64)
            return;
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->pixels.expired() ? m_entries.erase(it) : std::next(it);
        m_afterSweep = m_entries.size();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    QHash<QString, Entry> m_entries;
    QHash<QString, bool> m_decoding;
    qsizetype m_afterSweep = 0;
    qint64 m_decodes = 0;
};

} // namespace SharedPictures
