#include "model/Comment.h"

comment::comment(const comment* other)
{
    if (!other)
        return;
    author = other->author;
    commentstr = other->commentstr;
    date = other->date;
    id = other->id;
    markdirty = other->markdirty;
    readByC = other->readByC;
    readByP = other->readByP;
    spreadOrder = other->spreadOrder;
}
