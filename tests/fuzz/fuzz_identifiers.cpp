// The four identifier checks: any text, of any length or alphabet, gets a verdict with something
// to say.
#include "Fuzz.h"
#include "checks/Verdicts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (Verdict (*judge)(const QString &) :
         {&codiceFiscaleVerdict, &partitaIvaVerdict, &cardVerdict, &ibanVerdict}) {
        const Verdict verdict = judge(text);
        FUZZ_ASSERT(!verdict.message.isEmpty());
    }
    return 0;
}
