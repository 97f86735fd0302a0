#pragma once
// Faces for the home screen's drawn buttons. Each picture is named in a
// namedPicture("…") call of its own, so the check of the source finds every
// name the panels draw.
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"

namespace AlbumPictures {

inline QImage namedPicture(const char* name)
{
    return PictureResources::picture(QString::fromLatin1(name));
}

// One picture in every state on one colour: a button that looks the same
// whatever the pointer does.
inline void setOneFace(ZSButtonIcon* b, const QImage& face, const QColor& colour)
{
    b->iconPictureUp = face;
    b->iconPictureHover = face;
    b->iconPictureDown = face;
    b->colorUp = colour;
    b->colorHover = colour;
    b->colorDown = colour;
    b->setBGColorForAll(colour);
    b->setState(QStringLiteral("up"));
    b->sticky = false;
    b->setFocusPolicy(Qt::NoFocus);
}

inline void setOneFace(ZSButtonPicture* b, const QImage& face, const QColor& colour)
{
    b->pictureUp = face;
    b->pictureHover = face;
    b->pictureDown = face;
    b->setBGColorForStupidWindoze(colour);
    b->setState(QStringLiteral("up"));
    b->sticky = false;
}

} // namespace AlbumPictures
