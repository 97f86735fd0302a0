#pragma once
// The client e-mail of the proofing panel: a stored template's body with its
// merge tags filled.
#include "prefs/EmailTemplate.h"

#include <QString>

namespace ProofingEmail {

// The body with "<<CLIENT_NAME>>", "<<LOGIN_LINK>>", "<<PHOTOGRAPHER_NAME>>",
// "<<CLIENT_EMAIL>>" and "<<CLIENT_PASSWORD>>" filled in this order, each
// working on the result of the one before; tags are found in any letter case
// and an empty value leaves its tag in the text.
QString getMergedBody(const EmailTemplate& emailTemplate, const QString& clientName, const QString& loginLink,
                      const QString& photographerName, const QString& clientEmail, const QString& clientPassword);

} // namespace ProofingEmail
