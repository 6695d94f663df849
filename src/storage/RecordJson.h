#pragma once

#include "storage/Record.h"

// One record as a line of JSON: its position, then every field by its table name, in table order,
// with the text the editors show (decoded and trimmed).
QByteArray recordToJsonLine(const Record &record, qint64 position);
