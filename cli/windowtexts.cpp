/*
 * Turns the messages of the core into the language of the user by recognising them from their
 * wording alone. Each entry of the table becomes a regular expression once; a message is tried
 * against them in table order, and the first that fits gives the wording to show. The values
 * caught by its placeholders go through the same lookup, since a reason inside a message is a text
 * of its own, and are then put into that wording. A message that fits no entry is shown as it
 * came, so a core text reworded without its entry here loses its translation but is still printed.
 */
#include "windowtexts.h"

#include "texts.h"

#include "skin/errors.h"
#include "skin/userlanguage.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace novu::cli {

namespace {

// A form of the core's texts: as the core writes it, with %1... for what it fills in, and in
// English. The window's own texts are Japanese in the core and never translated for it; the
// statistics' problems are English in the core (japanese is nullptr) and translated through the
// catalog like novu-skin's own. Longer forms stand before the shorter ones they begin with.
struct CoreText
{
    // The wording that messages are matched against, so it has to equal the core's text character
    // for character, full-width brackets and spaces included. With nullptr the English text takes
    // over this part and is matched instead.
    const char *japanese;
    // Shown to users who do not read Japanese. Its placeholders carry the numbers of the Japanese
    // text but may stand in another order, as in the temporary file entry, where %3 comes before
    // %1.
    const char *english;
};

// clang-format off
constexpr CoreText CoreTexts[] = {
    // Before the skin files' own messages, whose start it shares
    {"%1 %2 の一時ファイル %3 を作成できません（%4）", "cannot create the temporary file %3 of the %1 %2 (%4)"},
    // Pictures (picture/pictureerrors.h)
    {"拡張子 .%1 の画像形式は処理できません", "pictures of the extension .%1 cannot be handled"},
    {"ファイル %1 は開けません", "the file %1 cannot be opened"},
    {"ビットマップイメージが不正です", "the bitmap image is invalid"},
    {"アイコンイメージが不正です", "the icon image is invalid"},
    {"拡張メタファイルイメージが不正です", "the enhanced metafile image is invalid"},
    {"メタファイルイメージが不正です", "the metafile image is invalid"},
    // Numbers, settings, the info file (skin/)
    {"'%1' は整数ではありません", "'%1' is not a whole number"},
    {"設定ファイル %1 を読み込めません（%2）", "cannot read the settings file %1 (%2)"},
    {"%1 に書き込めません", "cannot write to %1"},
    {"情報ファイル %1 を読み込めません（%2）", "cannot read the info file %1 (%2)"},
    {"情報ファイル %1 を開けません（%2）", "cannot open the info file %1 (%2)"},
    {"%1 の「%2」は改行または Ctrl-Z を含むため、情報ファイルに書き込めません",
     "%1 '%2' holds a line break or Ctrl-Z, so it cannot be written to the info file"},
    {"%1 の「%2」はシフトJIS（コードページ 932）で書けない文字を含むため、情報ファイルに書き込めません",
     "%1 '%2' holds characters that Shift-JIS (code page 932) cannot write, so it cannot be written to the info file"},
    {"出力ファイル名", "the output file name"},
    {"スロット %1（%2）のファイル名", "the file name of slot %1 (%2)"},
    {"スロット %1（%2）の %3 座標", "the %3 coordinate of slot %1 (%2)"},
    // Combine and Split (skin/skinbuilder.cpp)
    {"結合または解凍の実行中は、新たに開始できません", "a combine or split is running: no other can start"},
    {"出力ファイル名「%1」は絶対パスのため使えません、プログラムのフォルダーの中の名前を指定してください",
     "the output name '%1' is an absolute path and cannot be used: give a name inside the program folder"},
    {"出力ファイル名「%1」は「..」を含むため使えません、プログラムのフォルダーの中の名前を指定してください",
     "the output name '%1' holds '..' and cannot be used: give a name inside the program folder"},
    {"出力ファイル名「%1」は使えない文字を含むため使えません、プログラムのフォルダーの中の名前を指定してください",
     "the output name '%1' holds characters that cannot be used: give a name inside the program folder"},
    {"フォルダー %1 がありません", "the folder %1 does not exist"},
    {"スロット %1 のファイル %2 は書き出し中のスキン画像ファイル %3 そのものなので、結合できません",
     "the file %2 of slot %1 is the skin image file %3 being written, so it cannot be combined"},
    {"スキン画像ファイル %1 に書き込めません（%2）", "cannot write to the skin image file %1 (%2)"},
    {"情報ファイル %1 に書き込めません（%2）、スキン画像ファイルは元のままです",
     "cannot write to the info file %1 (%2); the skin image file is as it was"},
    {"情報ファイル %1 に書き込めません（%2）、スキン画像ファイル %3 は新しくなっています（情報ファイルは次の結合のはじめに新しくなります）",
     "cannot write to the info file %1 (%2); the skin image file %3 is new (the info file is renewed at the start of the next combine)"},
    {"情報ファイル %1 に書き込めません（%2）", "cannot write to the info file %1 (%2)"},
    {"ファイル %1 に書き込めません（%2）、ss1.bmp から ss19.bmp は元のままです",
     "cannot write to the file %1 (%2); ss1.bmp to ss19.bmp are as they were"},
    {"ファイル %1 に書き込めません（%2）、ss1.bmp から ss%3.bmp は新しくなっている場合があります",
     "cannot write to the file %1 (%2); ss1.bmp to ss%3.bmp may be new"},
    {"ファイル %1 に書き込めません（%2）", "cannot write to the file %1 (%2)"},
    {"スキン画像ファイル %1 を作成できません（%2）", "cannot create the skin image file %1 (%2)"},
    {"情報ファイル %1 を作成できません（%2）", "cannot create the info file %1 (%2)"},
    {"ファイル %1 を作成できません（%2）", "cannot create the file %1 (%2)"},
    {"ファイル %1 を開けません（%2）", "cannot open the file %1 (%2)"},
    {"フォルダー %1 で前回中断された結合を片付けられません（%2）",
     "cannot clear up the combine interrupted earlier in the folder %1 (%2)"},
    {"情報ファイル %1 はスキン画像ファイル %2 と同じファイルなので、書き込めません",
     "the info file %1 is the same file as the skin image file %2, so it cannot be written"},
    {"スキン画像ファイル %1 と情報ファイル %2 は新しくなりましたが、ディスクに書き込まれたかを確かめられません（%3）",
     "the skin image file %1 and the info file %2 are new, but whether they reached the disk cannot be told (%3)"},
    {"スロット %1（%2）のファイルが指定されていません", "no file is given for slot %1 (%2)"},
    {"スロット %1 のファイル %2 を開けません（%3）", "cannot open the file %2 of slot %1 (%3)"},
    {"スロット %1 のファイル %2 は大きすぎて、読み込み回数を情報ファイルに書けません",
     "the file %2 of slot %1 is too large for its read count to be written to the info file"},
    {"スロット %1 のファイル %2 を読み込めません（%3）", "cannot read the file %2 of slot %1 (%3)"},
    {"%1 は解凍するファイル %2 そのものなので、上書きできません",
     "%1 is the file %2 being split, so it cannot be overwritten"},
    {"ファイル %1 を読み込めません（%2）", "cannot read the file %1 (%2)"},
    {"ファイル %1 は途中で終わっています（%2 には %3 バイト必要ですが、%4 バイトしかありません）",
     "the file %1 ends early (%2 needs %3 bytes, but there are only %4)"},
    {"フォルダー %1 を開けません（%2）", "cannot open the folder %1 (%2)"},
    {"前回中断された解凍のフォルダー %1 を消せません（%2）", "cannot remove the folder %1 of a split interrupted earlier (%2)"},
    {"ss1.bmp から ss19.bmp は新しくなりましたが、ディスクに書き込まれたかを確かめられません（%1）",
     "ss1.bmp to ss19.bmp are new, but whether they reached the disk cannot be told (%1)"},
    // The program's own files of Combine and split (skin/pairjournal.cpp, skin/skinbuilder.cpp)
    {"前回中断された結合の記録 %1 は使えません（%2）、ファイルは何も変更していません。中身を確かめてから %1 を取り除いてください",
     "the record %1 of a combine interrupted earlier cannot be used (%2); no file was changed: look at it, then remove %1"},
    {"前回中断された結合で新しいスキン画像ファイルと情報ファイルがそろったかを確かめられません（%1）、ファイルは何も変更していません。二つのファイルを確かめてから %2 を取り除いてください",
     "whether a combine interrupted earlier left a whole new skin image file and info file cannot be told (%1); no file was changed: look at the two files, then remove %2"},
    {"前回中断された解凍のフォルダー %1 は使えません（%2）、ファイルは何も変更していません。中身を確かめてから %1 を取り除いてください",
     "the folder %1 of a split interrupted earlier cannot be used (%2); no file was changed: look at it, then remove %1"},
    {"前回中断された結合の記録 %1 を開けません（%2）", "cannot open the record %1 of a combine interrupted earlier (%2)"},
    {"前回中断された結合の記録 %1 を読み込めません（%2）", "cannot read the record %1 of a combine interrupted earlier (%2)"},
    {"前回中断された結合の記録 %1 を消せません（%2）", "cannot remove the record %1 of a combine interrupted earlier (%2)"},
    {"前回中断された結合の %1 を消せません（%2）", "cannot remove %1 of a combine interrupted earlier (%2)"},
    {"このプログラムがこのユーザーのために書いたものではありません", "this program did not write it for this user"},
    {"このプログラムがこのユーザーのために作ったものではありません", "this program did not make it for this user"},
    {"このプログラムの記録にしては大きすぎます", "it is too large for a record of this program"},
    {"このプログラムの記録ではないか、フォルダーの外のものを指しています",
     "it is no record of this program, or it names something outside the folder"},
    {"記録にある一時ファイルが記録と違います", "a temporary file it names is not as recorded"},
    {"情報ファイルはほかのフォルダーにあります", "the info file is in another folder"},
    {"スキン画像ファイルはほかのフォルダーにあります", "the skin image file is in another folder"},
    {"スキン画像ファイル %1 が記録と違います、移されたか置き換えられています",
     "the skin image file %1 is not as recorded: it was moved or replaced"},
    {"情報ファイル %1 が記録と違います", "the info file %1 is not as recorded"},
    {"情報ファイル %1 を新しくできません（%2）", "cannot renew the info file %1 (%2)"},
    {"記録が途中で切れています", "the record is cut short"},
    {"記録がありません", "there is no record"},
    {"%1 のほかに名前がありません", "%1 has no other name"},
    {"%1 はこのプログラムの記録ではありません", "%1 is no record of this program"},
    {"%1 が記録と違います", "%1 is not as recorded"},
    {"フォルダー %1 をディスクに書き込めません（%2）", "cannot write the folder %1 to the disk (%2)"},
    {"フォルダーではありません", "it is not a folder"},
    {"ファイル %1 に書き込めません（%2）、残りは次の解凍のはじめに新しくなります",
     "cannot write to the file %1 (%2); the rest is renewed at the start of the next split"},
    {"スキン画像ファイル", "skin image file"},
    {"情報ファイル", "info file"},
    // What is no skin info file (skin/infofile.cpp)
    {"情報ファイル %1 はスキンの情報ファイルではありません（%2）", "the info file %1 is not a skin info file (%2)"},
    {"%1 行目に文字でないバイト 0x%2 があります", "line %1 holds a byte that is no text, 0x%2"},
    {"改行が LF だけの行で数えて %1 行しかなく、%2 行目がありません",
     "counted by line feeds alone it has only %1 lines, and line %2 is missing"},
    {"改行が LF だけの行で数えて %1 行目より後にも行があります",
     "counted by line feeds alone it has lines after line %1"},
    {"%1 行しかなく、%2 行目がありません", "it has only %1 lines, and line %2 is missing"},
    {"%1 行目より後にも行があります", "it has lines after line %1"},
    {"%1 行目「%2」は読み込みの統計の整数ではありません", "line %1, '%2', is no whole number of the read statistics"},
    // The settings write's reasons (skin/settingsstore.cpp)
    {"値に設定ファイルで書けない文字があります", "the value holds characters the settings file cannot hold"},
    {"一時ファイル %1 を使えません、%2", "the temporary file %1 cannot be used: %2"},
    {"値を 1 行で書けません", "the value cannot be written as one line"},
    {"UTF-16 のファイルに、その文字コードで書けない値は書けません",
     "the value cannot be written in the UTF-16 of the file"},
    // The reasons of file errors (skin/fileaccess.cpp)
    {"名前付きパイプで、ふつうのファイルではありません", "it is a named pipe, not a plain file"},
    {"装置ファイルで、ふつうのファイルではありません", "it is a device file, not a plain file"},
    {"ソケットで、ふつうのファイルではありません", "it is a socket, not a plain file"},
    {"シンボリックリンクで、ふつうのファイルではありません", "it is a symbolic link, not a plain file"},
    {"ふつうのファイルではありません", "it is not a plain file"},
    {"%1 MiB を超えるファイルは読み込みません", "files over %1 MiB are not read"},
    {"書き込み禁止になっています", "it is write-protected"},
    {"フォルダーが書き込み禁止になっています", "the folder is write-protected"},
    {"ほかのプログラムが同じフォルダーに書き込み中です", "another program is writing into the same folder"},
    {"書き込みが途中で止まりました", "the write stopped midway"},
    {"名前に使えない文字（NUL）を含みます", "the name holds a character that cannot be used (NUL)"},
    {"ファイルまたはフォルダーが見つかりません", "no such file or folder"},
    {"アクセスが拒否されました", "access denied"},
    {"フォルダーです", "it is a folder"},
    {"パスの途中にフォルダーでないものがあります", "a part of the path is not a folder"},
    {"ディスクの空き容量が足りません", "no space left on the disk"},
    {"ディスクの使用量の制限を超えました", "the disk quota is exceeded"},
    {"ファイルが大きすぎます", "the file is too large"},
    {"読み取り専用のファイルシステムです", "the file system is read-only"},
    {"名前が長すぎます", "the name is too long"},
    {"開いているファイルが多すぎます", "too many open files"},
    {"装置の入出力エラーです", "input/output error of the device"},
    {"このファイルには行えない操作です", "the operation cannot be done on this file"},
    {"シンボリックリンクが多すぎるか、輪になっています", "too many symbolic links, or a loop of them"},
    {"同じ名前のものがすでにあります", "something of the same name exists already"},
    {"フォルダーが空ではありません", "the folder is not empty"},
    {"使用中です", "it is in use"},
    {"実行中のプログラムのファイルです", "it is the file of a running program"},
    {"別のファイルシステムへは移せません", "it cannot be moved to another file system"},
    {"相手のいない装置または名前付きパイプです", "a device or named pipe with nobody at the other end"},
    {"いまは使えません", "not available now"},
    {"リンクが多すぎます", "too many links"},
    {"このファイルシステムではできない操作です", "the file system does not support the operation"},
    {"メモリーが足りません", "out of memory"},
    {"ネットワーク上のファイルがなくなりました", "the file on the network is gone"},
    {"中断されました", "interrupted"},
    {"ファイルが開いていません", "the file is not open"},
    {"システムエラー %1", "system error %1"},
    {"%1 を調べられません（%2）", "cannot look at %1 (%2)"},
    {"%1 を消せません（%2）", "cannot remove %1 (%2)"},
    {"%1 を開けません（%2）", "cannot open %1 (%2)"},
    {"%1 を読み込めません（%2）", "cannot read %1 (%2)"},
    {"%1 に書き込めません（%2）", "cannot write to %1 (%2)"},
    // The read statistics' problems (skin/infofile.cpp), English in the core
    {nullptr, QT_TRANSLATE_NOOP("NovuSkin", "slot %1: read count %2 (line %3) is below 1")},
    {nullptr, QT_TRANSLATE_NOOP("NovuSkin", "slot %1: last block size %2 (line %3) is outside 0..%4")},
    {nullptr, QT_TRANSLATE_NOOP("NovuSkin", "slot %1: last block size %2 (line %3) needs a read count of at least 2, not 1")},
    {nullptr, QT_TRANSLATE_NOOP("NovuSkin", "line %1: %2")},
};
// clang-format on

const QRegularExpression &placeholder()
{
    // Takes all the digits that follow the percent sign, so %12 is number 12 and not number 1
    // followed by a 2. Static, so the pattern is compiled once for both its users, formOf() and
    // filled().
    static const QRegularExpression pattern(QStringLiteral("%(\\d+)"));
    return pattern;
}

// The form as a pattern: its text exactly, each %N any text, numbered in the order they appear.
struct Form
{
    QRegularExpression pattern;
    // The entry at index i is the placeholder number of capture i + 1, as capture 0 is the whole
    // match. A number can occur twice: the form for an unusable record names %1 at both ends,
    // which gives 1, 2, 1.
    QList<int> numbers; ///< of the captures, in order
};

Form formOf(const QString &text)
{
    Form form;
    QString pattern = QStringLiteral("^");
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : placeholder().globalMatch(text)) {
        // Captures are lazy, so where a value itself contains the text that follows its
        // placeholder, the split is first tried at the earliest place. An empty value matches too.
        pattern += QRegularExpression::escape(text.mid(at, match.capturedStart() - at)) + QStringLiteral("(.*?)");
        form.numbers.append(match.captured(1).toInt());
        at = match.capturedEnd();
    }
    // The anchors at both ends make the form cover the whole message. Without the last one, "%1
    // に書き込めません" would also take the messages that go on with a reason in brackets, and the reason
    // would be lost.
    pattern += QRegularExpression::escape(text.mid(at)) + u'$';
    // A value may hold line breaks, for instance the name quoted in the message that rejects a
    // name for having one; without this option the dot would stop there and the form would not
    // match.
    form.pattern = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
    return form;
}

