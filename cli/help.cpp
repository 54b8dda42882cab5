#include "help.h"

namespace novu::cli {

namespace {

// The help texts keep their lines as the terminal shows them.
// clang-format off
const QString &combineHelp()
{
    static const QString text = QStringLiteral(
        "Usage: novu-skin combine [--settings FILE] [--info FILE] [--output NAME] [--dir DIR] [-q] [PICTURE]...\n"
        "Join 19 pictures, in slot order, into DIR/NAME.bmp and write the skin info file DIR/NAME.txt,\n"
        "exactly as the window's Combine does. Both files are replaced only when everything succeeded.\n"
        "\n"
        "  PICTURE...        the 19 slot pictures, slot 1 first (exactly 19)\n"
        "  --settings FILE   take the pictures from a settings file (tavi.ini: file1 to file19)\n"
        "                    instead of the arguments\n"
        "  --info FILE       take the coordinates, layout values and output name from a skin info\n"
        "                    file; without it the window's defaults are used\n"
        "  --output NAME     the output name (default: the info file's, else \"out\")\n"
        "  --dir DIR         the folder to write into, made when missing (default: the current folder)\n"
        "  -q, --quiet       draw no progress bar\n"
        "\n"
        "使い方: novu-skin combine [--settings ファイル] [--info ファイル] [--output 名前] [--dir フォルダ] [-q] [画像]...\n"
        "19 個の画像をスロット順に DIR/NAME.bmp へ結合し、スキン情報ファイル DIR/NAME.txt を書き出します\n"
        "(ウィンドウの「結合」と同じ結果)。すべて成功したときだけ両方のファイルを置き換えます。\n"
        "\n"
        "  画像...           スロット 1 から順に 19 個の画像 (ちょうど 19 個)\n"
        "  --settings        画像を引数の代わりに設定ファイル (tavi.ini の file1～file19) から取る\n"
        "  --info            座標・レイアウト値・出力名をスキン情報ファイルから取る (省略時は既定値)\n"
        "  --output          出力名 (省略時は情報ファイルのもの、なければ \"out\")\n"
        "  --dir             書き出し先フォルダ。なければ作る (省略時はカレントフォルダ)\n"
        "  -q, --quiet       進行状況を表示しない\n");
    return text;
}

const QString &splitHelp()
{
    static const QString text = QStringLiteral(
        "Usage: novu-skin split INFO [IMAGE] [--dir DIR] [-q]\n"
        "Cut IMAGE (default: INFO with the extension .bmp) into DIR/ss1.bmp ... DIR/ss19.bmp by the\n"
        "read statistics in the skin info file INFO (lines 39 to 76). Nothing is written when the\n"
        "statistics are not usable or the image is shorter than they say.\n"
        "\n"
        "  --dir DIR     the folder to write into, made when missing (default: the current folder)\n"
        "  -q, --quiet   draw no progress bar\n"
        "\n"
        "使い方: novu-skin split 情報ファイル [画像ファイル] [--dir フォルダ] [-q]\n"
        "スキン情報ファイル (39～76 行目) の読み取り統計に従って、画像ファイル (省略時は情報ファイルの\n"
        "拡張子を .bmp にしたもの) を DIR/ss1.bmp～DIR/ss19.bmp に分割します。統計が使えないときや\n"
        "画像ファイルが短すぎるときは何も書き出しません。\n"
        "\n"
        "  --dir         書き出し先フォルダ。なければ作る (省略時はカレントフォルダ)\n"
        "  -q, --quiet   進行状況を表示しない\n");
    return text;
}

const QString &checkHelp()
{
    static const QString text = QStringLiteral(
        "Usage: novu-skin check [--json] INFO [IMAGE]\n"
        "Check that the skin info file INFO and its skin image file IMAGE (default: INFO with the\n"
        "extension .bmp) belong together: 95 lines ended by CR LF, read statistics consistent with each\n"
        "other and with the image's size, and every piece a picture that loads as its kind. Prints a\n"
        "table of the pieces; exits with 1 and names each problem found.\n"
        "\n"
        "  --json   print JSON instead of the table, one object per line: one per piece\n"
        "           {\"slot\", \"offset\", \"length\", \"kind\", \"width\", \"height\", \"problems\"}, then one for\n"
        "           the pair {\"info\", \"image\", \"problems\"} with the problems of no single piece.\n"
        "           \"kind\" is bmp, ico, emf, wmf or null; \"width\" and \"height\" are null when the\n"
        "           piece does not load; \"problems\" is a list of texts, empty when there are none.\n"
        "\n"
        "使い方: novu-skin check [--json] 情報ファイル [画像ファイル]\n"
        "スキン情報ファイルと画像ファイルが対応しているかを調べます: CR LF で終わる 95 行、互いに\n"
        "矛盾せず画像ファイルの大きさと合う読み取り統計、そして各部分がその種類の画像として読み込める\n"
        "こと。各部分の一覧を表示し、問題があればそれぞれを示して終了コード 1 で終わります。\n"
        "\n"
        "  --json   一覧の代わりに JSON を 1 行に 1 オブジェクトで出力する (項目は上記のとおり)\n");
    return text;
}

const QString &probeHelp()
{
    static const QString text = QStringLiteral(
        "Usage: novu-skin probe [--json] PICTURE...\n"
        "Load each picture (bmp, ico, emf, wmf) as the window does and print its width x height, or\n"
        "the error the window would show. Exits with 1 when any picture fails.\n"
        "\n"
        "  --json   print one JSON object per picture and line: {\"file\", \"width\", \"height\"}, or\n"
        "           {\"file\", \"error\"} with the error's text when it does not load\n"
        "\n"
        "使い方: novu-skin probe [--json] 画像...\n"
        "各画像 (bmp, ico, emf, wmf) をウィンドウと同じ方法で読み込み、幅 x 高さ、またはウィンドウが\n"
        "表示するエラーを出力します。読み込めない画像があれば終了コード 1 で終わります。\n"
        "\n"
        "  --json   画像ごとに JSON オブジェクトを 1 行ずつ出力する (項目は上記のとおり)\n");
    return text;
}

const QString &renderHelp()
{
    static const QString text = QStringLiteral(
        "Usage: novu-skin render [--json] PICTURE OUT\n"
        "   or: novu-skin render [--json] --dir DIR PICTURE...\n"
        "Draw the picture (bmp, ico, emf, wmf) exactly as the window's preview shows it, at the size\n"
        "probe prints, and write it to OUT as a PNG image, see-through where the picture draws nothing.\n"
        "With --dir, draw each PICTURE into DIR/NAME.png, NAME being the picture's file name without its\n"
        "extension; DIR is made when missing. Each output is replaced only once its whole image is\n"
        "written. A picture that does not load prints the error the window would show, an output that\n"
        "cannot be written the reason; the other pictures are still drawn, and the exit status is 1. A\n"
        "picture of no size (0 x 0, a metafile that states none) has nothing to draw and fails too.\n"
        "\n"
        "  --dir DIR   draw every PICTURE into DIR\n"
        "  --json      print one JSON object per picture and line: {\"file\", \"out\"} with the PNG file\n"
        "              written, or {\"file\", \"error\"} with the error's text\n"
        "\n"
        "使い方: novu-skin render [--json] 画像 出力ファイル\n"
        "  または novu-skin render [--json] --dir フォルダ 画像...\n"
        "画像 (bmp, ico, emf, wmf) をウィンドウのプレビューと同じように、probe が表示する大きさで描き、\n"
        "PNG 画像として出力ファイルに書き出します (画像が何も描かない部分は透明)。--dir を付けると各画像を\n"
        "フォルダ/名前.png (名前は画像のファイル名から拡張子を除いたもの) に描きます。フォルダがなければ\n"
        "作ります。各出力ファイルは画像をすべて書き終えてから置き換えます。画像が読み込めないときは\n"
        "ウィンドウが表示するエラーを、書き出せないときはその理由を示し、残りの画像は描いたうえで終了\n"
        "コード 1 で終わります。大きさのない画像 (0 x 0、大きさを示さないメタファイル) は描くものが\n"
        "ないため失敗します。\n"
        "\n"
        "  --dir       すべての画像をこのフォルダに描く\n"
        "  --json      画像ごとに JSON オブジェクトを 1 行ずつ出力する (項目は上記のとおり)\n");
    return text;
}

} // namespace

QString programHelp()
{
    return QStringLiteral(
        "Usage: novu-skin COMMAND [ARGUMENT]...\n"
        "Build and inspect skins of the NOVU media player with the same code as the window.\n"
        "\n"
        "Commands:\n"
        "  combine [--settings FILE] [--info FILE] [--output NAME] [--dir DIR] [-q] [PICTURE]...\n"
        "                         join 19 pictures into DIR/NAME.bmp and write DIR/NAME.txt\n"
        "  split INFO [IMAGE] [--dir DIR] [-q]\n"
        "                         cut a skin image file into DIR/ss1.bmp ... DIR/ss19.bmp\n"
        "  check [--json] INFO [IMAGE]\n"
        "                         check that a skin info file and its image file belong together\n"
        "  probe [--json] PICTURE...\n"
        "                         load pictures as the window does and print their sizes\n"
        "  render [--json] PICTURE OUT | render [--json] --dir DIR PICTURE...\n"
        "                         draw a picture as the window's preview shows it into a PNG file\n"
        "\n"
        "  -h, --help             show this help and exit (after a command: that command's help)\n"
        "      --version          show the version and exit\n"
        "\n"
        "Exit status: 0 fine, 1 problems found or the operation failed (also when standard output\n"
        "cannot be written), 2 wrong usage.\n"
        "\n"
        "使い方: novu-skin コマンド [引数]...\n"
        "NOVU メディアプレーヤーのスキンを、ウィンドウと同じコードで作成・検査します。\n"
        "\n"
        "コマンド:\n"
        "  combine   19 個の画像を DIR/NAME.bmp に結合し、DIR/NAME.txt を書き出す\n"
        "  split     スキン画像ファイルを DIR/ss1.bmp～DIR/ss19.bmp に分割する\n"
        "  check     スキン情報ファイルと画像ファイルが対応しているかを調べる\n"
        "  probe     画像をウィンドウと同じ方法で読み込み、大きさを表示する\n"
        "  render    画像をウィンドウのプレビューと同じように PNG ファイルに描く\n"
        "\n"
        "  -h, --help   このヘルプを表示して終了 (コマンドの後ではそのコマンドのヘルプ)\n"
        "  --version    バージョンを表示して終了\n"
        "\n"
        "終了コード: 0 正常、1 問題あり・処理失敗 (標準出力に書き込めないときも)、2 使い方の誤り。\n");
}

QString versionText()
{
    return QStringLiteral("novu-skin (NOVU skin builder) " NOVU_VERSION "\n"
                          NOVU_COPYRIGHT "\n"
                          "License MIT: <https://opensource.org/licenses/MIT>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.");
}
// clang-format on

QString commandHelp(const QString &command)
{
    if (command == u"combine")
        return combineHelp();
    if (command == u"split")
        return splitHelp();
    if (command == u"check")
        return checkHelp();
    if (command == u"probe")
        return probeHelp();
    if (command == u"render")
        return renderHelp();
    return {};
}

} // namespace novu::cli
