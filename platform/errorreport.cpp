/*
 * Turns a message or a caught exception into a modal box. The exception form of show() picks a
 * text and hands it to the message form, which ends in present().
 */
#include "errorreport.h"

#include "skin/errors.h"

#include <QFileInfo>
#include <QMessageBox>

namespace novu {

QString defaultApplicationTitle(const QString &programFilePath)
{
    const QString name = QFileInfo(programFilePath).fileName();
    // "MyApp.tar.gz" has its first dot at 5, giving "MyApp"; a name without a dot is kept whole.
    const QString stem = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return stem.left(1) + stem.mid(1).toLower();
}

void ErrorReport::show(const QString &message)
{
    present(mParent, mTitle, reportText(message));
}

void ErrorReport::show(const std::exception_ptr &error) noexcept
{
    // The outer try catches what show() throws inside a handler below; leaving this noexcept
    // function would end the program.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const SkinError &e) {
            show(e.text());
        } catch (const std::exception &e) {
            show(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            show(QStringLiteral("予期しないエラーが発生しました"));
        }
    } catch (...) {
        // Nothing more can be done when the report itself fails; the window goes on.
    }
}

void ErrorReport::present(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace novu
