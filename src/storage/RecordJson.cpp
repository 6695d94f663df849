#include "storage/RecordJson.h"

namespace {

void appendJsonString(QByteArray &out, const QString &s)
{
    out += '"';
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            out += QByteArrayLiteral("\\u") + QByteArray::number(u, 16).rightJustified(4, '0');
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

} // namespace

QByteArray recordToJsonLine(const Record &record, qint64 position)
{
    // Table names are written without escaping; they are fixed identifiers from the layout.
    QByteArray out = "{\"posizione\":" + QByteArray::number(position);
    const RecordLayout &layout = record.layout();
    for (int i = 0; i < layout.fieldCount(); ++i) {
        out += ",\"";
        out += layout.field(i).name;
        out += "\":";
        appendJsonString(out, record.text(i));
    }
    // The newline ends the object, so a file of these lines holds one record per line.
    out += "}\n";
    return out;
}
