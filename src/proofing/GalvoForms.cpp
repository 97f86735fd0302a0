#include "proofing/GalvoForms.h"

#include "app/ServerAddress.h"

namespace {

const QString kGalvo = QStringLiteral("/crm_scripts/galvo/");

QString joined(const QList<qint64>& ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

} // namespace

namespace GalvoRequests {

QString serverUrl(const QString& path)
{
    return ServerAddress::value() + path;
}

Request getAllData(const QString& checker, const QString& email, qint64 adminId, qint64 albumIdOrZero,
                   const QString& password)
{
    Request r{kGalvo + QStringLiteral("galvogetall.php"), 30, {}};
    r.form << qMakePair(QStringLiteral("checker"), QVariant(checker));
    r.form << qMakePair(QStringLiteral("email"), QVariant(email));
    if (adminId > 0)
        r.form << qMakePair(QStringLiteral("adminid"), QVariant(adminId));
    if (albumIdOrZero > 0)
        r.form << qMakePair(QStringLiteral("albumid"), QVariant(albumIdOrZero));
    if (!password.isEmpty())
        r.form << qMakePair(QStringLiteral("adminpasscode"), QVariant(password));
    return r;
}

Request adminIdByEmail(const QString& email)
{
    return {QStringLiteral("/crm_scripts/folvane/v2/getadminidnoPW.php"), 12, {{QStringLiteral("adminemail"), email}}};
}

Request adminIdWithPassword(const QString& email, const QString& password)
{
    return {kGalvo + QStringLiteral("galvogetadminid.php"), 30,
            {{QStringLiteral("adminemail"), email}, {QStringLiteral("adminpasscode"), password}}};
}

Request createAlbum(qint64 adminId, const QString& albumName, const QString& clientEmail, const QString& passcode,
                    const QString& clientName)
{
    return {kGalvo + QStringLiteral("galvoinsertalbum.php"), 45,
            {{QStringLiteral("adminid"), adminId},
             {QStringLiteral("albumname"), albumName},
             {QStringLiteral("albumdescr"), albumName},
             {QStringLiteral("albumactive"), QStringLiteral("1")},
             {QStringLiteral("clientemail"), clientEmail.trimmed()},
             {QStringLiteral("passcode"), passcode},
             {QStringLiteral("clientname"), clientName}}};
}

Request addSpread(qint64 albumId, const QString& pictureBase64, const QString& fileNamesBase64,
                  const QVariant& position, qint64 adminId, int width, int height)
{
    return {kGalvo + QStringLiteral("galvoaddspread.php"), 45,
            {{QStringLiteral("albumid"), albumId},
             {QStringLiteral("spreadimg"), pictureBase64},
             {QStringLiteral("spreadimgfn"), fileNamesBase64},
             {QStringLiteral("displayorder"), position},
             {QStringLiteral("adminid"), adminId},
             {QStringLiteral("width"), width},
             {QStringLiteral("height"), height}}};
}

Request updateSpreadImage(SpreadImageOrder order, qint64 albumId, const QString& pictureBase64,
                          const QString& fileNamesBase64, const QVariant& spreadNumber, const QVariant& position,
                          qint64 adminId, int width, int height)
{
    Request r{kGalvo + QStringLiteral("galvoupdatespreadimage.php"), 45, {}};
    const auto fileNames = qMakePair(QStringLiteral("spreadimgfn"), QVariant(fileNamesBase64));
    r.form << qMakePair(QStringLiteral("albumid"), QVariant(albumId));
    r.form << qMakePair(QStringLiteral("spreadimg"), QVariant(pictureBase64));
    if (order == SpreadImageOrder::PanelSync)
        r.form << fileNames;
    r.form << qMakePair(QStringLiteral("spreadnumber"), spreadNumber);
    r.form << qMakePair(QStringLiteral("displayorder"), position);
    if (order == SpreadImageOrder::SaveSync)
        r.form << fileNames;
    r.form << qMakePair(QStringLiteral("adminid"), QVariant(adminId));
    r.form << qMakePair(QStringLiteral("width"), QVariant(width));
    r.form << qMakePair(QStringLiteral("height"), QVariant(height));
    return r;
}

Request updateSpreadData(qint64 albumId, const QVariant& spreadNumber, const QVariant& position)
{
    return {kGalvo + QStringLiteral("galvoupdatespreaddata.php"), 20,
            {{QStringLiteral("albumid"), albumId},
             {QStringLiteral("spreadnumber"), spreadNumber},
             {QStringLiteral("displayorder"), position}}};
}

Request deleteSpreads(qint64 albumId, const QString& spreadNumbers, qint64 adminId)
{
    return {kGalvo + QStringLiteral("galvodeletespread.php"), 20,
            {{QStringLiteral("albumid"), albumId},
             {QStringLiteral("spreadnumber"), spreadNumbers},
             {QStringLiteral("cleanup"), QStringLiteral("true")},
             {QStringLiteral("adminid"), adminId}}};
}

Request projectRevision(qint64 adminId, qint64 albumId, const QString& projectName, const QString& projectBase64)
{
    return {kGalvo + QStringLiteral("galvoaddVQPrevision.php"), 45,
            {{QStringLiteral("adminid"), adminId},
             {QStringLiteral("albumid"), albumId},
             {QStringLiteral("projectname"), projectName},
             {QStringLiteral("vqp"), projectBase64}}};
}

Request deleteAlbum(qint64 adminId, qint64 albumId, const QString& accessValue)
{
    return {kGalvo + QStringLiteral("galvoDelAlb.php"), 30,
            {{QStringLiteral("adminid"), adminId},
             {QStringLiteral("albumid"), albumId},
             {QStringLiteral("todaysdate"), accessValue}}};
}

Request editAlbumDetails(qint64 albumId, const QString& passcode, const QString& clientName,
                         const QString& clientEmail, const QString& albumName)
{
    return {kGalvo + QStringLiteral("galvoEditAlbumDetails.php"), 30,
            {{QStringLiteral("albumid"), albumId},
             {QStringLiteral("newpw"), passcode},
             {QStringLiteral("clientname"), clientName},
             {QStringLiteral("clientemail"), clientEmail.trimmed()},
             {QStringLiteral("albumname"), albumName}}};
}

Request passwordReminder(const QString& email)
{
    return {kGalvo + QStringLiteral("galvoForgotPWUpdatePW.php?"), 12, {{QStringLiteral("user_email"), email}}};
}

Request spreadComments(qint64 albumId, qint64 spreadNumber)
{
    return {kGalvo + QStringLiteral("galvogetcommentsUTC.php"), 12,
            {{QStringLiteral("albumid"), albumId}, {QStringLiteral("spreadnumber"), spreadNumber}}};
}

Request addComment(qint64 albumId, qint64 spreadNumber, const QString& text)
{
    return {kGalvo + QStringLiteral("galvoinsertcomment.php"), 12,
            {{QStringLiteral("albumid"), albumId},
             {QStringLiteral("spreadnumber"), spreadNumber},
             {QStringLiteral("author"), QStringLiteral("P")},
             {QStringLiteral("commentstr"), text}}};
}

Request approval(qint64 albumId, qint64 spreadNumber)
{
    Request r{kGalvo + QStringLiteral("galvogetapproval.php"), 12, {{QStringLiteral("albumid"), albumId}}};
    if (spreadNumber >= 0)
        r.form << qMakePair(QStringLiteral("spreadnumber"), QVariant(spreadNumber));
    return r;
}

Request setApproval(qint64 albumId, bool approved)
{
    return {kGalvo + QStringLiteral("galvoApproveAlbum.php"), 12,
            {{QStringLiteral("albumid"), albumId},
             {QStringLiteral("approved"), approved ? QStringLiteral("1") : QStringLiteral("0")}}};
}

QList<Request> markComments(qint64 albumId, qint64 spreadNumber, const QList<qint64>& readIds,
                            const QList<qint64>& unreadIds)
{
    const QString path = kGalvo + QStringLiteral("galvoMarkReadComments.php");
    QList<Request> forms;
    if (!readIds.isEmpty())
        forms << Request{path, 12,
                         {{QStringLiteral("albumid"), albumId},
                          {QStringLiteral("comments"), joined(readIds)},
                          {QStringLiteral("spreadnumber"), spreadNumber},
                          {QStringLiteral("who"), QStringLiteral("P")},
                          {QStringLiteral("read"), QStringLiteral("yes")}}};
    if (!unreadIds.isEmpty())
        forms << Request{path, 12,
                         {{QStringLiteral("albumid"), albumId},
                          {QStringLiteral("comments"), joined(unreadIds)},
                          {QStringLiteral("spreadnumber"), spreadNumber},
                          {QStringLiteral("read"), QStringLiteral("no")},
                          {QStringLiteral("who"), QStringLiteral("P")}}};
    return forms;
}

Request albumComments(qint64 albumId)
{
    return {kGalvo + QStringLiteral("galvogetcommentsall.php"), 12, {{QStringLiteral("albumid"), albumId}}};
}

Request unreadCounts(qint64 adminId)
{
    return {kGalvo + QStringLiteral("galvogetUnreadComments.php"), 12,
            {{QStringLiteral("omitorphans"), QStringLiteral("please")}, {QStringLiteral("adminid"), adminId}}};
}

Request emailRelay(const QString& to, const QString& accessValue, const QString& subject, const QString& body,
                   const QString& from, int seconds, const QString& attachBase64)
{
    Request r{QStringLiteral("/crm_scripts/common/emailthebizness.php"), seconds,
              {{QStringLiteral("to_email"), to},
               {QStringLiteral("testing"), accessValue},
               {QStringLiteral("subject"), subject},
               {QStringLiteral("body"), body},
               {QStringLiteral("from_email"), from}}};
    if (!attachBase64.isEmpty())
        r.form << qMakePair(QStringLiteral("attach"), QVariant(attachBase64));
    return r;
}

} // namespace GalvoRequests
