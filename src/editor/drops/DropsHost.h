#pragma once
// What dropping files on the canvas and adding images to a spread need of
// the editor that hosts the canvas: its spread and current group, its busy
// flags, the image strip, the preview redraws and the editor commands a drop
// ends in. The editor implements it (ccZeelDrops.cpp); tests use the editor.
#include "editor/drops/DroppedPhotos.h"
#include "model/EditingRecords.h"
#include "model/Template.h"
#include "model/ZeelGroup.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Spread;

class DropsHost {
public:
    virtual ~DropsHost() = default;

    // --- The spread and the current group
    virtual std::shared_ptr<Spread> currentSpread() const = 0;
    virtual ZeelGroupPtr currentZG() const = 0;
    virtual TemplatePtr defaultTemplate() const = 0;
    // Makes the group at index current (and the only selected one when
    // deselectOthers), with the candidates built for the design aspect.
    virtual void setCurrentZeelGroup(qint64 index, bool force, bool deselectOthers, double designAspect) = 0;
    // The maximise commands as run by hand: the group takes its page's (the
    // spread's) width and stays so; the drop zone is emptied and redrawn.
    virtual void maximiseToPage(const ZeelGroupPtr& group) = 0;
    virtual void maximiseToSpread(const ZeelGroupPtr& group) = 0;

    // --- Busy flags and the drop's own flag
    virtual bool gettingLayouts() const = 0;
    virtual bool outputRunning() const = 0;
    virtual bool importDialogOpen() const = 0;
    virtual bool inMouseDrop() const = 0;
    virtual void setInMouseDrop(bool value) = 0;
    virtual bool& leftSideLast() = 0;
    virtual QStringList& noOrientation() = 0;

    // --- The image picked up for a swap
    virtual DragLayer* currentDragLayer() const = 0;
    virtual void setCurrentDragLayer(std::shared_ptr<DragLayer> pick) = 0;
    virtual void clearDragLayerPicture() = 0;
    // Forgets the system drag of a picked-up image once it was dropped.
    virtual void clearDragginLayer() = 0;

    // --- Hit test of the preview: the group, its handles, its toolbars
    virtual bool withinMyBounds(ZeelGroup& group, qint64 x, qint64 y) = 0;

    // --- Redraws and refreshes
    virtual void DrawPreview() = 0;
    virtual void DrawPreviewDragLayer() = 0;
    virtual void getPossibleZeellayouts() = 0;
    virtual void refreshSpreadSelector() = 0;
    virtual void startFuzzyLoadOnce() = 0;
    // The photos the canvas shows are decoded at the size their cells need:
    // those a drop loaded at "Medium" give back what their cells do not show.
    virtual void refreshPictures() = 0;

    // --- Messages
    virtual void notice(const QString& text) = 0;
    // The index of the button chosen; -1 when none was.
    virtual int askButtons(const QString& text, const QStringList& buttons) = 0;
    virtual void beep() = 0;
    // The first-run tip "Spread Background Image?" pointing at the tools.
    virtual void showSpreadBackgroundTip() = 0;

    // --- Image strip
    // Imports files the strip does not hold yet (they join the album), and
    // answers what the import said of them, for the drop's own message.
    virtual QList<DroppedPhotos::StripNote> importIntoStrip(const QStringList& files) = 0;
    virtual void clearStripSelection() = 0;
    // The strip looks again at which images the design uses.
    virtual void refreshStrip() = 0;

    // --- Photos: every file read (DroppedPhotos::load) while the window
    // answers, showing progress; a quit ends the wait (abandoned).
    virtual DroppedPhotos::Loaded loadPhotos(const QStringList& files) = 0;
    // The user's presses and keys are held from every window while the
    // object lives (a drop is handled whole; the drags that come meanwhile
    // are refused by DropGate); the quit keys still quit.
    // Null when there is nothing to hold them from.
    virtual std::unique_ptr<QObject> holdInput() = 0;
    // The window answers once (paints, timers, what workers sent, the quit
    // keys): what the steps of a drop give way to as they go (GuiGiveWay),
    // so that none of a large one blocks it long; false when the program
    // has begun to end meanwhile.
    virtual bool answerMeanwhile() = 0;

    // --- Editor commands a drop ends in
    virtual void processCurrentDragLayer() = 0;
    virtual void fillPageBleed() = 0;
    virtual void fillSpreadBleed() = 0;
    virtual void addUndoState(const QString& label) = 0;
    virtual void ActionTextProperties(qint64 index) = 0;
    virtual void ActionFixOrientation() = 0;
};
