#include "prefs/GalleryObject.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <atomic>
#include <mutex>

namespace {

std::mutex& clockMutex()
{
    static std::mutex m;
    return m;
}

std::function<qint64()>& installedClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 nowSeconds()
{
    std::lock_guard<std::mutex> lock(clockMutex());
    if (installedClock())
        return installedClock()();
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

bool oAuth::hasNoToken() const
{
    return accessToken.isEmpty() || accessToken.compare(QLatin1String("loggedoff"), Qt::CaseInsensitive) == 0;
}

QString oAuth::MakeTimeStamp()
{
    return QString::number(nowSeconds());
}

void oAuth::setClock(std::function<qint64()> secondsSinceEpoch)
{
    std::lock_guard<std::mutex> lock(clockMutex());
    installedClock() = std::move(secondsSinceEpoch);
}

QString oAuth::OauthRandomString(qint64 count)
{
    if (count < 1)
        count = 1;
    if (!randomOauth.engine) {
        std::seed_seq seed{QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate(),
                           QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate()};
        randomOauth.engine = std::make_unique<std::mt19937_64>(seed);
    }
    std::mt19937_64& engine = *randomOauth.engine;
    std::uniform_int_distribution<int> first(48, 122);
    std::uniform_int_distribution<int> digit(48, 57);
    std::uniform_int_distribution<int> letter(97, 122);
    QString text;
    text.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const int code = first(engine);
        // A first draw in the digit range's neighbours gives a digit; one in
        // the digits or the signs between them and the letters gives a
        // letter; a letter code stands as it is.
        if (code >= 58 && code <= 79)
            text += QChar(digit(engine));
        else if (code < 97)
            text += QChar(letter(engine));
        else
            text += QChar(code);
    }
    return text;
}

std::shared_ptr<GalleryObject> GalleryObject::detachedCopy() const
{
    auto copy = std::make_shared<GalleryObject>(*this);
    if (thisOauth)
        copy->thisOauth = std::make_shared<oAuth>(*thisOauth);
    return copy;
}
