#pragma once
// One client comment of the proofing service on a spread, as last fetched.
// The proofing panel fills and reads these; the spread keeps and copies them.
#include <QDateTime>
#include <QString>
#include <memory>

class comment {
public:
    // A copy of other (sharing its date), or a comment with empty fields.
    explicit comment(const comment* other = nullptr);

    QString author;
    QString commentstr;
    std::shared_ptr<QDateTime> date; // the same date object in every copy
    QString id;
    bool markdirty = false;
    bool readByC = false;
    bool readByP = false;
    qint64 spreadOrder = 0;
};

using CommentPtr = std::shared_ptr<comment>;
