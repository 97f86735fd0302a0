#include "GridTestSupport.h"

#include <QDir>
#include <QTest>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace gridtest {

QImage picture(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QString writeJpeg(const QString& folder, const QString& name, int width, int height, const QColor& colour)
{
    const QString path = QDir(folder).absoluteFilePath(name);
    picture(width, height, colour).save(path, "JPEG", 80);
    return path;
}

QString writeCmykJpeg(const QString& folder, const QString& name, int width, int height)
{
    const QString path = QDir(folder).absoluteFilePath(name);
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return {};
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> line(static_cast<size_t>(width) * 4, 100);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return path;
}

namespace {
QString nameOf(const WQCellRef& cell)
{
    if (!cell)
        return QStringLiteral("-");
    return cell->fileName.isEmpty() ? cell->layoutString : cell->fileName;
}
} // namespace

EventLog::EventLog(WQGridListbox& grid)
{
    QObject::connect(&grid, &WQGridListbox::CellSelected, &context, [this](WQCellRef cell, qint64 row) {
        lines << QStringLiteral("selected %1 %2").arg(nameOf(cell)).arg(row);
    });
    QObject::connect(&grid, &WQGridListbox::CellDeselected, &context,
                     [this](WQCellRef cell) { lines << QStringLiteral("deselected %1").arg(nameOf(cell)); });
    QObject::connect(&grid, &WQGridListbox::gridCountChanged, &context,
                     [this](qint64 count) { lines << QStringLiteral("count %1").arg(count); });
    QObject::connect(&grid, &WQGridListbox::ProgressDone, &context, [this] { lines << QStringLiteral("done"); });
    QObject::connect(&grid, &WQGridListbox::ProgressUpdate, &context,
                     [this](qint64 percent) { lines << QStringLiteral("progress %1").arg(percent); });
}

QStringList EventLog::only(const QString& prefix) const
{
    QStringList matching;
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            matching << line;
    return matching;
}

std::unique_ptr<WQGridListbox> shownGrid(int width, int height)
{
    auto grid = std::make_unique<WQGridListbox>();
    grid->resize(width, height);
    grid->show();
    (void)QTest::qWaitForWindowExposed(grid.get());
    return grid;
}

QStringList rowsOf(const WQGridListbox& grid)
{
    QStringList rows;
    for (int row = 0; row < grid.ListCount(); ++row) {
        QStringList names;
        for (int column = 0; column < grid.ColumnCount(); ++column)
            names << nameOf(grid.CellTag(row, column));
        rows << names.join(QLatin1Char(' '));
    }
    return rows;
}

QList<WQCellRef> namedCells(const QStringList& names)
{
    QList<WQCellRef> cells;
    for (const QString& name : names) {
        WQCellRef cell = WQCell::create();
        cell->fileName = name;
        cells << cell;
    }
    return cells;
}

} // namespace gridtest
