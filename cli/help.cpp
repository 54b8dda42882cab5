#include "help.h"

#include "texts.h"

#include "skin/userlanguage.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace novu::cli {

namespace {

// The column where the meanings of a list's terms start, from the longest term.
constexpr qsizetype MinimumGap = 3;
constexpr QLatin1String Indent("  ");

// "[--dir DIR]", "[-q]"
QString optionSynopsis(const Option &option)
{
    if (option.isFlag())
        return option.letter.isNull() ? QStringLiteral("[--%1]").arg(QStringView(option.name))
                                      : QStringLiteral("[-%1]").arg(option.letter);
    return QStringLiteral("[--%1 %2]").arg(QStringView(option.name), tableText(option.valueName));
}

// "--dir DIR", "-q, --quiet"
QString optionTerm(const Option &option)
{
    QString term = option.letter.isNull()
        ? QStringLiteral("--%1").arg(QStringView(option.name))
        : QStringLiteral("-%1, --%2").arg(option.letter).arg(QStringView(option.name));
    if (!option.isFlag())
        term += u' ' + tableText(option.valueName);
    return term;
}

// The command line's usage; with otherForm, that of the command's other form, which has its
// option given and the arguments of its own.
QString synopsis(const Command &command, bool otherForm = false)
{
    const Option *switching = command.otherForm ? command.otherForm->option : nullptr;
    QStringList words{QStringView(command.name).toString()};
    for (const Option *option : command.options) {
        if (option != switching)
            words.append(optionSynopsis(*option));
    }
    if (otherForm) {
        words.append(QStringLiteral("--%1 %2").arg(QStringView(switching->name), tableText(switching->valueName)));
        words.append(tableText(command.otherForm->argumentsUsage));
    } else {
        words.append(tableText(command.argumentsUsage));
    }
    return words.join(u' ');
}

// Whether one of the command's own rows tells the option's meaning.
bool hasOwnRow(const Command &command, const Option &option)
{
    const QString longForm = QStringLiteral("--") + QStringView(option.name).toString();
    return std::ranges::any_of(command.rows, [&](const HelpRow &row) {
        const QString term = QString::fromUtf8(row.term);
        return term == longForm || term.startsWith(longForm + u' ');
    });
}

using Row = std::pair<QString, QString>;

// The columns a text takes on a terminal: two for the wide letters of East Asian scripts (kana,
// kanji, full-width forms), one for the rest.
qsizetype columnsOf(const QString &text)
{
    qsizetype columns = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115f) || (u >= 0x2e80 && u <= 0xa4cf) || (u >= 0xac00 && u <= 0xd7a3)
            || (u >= 0xf900 && u <= 0xfaff) || (u >= 0xfe30 && u <= 0xfe4f) || (u >= 0xff00 && u <= 0xff60)
            || (u >= 0xffe0 && u <= 0xffe6);
        columns += wide ? 2 : 1;
    }
    return columns;
}

// Terms and their meanings in two columns; a meaning's later lines start at its column.
QString rowList(const QList<Row> &rows)
{
    qsizetype width = 0;
    for (const Row &row : rows)
        width = std::max(width, columnsOf(row.first));
    const QString continuation = QString(Indent.size() + width + MinimumGap, u' ');
    QStringList lines;
    for (const auto &[term, meaning] : rows) {
        const QString padding(width + MinimumGap - columnsOf(term), u' ');
        lines.append(Indent + term + padding + QString(meaning).replace(u'\n', u'\n' + continuation));
    }
    return lines.join(u'\n');
}

} // namespace

QString tableText(const char *source)
{
    return NovuSkin::tr(source);
}

QString programHelp()
{
    QStringList lines{
        NovuSkin::tr("Usage: novu-skin COMMAND [ARGUMENT]..."),
        NovuSkin::tr("Build and inspect skins of the NOVU media player with the same code as the window."), QString(),
        NovuSkin::tr("Commands:")};
    // Each synopsis on a line of its own, the summary below it.
    const QString summaryIndent(25, u' ');
    for (const Command &command : Commands) {
        lines.append(Indent + synopsis(command));
        if (command.otherForm)
            lines.append(Indent + synopsis(command, true));
        lines.append(summaryIndent + tableText(command.summary));
    }
    lines.append(QString());
    lines.append(rowList(
        {{QStringLiteral("-h, --help"), NovuSkin::tr("show this help and exit (after a command: that command's help)")},
         {QStringLiteral("    --version"), NovuSkin::tr("show the version and exit")}}));
    lines.append(QString());
    lines.append(
        NovuSkin::tr("Exit status: 0 fine, 1 problems found or the operation failed (also when standard output\n"
                     "cannot be written), 2 wrong usage."));
    return lines.join(u'\n');
}

QString commandHelp(const Command &command)
{
    QList<Row> rows;
    for (const HelpRow &row : command.rows)
        rows.append({tableText(row.term), tableText(row.text)});
    for (const Option *option : command.options) {
        if (option->description && !hasOwnRow(command, *option))
            rows.append({optionTerm(*option), tableText(option->description)});
    }
    QStringList parts{NovuSkin::tr("Usage: novu-skin %1").arg(synopsis(command))};
    if (command.otherForm)
        parts.append(NovuSkin::tr("   or: novu-skin %1").arg(synopsis(command, true)));
    parts.append(tableText(command.description));
    if (!rows.isEmpty())
        parts << QString() << rowList(rows);
    return parts.join(u'\n');
}

QString versionText()
{
    return novu::versionText(QStringLiteral("novu-skin"), [](const char *context, const char *source) {
        return QCoreApplication::translate(context, source);
    });
}

} // namespace novu::cli
