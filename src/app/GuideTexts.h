#pragma once

#include <QString>

// The help texts the guide window shows: a title and paragraphs separated by an empty line.
struct GuideText
{
    QString title;
    QString body;
};

namespace guide {
GuideText launcher();
GuideText serviceSheets();
GuideText drivers();
} // namespace guide
