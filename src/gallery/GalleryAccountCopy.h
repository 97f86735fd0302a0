#pragma once
// An upload run works on its own copy of the account; what a renewal on the
// upload thread changes reaches the panel's account only when the panel
// still shows that same account.
#include "prefs/GalleryObject.h"

inline bool isSameAccount(const GalleryObjectPtr& shown, const GalleryObjectPtr& copy)
{
    return shown && copy && shown->thisOauth && shown->type == copy->type
           && shown->description() == copy->description() && shown->username == copy->username;
}
