#pragma once
// A watch on one print rendering of a spread whose photos were loaded for
// print: each group lets its photos go as soon as it has taken them to make
// its frames from (a frame holds what it is drawn from until it is drawn),
// and a group drawn again after its photos went has the spread planned and
// loaded for print anew. So the rendering holds each photo only until its
// frame is made, never every photo of the spread beside the frames and the
// spread's picture. The zeel run and the sharpening preview draw under it.
#include "model/FrameWatch.h"

#include <QSet>

class Spread;

class PhotosAsFramesDrawn : public FrameWatch {
public:
    // Whose photos the rendering finds loaded: the whole spread's (the zeel
    // run loads them ahead), or none, each group's photos then loaded (side
    // by side) when it is drawn, so that at most one group's are in hand.
    enum class Loading { SpreadLoaded, EachGroupWhenDrawn };
    // `planScale`: the scale the spread's decodes were planned at
    // (PrintDecodePlan::plan), kept when they are planned anew.
    explicit PhotosAsFramesDrawn(Spread& spread, Loading loading = Loading::SpreadLoaded, double planScale = 1.0);

    void picturesNeeded(ZeelGroup& group) override;
    void photoNeeded(Layer& item) override;
    void photoWanted(Layer& item) override;
    void picturesTaken(ZeelGroup& group) override;
    void framesMade(ZeelGroup& group) override;

    // Lets every image item's print picture go, its crop back on the basis
    // (as each goes during a rendering).
    static void releasePhotos(Spread& spread);

protected:
    // Once the last group that shows photos has made its frames (at once
    // for a spread without any): what waited for the memory may start.
    virtual void lastFramesMade() {}
    // Called by a derived watch's constructor, once it is whole.
    void startWatching();

private:
    void releaseItems(ZeelGroup& group);

    Spread& m_spread;
    const Loading m_loading;
    const double m_planScale;
    // Groups whose photos this rendering loaded.
    QSet<const ZeelGroup*> m_loaded;
    // Groups whose frames are still to be made, and groups whose photos went.
    QSet<const ZeelGroup*> m_waiting;
    QSet<const ZeelGroup*> m_released;
};
