#pragma once
// The syntax check of an e-mail address typed by the user (the client's
// address on the proofing forms). Only the form is checked, never the
// network: one "@" with something before it, a domain of dot-separated
// labels after it, and no blank or control character anywhere.
#include <QString>

namespace EmailSyntax {
// 0 for a well-formed address, otherwise the number of the first rule it
// breaks (1 empty, 2 blank or control character, 3 not exactly one "@",
// 4 nothing before the "@", 5 a domain without a dot or with an empty
// label). The text is trimmed first.
int verify(const QString& address);
inline bool isWellFormed(const QString& address) { return verify(address) == 0; }
} // namespace EmailSyntax
