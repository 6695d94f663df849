#pragma once

#include <QString>

#include <optional>

// The scrambling of the stored password: a 16-bit running key, each character's low byte combined
// with the key's high byte, written as two upper-case hexadecimal digits.
namespace Crypt {

QString ScrambleText(QStringView text);

// The text a hexadecimal string stands for; nullopt when a digit pair is not hexadecimal.
// A final odd digit is ignored; digits may be in either case.
std::optional<QString> UnscrambleText(QStringView hex);

} // namespace Crypt
