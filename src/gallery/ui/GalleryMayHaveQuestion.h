#pragma once
// What the gallery Upload asks when a record says what earlier uploads of
// the album to that gallery left: which spreads may be there already (sent
// whole, never answered), which went up, which did not, and the spreads
// other files of the album sent there that no file holding it claims. It
// names every spread the record knows. Where the album's spreads are still
// those the record describes and some did not go up, the photographer may
// send only those; where they are no longer (GalleryPicturesNow), another
// file of the album has sent spreads there since, or another file's
// spreads are asked about, the question is whether to send every spread
// again.
#include "gallery/GalleryPicturesNow.h"
#include "gallery/GalleryUnansweredSpreads.h"

#include <QList>
#include <QString>

struct GalleryMayHaveQuestion {
    QString text;
    QString explanation; // with notSent: what each button does
    QList<int> notSent;  // from 0: the spreads that may go alone
    QString onlyButton;  // "Upload Spreads 2 and 3"

    // Whether `found` calls for a question at all.
    static bool asks(const GalleryUnansweredSpreads::LookUp& found);
    // `spreadCount`: the album's spreads now; `service`: the service's name.
    static GalleryMayHaveQuestion of(const GalleryUnansweredSpreads::LookUp& found,
                                     const GalleryPicturesNow::Compared& compared, int spreadCount,
                                     const QString& service);
};
