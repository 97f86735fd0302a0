#include "model/LayoutStrings.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "model/LeadingNumber.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <cmath>
#include <new>

namespace LayoutString {

bool isRowString(const QString& layout)
{
    return layout.contains(QLatin1Char('/'));
}

QList<qint64> counts(const QString& layout)
{
    const QChar separator = isRowString(layout) ? QLatin1Char('/') : QLatin1Char('|');
    QList<qint64> result;
    for (const QString& piece : layout.split(separator))
        result.append(leadingInteger(piece));
    return result;
}

} // namespace LayoutString

namespace ModuleImage {

namespace {
// The built-in tables, in their stored order (the candidate list sorts them,
// but the designs grid, the template wizard and mix-it-up rely on the order
// the tables are built in).
const QStringList& builtInOne()
{
    static const QStringList table = {QStringLiteral("1/0")};
    return table;
}
const QStringList& builtInTwo()
{
    static const QStringList table = {QStringLiteral("2/0"), QStringLiteral("2|0")};
    return table;
}
const QStringList& builtInThree()
{
    static const QStringList table = {QStringLiteral("2/1"), QStringLiteral("1/2"), QStringLiteral("1|2"),
                                      QStringLiteral("2|1"), QStringLiteral("3/0"), QStringLiteral("3|0")};
    return table;
}
const QStringList& builtInFour()
{
    static const QStringList table = {
        QStringLiteral("3|1"),   QStringLiteral("1|3"),   QStringLiteral("3/1"),   QStringLiteral("1/3"),
        QStringLiteral("2/2"),   QStringLiteral("2|2"),   QStringLiteral("1|2|1"), QStringLiteral("1|1|2"),
        QStringLiteral("1/1/2"), QStringLiteral("1/2/1"), QStringLiteral("4/0"),   QStringLiteral("4|0")};
    return table;
}
const QStringList& builtInFive()
{
    static const QStringList table = {
        QStringLiteral("4|1"),     QStringLiteral("1|4"),     QStringLiteral("4/1"),     QStringLiteral("1/4"),
        QStringLiteral("3|2"),     QStringLiteral("2|3"),     QStringLiteral("2/3"),     QStringLiteral("3/2"),
        QStringLiteral("1|2|2"),   QStringLiteral("2|2|1"),   QStringLiteral("2|1|2"),   QStringLiteral("2|1|1|1"),
        QStringLiteral("1|2|1|1"), QStringLiteral("1|1|2|1"), QStringLiteral("1|1|1|2"), QStringLiteral("2/1/2"),
        QStringLiteral("3|1|1"),   QStringLiteral("1|3|1"),   QStringLiteral("1|1|3"),   QStringLiteral("1/3/1"),
        QStringLiteral("5/0"),     QStringLiteral("5|0")};
    return table;
}

struct ModuleState {
    QMutex mutex;
    QString currentImageLayout;
    QStringList currentImageLayouts;
    QStringList tables[5] = {builtInOne(), builtInTwo(), builtInThree(), builtInFour(), builtInFive()};
};

ModuleState& state()
{
    // Never taken apart: a worker still at its work as the program ends
    // reaches it until the process is gone.
    static ModuleState* const instance = new ModuleState;
    return *instance;
}

QStringList table(int index)
{
    QMutexLocker lock(&state().mutex);
    return state().tables[index];
}

QString joinedColumns(const QList<qint64>& columns)
{
    QStringList pieces;
    for (qint64 c : columns)
        pieces.append(QString::number(c));
    return pieces.join(QLatin1Char('|'));
}
} // namespace

void buildLayoutArrays()
{
    QMutexLocker lock(&state().mutex);
    state().tables[0] = builtInOne();
    state().tables[1] = builtInTwo();
    state().tables[2] = builtInThree();
    state().tables[3] = builtInFour();
    state().tables[4] = builtInFive();
}

QStringList layoutOneImage() { return table(0); }
QStringList layoutTwoImage() { return table(1); }
QStringList layoutThreeImage() { return table(2); }
QStringList layoutFourImage() { return table(3); }
QStringList layoutFiveImage() { return table(4); }

QString getDefaultLayoutString(qint64 count, double)
{
    switch (count) {
    case 1: return QStringLiteral("1/0");
    case 2: return QStringLiteral("2/0");
    case 3: return QStringLiteral("1|2");
    case 4: return QStringLiteral("1|3");
    case 5: return QStringLiteral("2|1|2");
    case 6: return QStringLiteral("3|1|2");
    default: break;
    }
    // Remainders keep the sign of count (truncating division).
    for (qint64 columns : {5, 4, 3, 2}) {
        if (count % columns == 0)
            return joinedColumns(QList<qint64>(columns, count / columns));
    }
    const qint64 half = qint64(std::floor(double(count) / 2.0));
    return joinedColumns({half, 1, half});
}

QString currentImageLayout()
{
    QMutexLocker lock(&state().mutex);
    return state().currentImageLayout;
}

void setCurrentImageLayout(const QString& layout)
{
    QMutexLocker lock(&state().mutex);
    state().currentImageLayout = layout;
}

void noteLayoutInEditor(const QString& layout)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        setCurrentImageLayout(layout);
}

QStringList currentImageLayouts()
{
    QMutexLocker lock(&state().mutex);
    return state().currentImageLayouts;
}

QString getnextlayout()
{
    QMutexLocker lock(&state().mutex);
    const QStringList& list = state().currentImageLayouts;
    if (list.isEmpty())
        throw OutOfBoundsException(QStringLiteral("getnextlayout: the candidate list is empty"));
    const qsizetype i = list.indexOf(state().currentImageLayout);
    const qsizetype last = list.size() - 1;
    const qsizetype next = i < last ? i + 1 : 0;
    state().currentImageLayout = list.at(next);
    return state().currentImageLayout;
}

void addnewLayout(const QString& layout)
{
    try {
        QMutexLocker lock(&state().mutex);
        state().currentImageLayouts.append(layout);
    } catch (const std::bad_alloc&) {
        MessageSink::show(QStringLiteral("Opps, something went wrong. There was an error adding the layout: ")
                          + layout);
    }
}

namespace detail {
void setCandidates(const QStringList& layouts, const QString& current)
{
    QMutexLocker lock(&state().mutex);
    state().currentImageLayouts = layouts;
    state().currentImageLayout = current;
}
} // namespace detail

} // namespace ModuleImage
