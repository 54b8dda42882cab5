#pragma once

// Typing into a field as a user does, key by key.

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace novu::testing {

/// Replaces a field's text key by key, as a user selecting it all and typing over it does; an
/// empty text is typed as Backspace. A character beyond ASCII arrives as a Japanese user enters
/// it, committed by the input method.
inline void typeOver(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(field, &commit);
    }
    EXPECT_EQ(field->text(), text) << "typed over " << field->objectName().toStdString();
}

/// Empties a field as a user does: everything selected, then Backspace.
inline void clearByKey(QLineEdit *field)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
}

} // namespace novu::testing
