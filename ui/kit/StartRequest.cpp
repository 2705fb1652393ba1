/*
 * Turns a later start's paths into the byte message sent to the running instance, and back.
 * EncodeStartRequest writes the activation line and then, when there are paths, a header giving
 * the block's byte count followed by the zero-ended paths. DecodeStartRequest checks the same
 * parts in the same order and hands the block to DecodePaths. Both sides share the constants
 * below, so a change to one must be made to the other.
 */
#include "ui/kit/StartRequest.h"

#include <QFile>

namespace quillon {

namespace {

const QByteArray kActivateLine = QByteArrayLiteral("activate\n");
const QByteArray kPathsHeader = QByteArrayLiteral("paths 1 ");
constexpr char kPathEnd = '\0'; // the one byte no path holds
// Enough digits for kMaxStartRequestBytes, so that the length cannot overflow.
constexpr qsizetype kMaxLengthDigits = 9;

bool IsDecimal(const QByteArray& text)
{
    // At most nine digits, none of them a sign or a space, so toLongLong below cannot overflow and
    // "+3" or " 3" is refused.
    if (text.isEmpty() || text.size() > kMaxLengthDigits) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::optional<QStringList> DecodePaths(QByteArrayView block)
{
    if (!block.endsWith(kPathEnd)) {
        return std::nullopt;
    }
    QStringList arrPaths;
    // "/a\0/b\0" loses its last zero and splits into "/a" and "/b"; a block of just "\0" splits
    // into one empty path, which is refused below.
    for (const QByteArray& path : block.chopped(1).toByteArray().split(kPathEnd)) {
        // Relative paths would be read from this process's working folder, not the sender's.
        if (!path.startsWith('/')) {
            return std::nullopt;
        }
        arrPaths.push_back(QFile::decodeName(path));
    }
    return arrPaths;
}

} // namespace

QByteArray EncodeStartRequest(const QStringList& arrPaths)
{
    if (arrPaths.isEmpty()) {
        return kActivateLine;
    }
    QByteArray block;
    for (const QString& strPath : arrPaths) {
        block += QFile::encodeName(strPath);
        block += kPathEnd;
    }
    // One path "/x" gives the block "/x\0" of 3 bytes and the message "activate\npaths 1 3\n/x\0".
    return kActivateLine + kPathsHeader + QByteArray::number(block.size()) + '\n' + block;
}

std::optional<QStringList> DecodeStartRequest(const QByteArray& message)
{
    if (message.size() > kMaxStartRequestBytes || !message.startsWith(kActivateLine)) {
        return std::nullopt;
    }
    if (message.size() == kActivateLine.size()) {
        return QStringList();
    }
    const QByteArrayView rest = QByteArrayView(message).sliced(kActivateLine.size());
    const qsizetype nLineEnd = rest.indexOf('\n');
    if (!rest.startsWith(kPathsHeader) || nLineEnd < 0) {
        return std::nullopt;
    }
    const QByteArray length = rest.sliced(kPathsHeader.size(), nLineEnd - kPathsHeader.size()).toByteArray();
    const QByteArrayView block = rest.sliced(nLineEnd + 1);
    // The header's count must equal the bytes that follow, so a message that is cut short or has
    // trailing bytes is refused.
    if (!IsDecimal(length) || length.toLongLong() != block.size()) {
        return std::nullopt;
    }
    return DecodePaths(block);
}

} // namespace quillon
