#pragma once
// One row of a store's tag table (id, display name, field type) and the
// filling of the name and type tables from such rows.
#include <QHash>
#include <QString>
#include <optional>

struct TagTableRow {
    const char* id;
    const char* name;
    int type;
};

template <typename Rows>
void fillTagNames(std::optional<QHash<QString, QString>>& table, const Rows& rows)
{
    table.emplace();
    for (const TagTableRow& row : rows)
        table->insert(QString::fromLatin1(row.id).toUpper(), QString::fromUtf8(row.name));
}

template <typename Rows>
void fillTagTypes(std::optional<QHash<QString, int>>& table, const Rows& rows)
{
    table.emplace();
    for (const TagTableRow& row : rows)
        table->insert(QString::fromLatin1(row.id).toUpper(), row.type);
}
