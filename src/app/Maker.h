#pragma once

#include <QString>

// Who makes the program: shown and opened in one place each, defined here once.
namespace maker {
inline const QString kName = QStringLiteral("Navolta Software");
inline const QString kSite = QStringLiteral("https://www.navolta.example");
inline const QString kEmail = QStringLiteral("assistenza@navolta.example");
} // namespace maker
