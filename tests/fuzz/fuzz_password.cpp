// The password unscrambler: any text either fails or gives the text whose scrambled form is the
// input's digit pairs, in capitals.
#include "Fuzz.h"
#include "app/Crypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString hex = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> plain = Crypt::UnscrambleText(hex);
    if (plain) {
        FUZZ_ASSERT(plain->size() == hex.size() / 2);
        FUZZ_ASSERT(Crypt::ScrambleText(*plain) == hex.left(hex.size() / 2 * 2).toUpper());
    }
    return 0;
}
