#pragma once
// Small album designs and file helpers for the project file tests.
#include "model/FolvaneProject.h"
#include "model/ProjectLimits.h"
#include "model/Spread.h"
#include "support/ScriptedAnswers.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace ProjectFixtures {

// An image item (its file need not exist: the crop is then kept as held).
LayerPtr imageItem(const QString& path, double cropLeft = 0, double cropTop = 0, double cropWidth = 0, double cropHeight = 0);
LayerPtr colourItem(const Color& colour, qint64 width, qint64 height);
// A group holding the items under the layout code.
ZeelGroupPtr group(const QString& layout, const QList<LayerPtr>& items, const QString& id);
TextPicturePtr textBox(const QString& text);

// An album of three spreads with groups of every layout form (columns, rows,
// a single image, colour boxes), text boxes, background colours and images.
std::unique_ptr<FolvaneProject> richAlbum();

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// An album read from the given XML text (written to a file in dir).
std::unique_ptr<FolvaneProject> readXml(const QTemporaryDir& dir, const QByteArray& xml, bool silent = true,
                                        const QString& fileName = QStringLiteral("Album.Folvane"));

// The limits lowered so that a small file reaches them; the reader and the
// save hold them as they hold the real ones.
struct LoweredLimits {
    LoweredLimits(qint64 largestFile, qsizetype mostParts)
    {
        ProjectLimits::current().largestFile = largestFile;
        ProjectLimits::current().mostParts = mostParts;
    }
    ~LoweredLimits() { ProjectLimits::current() = saved; }
    LoweredLimits(const LoweredLimits&) = delete;
    LoweredLimits& operator=(const LoweredLimits&) = delete;
    ProjectLimits::Limits saved = ProjectLimits::current();
};

// A photo's picture: a gradient whose colours the seed gives.
QImage gradientPicture(QSize size, int seed);
// The 1280 basis of a file storing `stored` pixels (its longer side 1280).
QSizeF basisOf(QSize stored);

} // namespace ProjectFixtures
