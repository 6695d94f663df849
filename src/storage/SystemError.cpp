/*
 * Turns an errno value into a kind the callers can act on and a short Italian reason. reason()
 * tries the grouped kinds first and only then looks at individual values.
 */
#include "storage/SystemError.h"

#include <cerrno>

namespace syserror {

Kind kindOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return Kind::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return Kind::Denied;
    case EINVAL:
    case ELOOP:
    case EISDIR:
        return Kind::NotAFile;
    default:
        return Kind::Other;
    }
}

QString reason(int error)
{
    // This switch has no default, so every Kind must be named in it; Other falls through to the
    // per-value texts below.
    switch (kindOf(error)) {
    case Kind::DiskFull:
        return u"spazio su disco esaurito"_qs;
    case Kind::Denied:
        return u"permesso negato"_qs;
    case Kind::NotAFile:
        return u"non è un file ordinario (cartella, collegamento o dispositivo)"_qs;
    case Kind::Other:
        break;
    }
    switch (error) {
    // Both values mean a missing part of the path, so they share one message.
    case ENOENT:
    case ENOTDIR:
        return u"cartella inesistente"_qs;
    case ENAMETOOLONG:
        return u"nome del file troppo lungo"_qs;
    case EEXIST:
        return u"esiste già"_qs;
    case EBUSY:
    case ETXTBSY:
        return u"il file è in uso"_qs;
    case EIO:
        return u"errore di lettura o scrittura sul disco"_qs;
    case EMFILE:
    case ENFILE:
        return u"troppi file aperti"_qs;
    case ENOMEM:
        return u"memoria insufficiente"_qs;
    default:
        // An errno with no text of its own still gets a message, for example a value not listed
        // here gives this prefix followed by its number.
        return u"errore di sistema n. "_qs + QString::number(error);
    }
}

} // namespace syserror
