#pragma once

// Readable failure messages for Qt values. Every test program's sources see this header (the
// test build includes it first in each file), so a failed comparison of texts prints the texts.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(texts[i], os);
    }
    *os << '}';
}

/// Bytes as text where they are printable ASCII, escaped otherwise; long ones cut.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    constexpr qsizetype shown = 200;
    *os << bytes.size() << " bytes \"";
    for (qsizetype i = 0; i < std::min(bytes.size(), shown); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            *os << static_cast<char>(c);
        } else {
            constexpr char digits[] = "0123456789ABCDEF";
            *os << "\\x" << digits[c >> 4] << digits[c & 15];
        }
    }
    *os << (bytes.size() > shown ? "\"..." : "\"");
}

inline void PrintTo(const QPoint &point, std::ostream *os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize &size, std::ostream *os)
{
    *os << size.width() << " x " << size.height();
}

inline void PrintTo(const QRect &rect, std::ostream *os)
{
    *os << rect.width() << " x " << rect.height() << " at (" << rect.x() << ", " << rect.y() << ')';
}
