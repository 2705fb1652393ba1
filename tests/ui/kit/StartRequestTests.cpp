// The message a later start hands to the running instance: what it carries, and that anything
// but a well-formed message is refused whole.
#include "ui/kit/StartRequest.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// The literal's bytes, zero bytes included.
template <std::size_t N>
QByteArray Bytes(const char (&szText)[N])
{
    // N includes the literal's closing zero, so N - 1 bytes are taken; because the length is given
    // explicitly, the zero bytes inside the literal are kept too.
    return QByteArray(szText, N - 1);
}

TEST(StartRequest, PathsComeThroughAsTheyWereGiven)
{
    // The rows are no paths, one path, and paths with a space, non-ASCII letters, a newline and a
    // trailing slash; a newline survives because paths end in zero bytes, not line ends.
    const QStringList arrRows[] = {
        {},
        {QStringLiteral("/home/ann/report.pdf")},
        {QStringLiteral("/a b/c.pdf"), QStringLiteral("/t\u00e4st/\u6587\u4ef6.pdf"),
         QStringLiteral("/line\nbreak"), QStringLiteral("/tree/")},
    };
    for (const QStringList& arrPaths : arrRows) {
        EXPECT_EQ(DecodeStartRequest(EncodeStartRequest(arrPaths)), arrPaths)
            << arrPaths.join(' ').toStdString();
    }
    // What an older running copy reads, so that it still comes to the front.
    EXPECT_EQ(EncodeStartRequest({}), "activate\n");
    EXPECT_TRUE(EncodeStartRequest({QStringLiteral("/x.pdf")}).startsWith("activate\n"));
}

TEST(StartRequest, AnythingButAWellFormedMessageIsRefused)
{
    const QByteArray good = EncodeStartRequest({QStringLiteral("/a.pdf"), QStringLiteral("/b")});
    // The layout is "activate\n", then "paths <version> <byte count>\n", then each path followed
    // by a zero byte: "/a.pdf\0" is 7 bytes and "/b\0" is 3, which makes 10.
    ASSERT_EQ(good, Bytes("activate\npaths 1 10\n/a.pdf\0/b\0"));
    QByteArray oversized = QByteArray("activate\npaths 1 16777200\n") + QByteArray(16777200, '/');
    // The last byte is made a zero, so the message is well formed apart from its size.
    oversized[oversized.size() - 1] = '\0';
    const struct {
        const char* szCase;
        QByteArray message;
    } arrRows[] = {
        {"empty", QByteArray()},
        {"no line end", "activate"},
        {"another word", "show everything\n"},
        {"activation twice", "activate\nactivate\n"},
        {"other version", Bytes("activate\npaths 2 10\n/a.pdf\0/b\0")},
        {"length too short", Bytes("activate\npaths 1 9\n/a.pdf\0/b\0")},
        {"length too long", Bytes("activate\npaths 1 11\n/a.pdf\0/b\0")},
        {"sign in the length", Bytes("activate\npaths 1 +10\n/a.pdf\0/b\0")},
        {"no length", Bytes("activate\npaths 1 \n/a.pdf\0/b\0")},
        {"length of ten digits", Bytes("activate\npaths 1 0000000010\n/a.pdf\0/b\0")},
        {"no header line end", "activate\npaths 1 10"},
        {"last path unended", Bytes("activate\npaths 1 9\n/a.pdf\0/b")},
        {"relative path", Bytes("activate\npaths 1 9\na.pdf\0/b\0")},
        {"empty path", Bytes("activate\npaths 1 8\n/a.pdf\0\0")},
        {"no paths", "activate\npaths 1 0\n"},
        {"too long", oversized},
    };
    for (const auto& row : arrRows) {
        // Each faulty message must yield nullopt as a whole, never the paths read before the
        // fault.
        EXPECT_EQ(DecodeStartRequest(row.message), std::nullopt) << row.szCase;
    }
}

} // namespace
} // namespace quillon
