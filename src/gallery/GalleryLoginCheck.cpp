#include "gallery/GalleryLoginCheck.h"

namespace {
bool is(const QString& type, const char* name)
{
    return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

void run(const std::function<void()>& call)
{
    if (call)
        call();
}

void dropToken(const GalleryObjectPtr& account, const GalleryLoginCheck::Renewals& r)
{
    account->thisOauth->accessToken.clear();
    account->thisOauth->expiry = 0;
    if (r.store)
        r.store(account);
}

bool answer(const GalleryObjectPtr& account, bool showMessage, const GalleryLoginCheck::Renewals& r,
            const char* service)
{
    if (!account->thisOauth->accessToken.isEmpty())
        return true;
    if (showMessage && r.message)
        r.message(QStringLiteral("Unable to Login to ") + QLatin1String(service));
    return false;
}
} // namespace

namespace GalleryLoginCheck {

bool check(const GalleryObjectPtr& account, bool showMessage, const Renewals& r)
{
    if (!account)
        return false;
    if (!account->thisOauth)
        account->thisOauth = std::make_shared<oAuth>();
    oAuth& o = *account->thisOauth;
    const qint64 now = oAuth::MakeTimeStamp().toLongLong();
    const bool lapsed = now > o.expiry;

    if (is(account->type, "Zenfolio")) {
        if (o.expiry == 0)
            o.accessToken.clear();
        if (!o.accessToken.isEmpty()) {
            if (!lapsed)
                return true;
            dropToken(account, r);
        }
        run(r.signIn);
        return answer(account, showMessage, r, "Zenfolio");
    }
    if (is(account->type, "PhotoShelter")) {
        if (o.expiry == 0)
            o.accessToken.clear();
        if (o.hasNoToken())
            return false;
        if (!lapsed)
            return true;
        dropToken(account, r);
        run(r.signIn);
        return answer(account, showMessage, r, "PhotoShelter");
    }
    if (is(account->type, "ShootProof")) {
        if (o.expiry == 0)
            o.accessToken.clear();
        if (o.hasNoToken()) {
            run(r.authorise);
            return false;
        }
        if (!lapsed)
            return true;
        run(r.refresh);
        return answer(account, showMessage, r, "ShootProof");
    }
    if (is(account->type, "SmugMug")) {
        if (!o.hasNoToken())
            return true;
        run(r.authorise);
        return answer(account, showMessage, r, "SmugMug");
    }
    return false;
}

} // namespace GalleryLoginCheck
