// The record decoders: any bytes of a record's length decode without reading past a field, every
// text fits its field, and storing a decoded text gives back the same text.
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    decode<ServiceSheetRecord>(bytes);
    decode<DriverRecord>(bytes);
    return 0;
}
