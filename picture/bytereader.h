#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <bit>

namespace novu::picturebytes {

/// Thrown by a ByteReader for a read outside its range, and by the readers built on it for any
/// content that is not a valid file of its kind; each loader turns it into its kind's picture error.
struct FormatError
{ };

[[noreturn]] inline void fail()
{
    throw FormatError{};
}

/// A little-endian view of a byte range whose every read is checked against the range's end.
class ByteReader
{
public:
    ByteReader() = default;
    ByteReader(const char *data, qint64 size) : mData(data), mSize(size) { }
    /// Over the bytes of an array, which must outlive the reader.
    explicit ByteReader(const QByteArray &bytes) : mData(bytes.constData()), mSize(bytes.size()) { }

    qint64 size() const { return mSize; }
    const char *data() const { return mData; }

    /// Throws unless [offset, offset + length) lies inside the range.
    void need(qint64 offset, qint64 length) const
    {
        if (!has(offset, length))
            fail();
    }
    bool has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= mSize && length <= mSize - offset;
    }

    quint8 u8(qint64 offset) const
    {
        need(offset, 1);
        return quint8(mData[offset]);
    }
    quint16 u16(qint64 offset) const
    {
        need(offset, 2);
        return quint16(quint8(mData[offset]) | quint8(mData[offset + 1]) << 8);
    }
    qint16 i16(qint64 offset) const { return qint16(u16(offset)); }
    quint32 u32(qint64 offset) const { return quint32(u16(offset)) | quint32(u16(offset + 2)) << 16; }
    qint32 i32(qint64 offset) const { return qint32(u32(offset)); }
    float f32(qint64 offset) const { return std::bit_cast<float>(u32(offset)); }
    /// A big-endian 32-bit value (PNG's byte order).
    quint32 bigU32(qint64 offset) const
    {
        need(offset, 4);
        return quint32(quint8(mData[offset])) << 24 | quint32(quint8(mData[offset + 1])) << 16
            | quint32(quint8(mData[offset + 2])) << 8 | quint32(quint8(mData[offset + 3]));
    }

    /// A sub-range, checked.
    ByteReader sub(qint64 offset, qint64 length) const
    {
        need(offset, length);
        return ByteReader(mData + offset, length);
    }
    QByteArray bytes(qint64 offset, qint64 length) const
    {
        need(offset, length);
        return QByteArray(mData + offset, length);
    }

private:
    const char *mData = nullptr;
    qint64 mSize = 0;
};

} // namespace novu::picturebytes

namespace novu::metafile {

// The metafile readers were written against these names.
using picturebytes::ByteReader;
using picturebytes::fail;
using picturebytes::FormatError;

} // namespace novu::metafile
