#pragma once
// What a written PDF holds, read back with the PDF library.
#include <QByteArray>
#include <QList>
#include <QString>

struct PdfPageFacts {
    double width = 0;
    double height = 0;
    QString filter;         // of the page's one image
    QString colorSpace;     // first name of its colour space ("ICCBased")
    QByteArray icc;         // the ICC stream's bytes
    QByteArray imageBytes;  // the image stream as stored (undecoded)
};

namespace PdfFacts {
QList<PdfPageFacts> read(const QString& path);
}
