#pragma once
// Project files made to cost more than their bytes say: a document type
// declaration whose entities or default attributes a scan of the bytes
// would miss, text in another encoding (UTF-16 and UTF-32 with and without
// a byte-order mark, a zero byte anywhere), an element of very many attributes,
// text boxes whose save writes many more parts than the file holds. Each
// beside a plain album of about its size, whose cost it is measured against.
#include <QByteArray>
#include <QList>
#include <QString>

struct HostileProject {
    QString name;
    QByteArray bytes;
};

QList<HostileProject> hostileProjects();

// Files of the largest size a project file may have (`ProjectLimits`),
// within every other limit: most of their bytes one long text of a text
// box, many such texts, white space between the spreads, a comment, and
// text inside an element, each beside a plain album of 100 spreads.
QList<HostileProject> largestProjects();
