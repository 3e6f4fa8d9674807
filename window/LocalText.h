#pragma once

#include <string>

#include <QString>

namespace tessimor {

// The engine's paths and messages are bytes; the window shows them as text. Both directions
// read the bytes in the local 8-bit encoding of file names, so a path survives the round trip.
namespace local_text {

// `bytes` (a path or an engine message) as text.
QString FromLocal(const std::string& bytes);
// `text` (a path the user gave) as the bytes the engine takes.
std::string ToLocal(const QString& text);
// An engine message as a sentence: first letter capital.
QString Sentence(const std::string& message);

}  // namespace local_text
}  // namespace tessimor
