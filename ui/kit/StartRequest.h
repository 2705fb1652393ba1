// The message a later start sends to the running instance over its local socket: the
// activation line that older copies understand, then, when the start was given paths, a
// versioned block that carries them. Plain functions, so malformed messages are tested
// without sockets.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace quillon {

// The most a message may hold; a longer one is ignored unread.
inline constexpr qsizetype kMaxStartRequestBytes = 16 * 1024 * 1024;

// The activation line alone for no paths; else the line, "paths 1 LENGTH\n" and LENGTH bytes
// of absolute paths, each ended by a zero byte. Paths travel in the file system's encoding.
QByteArray EncodeStartRequest(const QStringList& arrPaths);

// The paths of a well-formed message, none for a bare activation; nothing for anything else:
// another version, a length that does not match, a path that is empty or not absolute, or
// more than kMaxStartRequestBytes.
std::optional<QStringList> DecodeStartRequest(const QByteArray& message);

} // namespace quillon
