// The spread record and its two copy directions.
#include "model/Spread.h"

#include "app/Exceptions.h"

namespace {
// A list entry that is missing cannot be copied; the copy stops there.
template <typename T>
const T* sourceOf(const std::shared_ptr<T>& entry, const char* what)
{
    if (!entry)
        throw NilObjectException(QStringLiteral("A spread's %1 is missing").arg(QLatin1String(what)));
    return entry.get();
}
} // namespace

Spread::Spread(const Spread* other)
{
    if (!other)
        return;
    vqp = other->vqp;
    bgColor = other->bgColor;
    if (other->BGimage)
        BGimage = Layer::create(other->BGimage.get());
    commentAGE = other->commentAGE;
    for (const CommentPtr& source : other->comments)
        comments.append(std::make_shared<comment>(sourceOf(source, "comment")));
    CurrentStateIndex = other->CurrentStateIndex;
    hasGalvoComments = other->hasGalvoComments;
    History = UndoHistory::referenceTo(other->History);
    Order = other->Order;
    mGalvoSpreadNumber = other->mGalvoSpreadNumber;
    for (const ZeelGroupPtr& group : other->ZeelGroups)
        ZeelGroups.append(ZeelGroup::create(sourceOf(group, "group")));
    for (const TextPicturePtr& box : other->txt)
        txt.append(std::make_shared<TextPicture>(sourceOf(box, "text box")));
}

void Spread::copyValues(const Spread* other)
{
    if (!other)
        return;
    vqp = other->vqp;
    bgColor = other->bgColor;
    // Undoing the first background must take it away again.
    BGimage = other->BGimage ? Layer::create(other->BGimage.get()) : nullptr;
    CurrentStateIndex = other->CurrentStateIndex;
    dropZone.clear();
    History.takeListOf(other->History);
    Order = other->Order;
    ZeelGroups.clear();
    for (const ZeelGroupPtr& group : other->ZeelGroups)
        ZeelGroups.append(ZeelGroup::create(sourceOf(group, "group")));
    txt.clear();
    for (const TextPicturePtr& box : other->txt)
        txt.append(std::make_shared<TextPicture>(sourceOf(box, "text box")));
}

void Spread::swapDesignWith(Spread& staged) noexcept
{
    std::swap(vqp, staged.vqp);
    std::swap(bgColor, staged.bgColor);
    BGimage.swap(staged.BGimage);
    dropZone.clear();
    ZeelGroups.swap(staged.ZeelGroups);
    txt.swap(staged.txt);
}

QString Spread::Name() const
{
    // Order may come from a file as any number: its successor is counted
    // without overflow.
    return QStringLiteral("Spread ") + (Order >= 0 ? QString::number(quint64(Order) + 1) : QString::number(Order + 1));
}

QString Spread::zeelErrorLine() const
{
    return QStringLiteral("Zeel Error! : We could not fully process ") + Name()
           + QStringLiteral(". Please check this spread and try zeeling just this spread again!");
}
