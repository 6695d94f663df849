/*
 * Writes a zip archive strictly forward onto a QIODevice. Each part starts with a local header at
 * the offset counted in m_written. A stored part follows with its contents, while a part opened by
 * begin streams through zlib on each write and is closed by end with a data descriptor. finish
 * builds the central directory from m_entries, adding zip64 fields and records past 32 bits. A
 * failed write or a call out of order clears m_ok, and every later call then fails at once.
 */
#include "export/ZipStream.h"

#include <QDateTime>
#include <QIODevice>

#include <zlib.h>

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kDataDescriptor = 0x08074b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEnd = 0x06054b50;
constexpr quint32 kEnd64 = 0x06064b50;
constexpr quint32 kEnd64Locator = 0x07064b50;
constexpr quint16 kVersion = 20;   // deflate, data descriptors
constexpr quint16 kVersion64 = 45; // zip64
constexpr quint16 kMadeByUnix = 3 << 8;
constexpr quint16 kHasDataDescriptor = 1 << 3;
constexpr quint64 kMax32 = 0xFFFFFFFF;
constexpr qsizetype kOutBytes = 1 << 18;

// Little-endian fields, appended one after another.
struct Fields
{
    QByteArray bytes;
    // Each writer appends the low bytes of v, least significant first: u16(0x1234) appends 0x34
    // then 0x12.
    Fields &u16(quint64 v)
    {
        for (int i = 0; i < 2; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Fields &u32(quint64 v)
    {
        for (int i = 0; i < 4; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Fields &u64(quint64 v)
    {
        for (int i = 0; i < 8; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Fields &raw(QByteArrayView v)
    {
        bytes += v;
        return *this;
    }
};

quint32 crcOf(quint32 crc, QByteArrayView bytes)
{
    // zlib takes at most 4 GiB at a time; a part handed over in pieces never comes near.
    return quint32(::crc32(crc, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size())));
}

} // namespace

struct ZipStream::Deflater
{
    z_stream stream{};
    bool open = false;
    ~Deflater()
    {
        // deflateEnd runs only after a successful init, which open records.
        if (open)
            ::deflateEnd(&stream);
    }
};

ZipStream::ZipStream(QIODevice &out) : m_out(out)
{
    // MS-DOS date and time, as every zip holds them.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // Years count from 1980 and seconds in two-second steps, so 14:30:59 becomes (14 << 11) | (30
    // << 5) | 29; a year before 1980 is clamped to zero.
    m_date = quint16(((qMax(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    m_time = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

ZipStream::~ZipStream() = default;

bool ZipStream::put(QByteArrayView bytes)
{
    if (m_ok && !bytes.isEmpty()) {
        // A short write clears m_ok for good; every later put then returns false without writing.
        m_ok = m_out.write(bytes.data(), bytes.size()) == bytes.size();
        m_written += quint64(bytes.size());
    }
    return m_ok;
}

bool ZipStream::localHeader(const Entry &entry)
{
    Fields f;
    // For a deflated part the checksum and both sizes are still zero here, and the flag bit sends
    // readers to the data descriptor after the data.
    f.u32(kLocalHeader)
        .u16(kVersion)
        .u16(entry.deflated ? kHasDataDescriptor : 0)
        .u16(entry.deflated ? Z_DEFLATED : 0)
        .u16(m_time)
        .u16(m_date)
        .u32(entry.crc)
        .u32(entry.compressed)
        .u32(entry.size)
        .u16(quint64(entry.name.size()))
        .u16(0)
        .raw(entry.name);
    return put(f.bytes);
}

bool ZipStream::addStored(const QByteArray &name, QByteArrayView contents)
{
    // Refused while a deflated part is open, because write and end work on the last entry and a
    // stored part would take its place.
    if (!m_ok || m_deflater)
        return m_ok = false;
    // The offset is the byte count before this local header, which the central directory points
    // back to.
    Entry entry{name, crcOf(0, contents), quint64(contents.size()), quint64(contents.size()), m_written,
                false};
    m_entries.append(entry);
    return localHeader(entry) && put(contents);
}

bool ZipStream::begin(const QByteArray &name)
{
    if (!m_ok || m_deflater)
        return m_ok = false;
    // Starts from zlib's initial checksum; write folds each piece into it and adds to size, while
    // deflate adds to compressed.
    m_entries.append(Entry{name, quint32(::crc32(0, nullptr, 0)), 0, 0, m_written, true});
    if (!localHeader(m_entries.last()))
        return false;
    m_deflater = std::make_unique<Deflater>();
    // Raw deflate at zlib's default level, the trade gzip makes between time and size.
    m_deflater->open = ::deflateInit2(&m_deflater->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                                      Z_DEFAULT_STRATEGY) == Z_OK;
    m_buffer.resize(kOutBytes);
    return m_ok = m_deflater->open;
}

bool ZipStream::deflate(QByteArrayView bytes, int flush)
{
    z_stream &z = m_deflater->stream;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    Entry &entry = m_entries.last();
    int status = Z_OK;
    // Each round drains into the 256 KiB buffer; a full buffer may leave output pending, and
    // Z_FINISH needs rounds until the stream reports its end.
    do {
        z.next_out = reinterpret_cast<Bytef *>(m_buffer.data());
        z.avail_out = uInt(m_buffer.size());
        status = ::deflate(&z, flush);
        if (status == Z_STREAM_ERROR)
            return m_ok = false;
        const qsizetype produced = m_buffer.size() - qsizetype(z.avail_out);
        entry.compressed += quint64(produced);
        if (!put(QByteArrayView(m_buffer.constData(), produced)))
            return false;
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return true;
}

bool ZipStream::write(QByteArrayView bytes)
{
    if (!m_ok || !m_deflater)
        return m_ok = false;
    Entry &entry = m_entries.last();
    entry.crc = crcOf(entry.crc, bytes);
    entry.size += quint64(bytes.size());
    return deflate(bytes, Z_NO_FLUSH);
}

bool ZipStream::end()
{
    if (!m_ok || !m_deflater || !deflate({}, Z_FINISH))
        return m_ok = false;
    m_deflater.reset();
    const Entry &entry = m_entries.last();
    Fields f;
    f.u32(kDataDescriptor).u32(entry.crc);
    // Once either size passes 4 GiB, the descriptor carries both as 64-bit values, compressed size
    // first.
    if (entry.size > kMax32 || entry.compressed > kMax32)
        f.u64(entry.compressed).u64(entry.size);
    else
        f.u32(entry.compressed).u32(entry.size);
    return put(f.bytes);
}

bool ZipStream::finish()
{
    if (!m_ok || m_deflater)
        return m_ok = false;
    const quint64 directory = m_written;
    Fields f;
    for (const Entry &entry : std::as_const(m_entries)) {
        // Whatever does not fit its 32-bit field goes, in this order, into the zip64 extra field.
        Fields extra;
        // Each value that goes here is written as 0xFFFFFFFF in its 32-bit field below through
        // qMin, which tells readers to look here.
        if (entry.size > kMax32)
            extra.u64(entry.size);
        if (entry.compressed > kMax32)
            extra.u64(entry.compressed);
        if (entry.offset > kMax32)
            extra.u64(entry.offset);
        const bool zip64 = !extra.bytes.isEmpty();
        f.u32(kCentralHeader)
            .u16(kMadeByUnix | kVersion64)
            .u16(zip64 ? kVersion64 : kVersion)
            .u16(entry.deflated ? kHasDataDescriptor : 0)
            .u16(entry.deflated ? Z_DEFLATED : 0)
            .u16(m_time)
            .u16(m_date)
            .u32(entry.crc)
            .u32(qMin(entry.compressed, kMax32))
            .u32(qMin(entry.size, kMax32))
            .u16(quint64(entry.name.size()))
            .u16(zip64 ? quint64(4 + extra.bytes.size()) : 0)
            .u16(0)
            .u16(0)
            .u16(0)
            .u32(quint64(0100644) << 16) // a plain file, rw-r--r--
            .u32(qMin(entry.offset, kMax32))
            .raw(entry.name);
        // Tag 1 marks the zip64 values; the extra length written above counts this tag and its
        // size field, hence 4 plus the values.
        if (zip64)
            f.u16(1).u16(quint64(extra.bytes.size())).raw(extra.bytes);
    }
    const quint64 directoryBytes = quint64(f.bytes.size());
    const quint64 count = quint64(m_entries.size());
    if (directory > kMax32 || directoryBytes > kMax32) {
        const quint64 end64 = directory + directoryBytes;
        // 44 is the record's length after its own size field; the locator that follows names disk
        // 0, this record's offset and one disk in all.
        f.u32(kEnd64)
            .u64(44)
            .u16(kMadeByUnix | kVersion64)
            .u16(kVersion64)
            .u32(0)
            .u32(0)
            .u64(count)
            .u64(count)
            .u64(directoryBytes)
            .u64(directory);
        f.u32(kEnd64Locator).u32(0).u64(end64).u32(1);
    }
    // The classic end record always closes the archive, with its offsets capped at 0xFFFFFFFF
    // whenever the zip64 record holds the real ones.
    f.u32(kEnd)
        .u16(0)
        .u16(0)
        .u16(count)
        .u16(count)
        .u32(qMin(directoryBytes, kMax32))
        .u32(qMin(directory, kMax32))
        .u16(0);
    return put(f.bytes);
}
