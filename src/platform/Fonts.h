#pragma once

#include <QString>

// Font resources: on Windows, CreateScalableFontResource and AddFontResource. Elsewhere the
// resource file is a small text file naming the font file, and the system's font table is the
// running program's own (the toolkit's application fonts).
namespace platform {

// Writes the resource file `fotPath` for the font file `fontFile`.
bool createScalableFontResource(const QString& fotPath, const QString& fontFile);
// Adds the font that the resource file names to the font table; false when it cannot.
bool addFontResource(const QString& fotPath);

} // namespace platform
