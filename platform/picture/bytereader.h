#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <bit>
#include <cstring>

namespace novu::metafile {

/// Thrown by the metafile readers for any content that is not a valid file of its kind; the
/// loaders turn it into the kind's picture error.
struct FormatError
{
};

[[noreturn]] inline void fail() { throw FormatError{}; }

/// A little-endian view of a byte range whose every read is checked against the range's end.
class ByteReader
{
public:
    ByteReader() = default;
    ByteReader(const char *data, qint64 size) : mData(data), mSize(size) {}

    qint64 size() const { return mSize; }
    const char *data() const { return mData; }

    /// Throws unless [offset, offset + length) lies inside the range.
    void need(qint64 offset, qint64 length) const
    {
        if (offset < 0 || length < 0 || offset > mSize || length > mSize - offset)
            fail();
    }
    bool has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= mSize && length <= mSize - offset;
    }

    quint8 u8(qint64 offset) const { need(offset, 1); return quint8(mData[offset]); }
    quint16 u16(qint64 offset) const
    {
        need(offset, 2);
        return quint16(quint8(mData[offset]) | quint8(mData[offset + 1]) << 8);
    }
    qint16 i16(qint64 offset) const { return qint16(u16(offset)); }
    quint32 u32(qint64 offset) const { return quint32(u16(offset)) | quint32(u16(offset + 2)) << 16; }
    qint32 i32(qint64 offset) const { return qint32(u32(offset)); }
    float f32(qint64 offset) const { return std::bit_cast<float>(u32(offset)); }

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

} // namespace novu::metafile