// The text with each %N replaced by the Nth value (1 first).
QString filled(const QString &text, const QHash<int, QString> &values)
{
    // Builds the result in a single pass over the wording, so a value that happens to contain
    // "%2", such as an odd file name, is copied as it is and not taken for a placeholder. Chained
    // calls of QString::arg would replace it.
    QString result;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : placeholder().globalMatch(text)) {
        result += text.mid(at, match.capturedStart() - at);
        // A number without a value keeps its placeholder text, so a wording that asks for more
        // than its form captures shows a visible "%3" and not a gap.
        result += values.value(match.captured(1).toInt(), match.captured(0));
        at = match.capturedEnd();
    }
    return result + text.mid(at);
}

// One table entry made ready for matching. The patterns are built once and kept, because a single
// message can be tried against all of them, and again for each value inside it.
struct KnownText
{
    QString core;  ///< as the core writes it
    // Still holds its placeholders; filled() puts the values in for each message.
    QString shown; ///< as the user is to read it
    Form form;
};

// The list is built on the first call and kept until the program ends, so the argument of that
// call decides for all later ones. inUserLanguage() passes the same value each time. The
// translation must be installed before the first call, or the catalog texts stay in English.
const QList<KnownText> &knownTexts(bool japanese)
{
    static const QList<KnownText> texts = [japanese] {
        QList<KnownText> list;
        for (const CoreText &text : CoreTexts) {
            const QString english = QString::fromUtf8(text.english);
            const QString core = text.japanese ? QString::fromUtf8(text.japanese) : english;
            // Three cases: a user who does not read Japanese gets the English column, a Japanese
            // reader gets the core's Japanese text back, and for entries without a Japanese text
            // that reader gets the catalog's translation of the English one.
            const QString shown = !japanese ? english : text.japanese ? core : NovuSkin::tr(text.english);
            // Keeps the order of the table, on which the choice between overlapping forms rests.
            list.append({core, shown, formOf(core)});
        }
        return list;
    }();
    return texts;
}

} // namespace

