#pragma once

#include <QByteArray>
#include <optional>

// Each text of the hand-over travels as one line: its UTF-8 bytes with "\" written as "\\"
// and a line feed as "\n", then a line feed. So a path holding a line feed arrives whole.
namespace HandOverFraming {

QByteArray frame(const QByteArray &text);
// The text of one line without its ending line feed; nothing when an escape is broken.
std::optional<QByteArray> unframe(const QByteArray &line);

} // namespace HandOverFraming
