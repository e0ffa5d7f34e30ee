#include "platform/image/Image.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace molvan;

namespace {

QByteArray encoded(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray chunk(const QByteArray& type, const QByteArray& body)
{
    return bigEndian(quint32(body.size())) + type + body + bigEndian(crc32(type + body));
}

// A PNG whose header claims a width x height RGBA picture and whose (tiny) data would inflate to fill
// it: the classic decompression bomb.
QByteArray pngBomb(quint32 width, quint32 height)
{
    QByteArray header = bigEndian(width) + bigEndian(height);
    header.append(char(8)); // bits per channel
    header.append(char(6)); // RGBA
    header.append(3, '\0'); // compression, filter, interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray::fromHex("789c030000000001"))
        + chunk("IEND", {});
}

// Qt's allocation limit belongs to the host app: decoding a picture, or refusing one, leaves it as the
// app set it.
TEST(ImageDecode, LeavesTheProcessWideAllocationLimitAlone)
{
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(300);
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    EXPECT_EQ(imaging::decode(encoded(red)).size(), QSize(4, 4));
    EXPECT_EQ(QImageReader::allocationLimit(), 300);
    EXPECT_TRUE(imaging::decode(pngBomb(60000, 60000)).isNull());
    EXPECT_EQ(QImageReader::allocationLimit(), 300);
    QImageReader::setAllocationLimit(before);
}

TEST(ImageDecode, RefusesWhatTheHeaderDeclaresOverTheCap)
{
    QImage plain(4, 4, QImage::Format_ARGB32);
    plain.fill(Qt::blue);
    QImage deep(4, 4, QImage::Format_RGBA64); // 16 bits a channel: 8 bytes a pixel
    deep.fill(Qt::blue);
    struct Case {
        const char* name;
        QByteArray data;
        qint64 maxPixels;
        bool decodes;
    };
    const Case cases[] = {
        {"within the cap", encoded(plain), 16, true},
        {"one pixel over the cap", encoded(plain), 15, false},
        {"a bomb over the default cap", pngBomb(60000, 60000), imaging::maxDecodedPixels, false},
        {"a bomb of one line", pngBomb(0x7fffffff, 1), imaging::maxDecodedPixels, false},
        {"deep pixels over the byte cap", encoded(deep), 16, false},
        {"deep pixels within the byte cap", encoded(deep), 32, true},
        {"not an image", QByteArray("not an image"), imaging::maxDecodedPixels, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!imaging::decode(c.data, c.maxPixels).isNull(), c.decodes);
    }
}

} // namespace
