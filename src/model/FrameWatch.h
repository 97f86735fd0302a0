#pragma once
// An output run's watch on the groups it draws. A run renders its own copy
// of a spread on its own thread and installs a watch there for that
// rendering: each group tells it when its picture is asked for anew
// (DrawPreviewPictureFrame: its pictures must be there, the layout reads them
// too), once it has taken its items' pictures to make their frames from (from
// then on the group needs the pictures it holds no more, unless it is drawn
// again: each frame holds what it is drawn from until it is drawn) and once
// the frames are made. Groups drawn on other threads, the editor's included,
// see no watch.
class Layer;
class ZeelGroup;

class FrameWatch {
public:
    virtual ~FrameWatch() = default;
    virtual void picturesNeeded(ZeelGroup& group) = 0;
    virtual void picturesTaken(ZeelGroup&) {}
    virtual void framesMade(ZeelGroup& group) = 0;
    // An item whose picture went after it was cut needs its whole photo
    // again: its crop misfits its frame and is refitted on the photo, as the
    // editor refits it on the photo it shows. When none comes, the refit is
    // made within the cut.
    virtual void photoNeeded(Layer&) {}
    // An item of a group drawn in part (GroupDrawnPart) that the part
    // meets: the watch left its photo unloaded when the group's pictures
    // were needed, and loads it now.
    virtual void photoWanted(Layer&) {}

    // The watch of the calling thread, null when none.
    static FrameWatch* current();

    // Installs a watch on the calling thread for the object's lifetime; the
    // one there before comes back after.
    class Scope {
    public:
        explicit Scope(FrameWatch* watch);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameWatch* m_previous;
    };
};