// Calls itself for the captured values and for a text without its final dot. For an English
// reader, "ファイル a.bmp を開けません（アクセスが拒否されました）" fits "ファイル %1 を開けません（%2）"; the value "a.bmp" fits no
// form and stays, the reason becomes "access denied", and the result is "cannot open the file
// a.bmp (access denied)". The recursion ends because each form has fixed text around its
// placeholders, so a value is shorter than the message it came from.
QString inUserLanguage(const QString &coreText)
{
    static const bool japanese = userReadsJapanese();
    // The first form that matches wins, even if a later one fits more closely. A new entry that
    // opens with a placeholder, like "%1 を開けません（%2）", therefore belongs after the specific ones
    // such as "情報ファイル %1 を開けません（%2）", which it would otherwise swallow.
    for (const KnownText &known : knownTexts(japanese)) {
        const QRegularExpressionMatch match = known.form.pattern.match(coreText);
        if (!match.hasMatch())
            continue;
        // What the core filled in may be a text of its own (a reason inside a message).
        QHash<int, QString> values;
        // Stored under the placeholder's number, not its position, which lets the shown wording
        // reorder the values. When a number occurs twice in the form, the later capture replaces
        // the earlier one.
        for (qsizetype i = 0; i < known.form.numbers.size(); ++i)
            values.insert(known.form.numbers.at(i), inUserLanguage(match.captured(int(i) + 1)));
        return filled(known.shown, values);
    }
    // The error report's final dot (reportText) is no part of the form.
    if (coreText.endsWith(u'.') && coreText.size() > 1) {
        // Reached only when no form fits the text with its dot. A form that ends in a placeholder,
        // such as "line %1: %2", takes the dot into its last value, and the dot is then dealt with
        // in the call for that value.
        const QString withoutDot = coreText.chopped(1);
        const QString shown = inUserLanguage(withoutDot);
        // A changed text means that a form was recognised, and the wording is made a report again.
        // An unchanged one, be it unknown or already in the reader's Japanese, falls through and
        // is returned with the dot it came with.
        if (shown != withoutDot)
            return reportText(shown);
    }
    return coreText;
}

// Pairs the translated text for people with the untouched core text for programs. The second does
// not depend on the user's language, but it is in the core's own, so the window's messages reach
// JSON in Japanese. Given to say() as an argument, each half goes into the matching half of the
// new text.
Said fromCore(const QString &coreText)
{
    return {inUserLanguage(coreText), coreText};
}

} // namespace novu::cli
