#include "proofing/ProofingEmail.h"

QString ProofingEmail::getMergedBody(const EmailTemplate& emailTemplate, const QString& clientName,
                                     const QString& loginLink, const QString& photographerName,
                                     const QString& clientEmail, const QString& clientPassword)
{
    const std::pair<const char*, const QString*> tags[] = {
        {"<<CLIENT_NAME>>", &clientName},
        {"<<LOGIN_LINK>>", &loginLink},
        {"<<PHOTOGRAPHER_NAME>>", &photographerName},
        {"<<CLIENT_EMAIL>>", &clientEmail},
        {"<<CLIENT_PASSWORD>>", &clientPassword},
    };
    QString merged = emailTemplate.body;
    for (const auto& [tag, value] : tags)
        if (!value->isEmpty())
            merged.replace(QString::fromLatin1(tag), *value, Qt::CaseInsensitive);
    return merged;
}
