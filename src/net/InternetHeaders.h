#pragma once
// The header lines of one HTTP reply, in the order received.
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

class InternetHeaders {
public:
    void append(const QString& name, const QString& value) { m_lines.append({name, value}); }
    int Count() const { return int(m_lines.size()); }
    QString Name(int index) const { return m_lines.value(index).first; }
    QString Value(int index) const { return m_lines.value(index).second; }
    // First value under that name (case-insensitive), or empty.
    QString value(const QString& name) const;

    // The headers of the last reply in raw header data (which may hold
    // several replies, e.g. a challenge and then the answer).
    static InternetHeaders fromHeaderData(const QByteArray& raw);

private:
    QList<QPair<QString, QString>> m_lines;
};

Q_DECLARE_METATYPE(InternetHeaders)
