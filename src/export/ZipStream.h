#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>

class QIODevice;

// A zip archive written front to back onto any device (a file being written, a pipe): no seek, no
// temporary copy. Small parts are stored whole; one large part at a time is deflated as it is
// handed over, its sizes and checksum following it in a data descriptor. Sizes past 4 GiB get the
// zip64 records.
class ZipStream
{
public:
    explicit ZipStream(QIODevice &out);
    ~ZipStream();
    ZipStream(const ZipStream &) = delete;
    ZipStream &operator=(const ZipStream &) = delete;

    // A whole part, stored as it is.
    bool addStored(const QByteArray &name, QByteArrayView contents);
    // A part deflated as it is written: begin, any number of writes, end.
    bool begin(const QByteArray &name);
    bool write(QByteArrayView bytes);
    bool end();
    // The central directory; nothing can be added afterwards.
    bool finish();

    bool ok() const { return m_ok; }

private:
    struct Entry
    {
        QByteArray name;
        quint32 crc = 0;
        quint64 compressed = 0;
        quint64 size = 0;
        quint64 offset = 0;
        bool deflated = false;
    };
    bool put(QByteArrayView bytes);
    bool localHeader(const Entry &entry);
    bool deflate(QByteArrayView bytes, int flush);

    QIODevice &m_out;
    quint64 m_written = 0;
    quint16 m_time = 0;
    quint16 m_date = 0;
    QList<Entry> m_entries;
    struct Deflater;
    std::unique_ptr<Deflater> m_deflater; // while a deflated part is open
    QByteArray m_buffer;
    bool m_ok = true;
};
