// The record decoders: any bytes of a record's length decode without reading past a field, every
// text fits its field, storing a decoded text gives back the same text, and a record decoded and
// encoded again is the same bytes.
#include "Fuzz.h"
#include "storage/DriverRecord.h"
#include "storage/RecordJson.h"
#include "storage/ServiceSheetRecord.h"

namespace {

template <class R> void decode(QByteArray bytes)
{
    bytes.resize(R::size(), '\0');
    const R record(bytes);
    R copy;
    for (int f = 0; f < R::layout().fieldCount(); ++f) {
        const int capacity = R::layout().field(f).capacity;
        FUZZ_ASSERT(record.rawField(f).size() <= capacity);
        const QString text = record.Record::text(f);
        FUZZ_ASSERT(text.size() <= capacity);
        copy.Record::setText(f, text);
        FUZZ_ASSERT(copy.Record::text(f) == text);
    }
    FUZZ_ASSERT(copy.bytes().size() == R::size());
    const QByteArray json = recordToJsonLine(record, 1);
    FUZZ_ASSERT(json.endsWith('\n'));
    FUZZ_ASSERT(record.bytes() == bytes); // read and written back unchanged: byte for byte

    // The same record in the form a save gives it: each text without blanks or control characters at
    // its ends, zeros after it. Decoding that and encoding it again gives back the very same bytes.
    QByteArray tidy(R::size(), '\0');
    for (int f = 0; f < R::layout().fieldCount(); ++f) {
        QByteArrayView text = record.rawField(f);
        while (!text.isEmpty() && quint8(text.front()) <= 32)
            text = text.sliced(1);
        while (!text.isEmpty() && quint8(text.back()) <= 32)
            text.chop(1);
        const int at = R::layout().offset(f);
        tidy[at] = char(text.size());
        tidy.replace(at + 1, text.size(), text.toByteArray());
    }
    const R decoded(tidy);
    R encoded;
    for (int f = 0; f < R::layout().fieldCount(); ++f)
        encoded.Record::setText(f, decoded.Record::text(f));
    FUZZ_ASSERT(encoded.bytes() == tidy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    decode<ServiceSheetRecord>(bytes);
    decode<DriverRecord>(bytes);
    return 0;
}
