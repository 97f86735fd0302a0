#include "editor/colours/ChooserButton.h"

#include "app/Answers.h"
#include "widgets/PictureResources.h"

ZSButtonPicture* makeChooserButton(QWidget* chooser, const char* name, const char* picture, const QRect& frame,
                                   const char* tooltip)
{
    auto* button = new ZSButtonPicture(chooser);
    button->setObjectName(QString::fromLatin1(name));
    const QImage face = PictureResources::picture(QString::fromLatin1(picture));
    button->pictureUp = face;
    button->pictureHover = face;
    button->pictureDown = face;
    button->setState(QStringLiteral("up"));
    button->sticky = false;
    button->excemptFromBGColorChange = false;
    button->setBGColorForStupidWindoze(bubbleGrey());
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(QString::fromLatin1(tooltip));
    button->setGeometry(frame);
    return button;
}

bool pickChooserColour(const Color& start, Color& picked)
{
    QColor colour(start.red, start.green, start.blue);
    if (!Answers::chooseColour(QString(), colour))
        return false;
    picked = Color::fromQColor(colour);
    return true;
}
