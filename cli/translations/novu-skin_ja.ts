<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>NovuSkin</name>
    <message>
        <source>unrecognized option &apos;%1&apos;</source>
        <translation>オプション &apos;%1&apos; はありません</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; doesn&apos;t allow an argument</source>
        <translation>オプション &apos;%1&apos; は値をとりません</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; requires an argument</source>
        <translation>オプション &apos;%1&apos; には値が必要です</translation>
    </message>
    <message>
        <source>the file has %1 lines, not %2</source>
        <translation>ファイルが %2 行でなく %1 行です</translation>
    </message>
    <message>
        <source>line %1 has no CR LF at its end</source>
        <translation>%1 行目の終わりに CR LF がありません</translation>
    </message>
    <message>
        <source>line %1 holds a Ctrl-Z, which ends the file for its readers</source>
        <translation>%1 行目に Ctrl-Z があり、読み手にとってファイルがそこで終わります</translation>
    </message>
    <message>
        <source>line %1 ends with CR but no LF</source>
        <translation>%1 行目が CR で終わり、LF がありません</translation>
    </message>
    <message>
        <source>line %1 holds a line feed without a carriage return</source>
        <translation>%1 行目に CR のない LF があります</translation>
    </message>
    <message>
        <source>%1 bytes follow line %2</source>
        <translation>%2 行目の後に %1 バイトあります</translation>
    </message>
    <message>
        <source>line %1: &apos;%2&apos; is not written as a plain decimal number</source>
        <translation>%1 行目: &apos;%2&apos; がふつうの 10 進数で書かれていません</translation>
    </message>
    <message>
        <source>the piece is empty</source>
        <translation>部分が空です</translation>
    </message>
    <message>
        <source>the piece is no bmp, ico, emf or wmf picture</source>
        <translation>部分が bmp、ico、emf、wmf のどの画像でもありません</translation>
    </message>
    <message>
        <source>cannot read the image: %1</source>
        <translation>画像ファイルを読み込めません: %1</translation>
    </message>
    <message>
        <source>the image ended while it was read</source>
        <translation>画像ファイルが読み込みの途中で終わりました</translation>
    </message>
    <message>
        <source>cannot open &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos; を開けません: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds %2 bytes, but the read statistics add up to %3</source>
        <translation>&apos;%1&apos; は %2 バイトですが、読み取り統計の合計は %3 バイトです</translation>
    </message>
    <message>
        <source>the piece runs past the end of the image</source>
        <translation>部分が画像ファイルの終わりを越えています</translation>
    </message>
    <message>
        <source>slot</source>
        <translation>スロット</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>length</source>
        <translation>長さ</translation>
    </message>
    <message>
        <source>kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>width x height</source>
        <translation>幅 x 高さ</translation>
    </message>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>check needs INFO and at most one IMAGE</source>
        <translation>check には情報ファイルと、多くとも 1 つの画像ファイルが必要です</translation>
    </message>
    <message>
        <source>slot %1: %2</source>
        <translation>スロット %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n problem(s) found</source>
        <translation>
            <numerusform>問題が %n 件見つかりました</numerusform>
        </translation>
    </message>
    <message>
        <source>no problems found</source>
        <translation>問題は見つかりませんでした</translation>
    </message>
    <message>
        <source>give the pictures either as arguments or by --settings, not both</source>
        <translation>画像は引数か --settings のどちらか一方で指定してください</translation>
    </message>
    <message>
        <source>combine needs exactly %1 pictures, not %2</source>
        <translation>combine にはちょうど %1 個の画像が必要です (%2 個ではなく)</translation>
    </message>
    <message>
        <source>Try &apos;%1&apos; for more information.</source>
        <translation>詳しくは &apos;%1&apos; を実行してください。</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>take the pictures from a settings file (tavi.ini: file1 to file19)
instead of the arguments</source>
        <translation>画像を引数の代わりに設定ファイル (tavi.ini の file1～file19)
から取る</translation>
    </message>
    <message>
        <source>take the coordinates, layout values and output name from a skin info
file; without it the window&apos;s defaults are used</source>
        <translation>座標・レイアウト値・出力名をスキン情報ファイルから取る
(省略時はウィンドウの既定値)</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>the output name (default: the info file&apos;s, else &quot;out&quot;)</source>
        <translation>出力名 (省略時は情報ファイルのもの、なければ &quot;out&quot;)</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>the folder to write into, made when missing (default: the current folder)</source>
        <translation>書き出し先フォルダ。なければ作る (省略時はカレントフォルダ)</translation>
    </message>
    <message>
        <source>draw no progress bar</source>
        <translation>進行状況を表示しない</translation>
    </message>
    <message>
        <source>PICTURE...</source>
        <translation>画像...</translation>
    </message>
    <message>
        <source>the 19 slot pictures, slot 1 first (exactly 19)</source>
        <translation>スロット 1 から順に 19 個の画像 (ちょうど 19 個)</translation>
    </message>
    <message>
        <source>print JSON instead of the table, one object per line: one per piece
{&quot;slot&quot;, &quot;offset&quot;, &quot;length&quot;, &quot;kind&quot;, &quot;width&quot;, &quot;height&quot;, &quot;problems&quot;}, then one for
the pair {&quot;info&quot;, &quot;image&quot;, &quot;problems&quot;} with the problems of no single piece.
&quot;kind&quot; is bmp, ico, emf, wmf or null; &quot;width&quot; and &quot;height&quot; are null when the
piece does not load; &quot;problems&quot; is a list of texts, empty when there are none.</source>
        <translation>一覧の代わりに JSON を 1 行に 1 オブジェクトで出力する: 部分ごとに
{&quot;slot&quot;, &quot;offset&quot;, &quot;length&quot;, &quot;kind&quot;, &quot;width&quot;, &quot;height&quot;, &quot;problems&quot;}、最後に
どの部分のものでもない問題を持つ組の {&quot;info&quot;, &quot;image&quot;, &quot;problems&quot;}。
&quot;kind&quot; は bmp、ico、emf、wmf または null、&quot;width&quot; と &quot;height&quot; は部分が
読み込めないとき null、&quot;problems&quot; は問題の文 (英語) のリストで、なければ空。</translation>
    </message>
    <message>
        <source>print one JSON object per picture and line: {&quot;file&quot;, &quot;width&quot;, &quot;height&quot;}, or
{&quot;file&quot;, &quot;error&quot;} with the error&apos;s text when it does not load</source>
        <translation>画像ごとに JSON オブジェクトを 1 行ずつ出力する: {&quot;file&quot;, &quot;width&quot;, &quot;height&quot;}、
読み込めないときはエラーの文を持つ {&quot;file&quot;, &quot;error&quot;}</translation>
    </message>
    <message>
        <source>draw every PICTURE into DIR</source>
        <translation>すべての画像をこのフォルダに描く</translation>
    </message>
    <message>
        <source>print one JSON object per picture and line: {&quot;file&quot;, &quot;out&quot;} with the PNG file
written, or {&quot;file&quot;, &quot;error&quot;} with the error&apos;s text</source>
        <translation>画像ごとに JSON オブジェクトを 1 行ずつ出力する: 書き出した PNG ファイルを
持つ {&quot;file&quot;, &quot;out&quot;}、またはエラーの文を持つ {&quot;file&quot;, &quot;error&quot;}</translation>
    </message>
    <message>
        <source>[PICTURE]...</source>
        <translation>[画像]...</translation>
    </message>
    <message>
        <source>join 19 pictures into DIR/NAME.bmp and write DIR/NAME.txt</source>
        <translation>19 個の画像をフォルダ/名前.bmp に結合し、フォルダ/名前.txt を書き出す</translation>
    </message>
    <message>
        <source>Join 19 pictures, in slot order, into DIR/NAME.bmp and write the skin info file DIR/NAME.txt,
exactly as the window&apos;s Combine does. Both files are replaced only when everything succeeded.</source>
        <translation>19 個の画像をスロット順にフォルダ/名前.bmp へ結合し、スキン情報ファイル フォルダ/名前.txt を
書き出します (ウィンドウの「結合」と同じ結果)。すべて成功したときだけ両方のファイルを置き換えます。</translation>
    </message>
    <message>
        <source>INFO [IMAGE]</source>
        <translation>情報ファイル [画像ファイル]</translation>
    </message>
    <message>
        <source>cut a skin image file into DIR/ss1.bmp ... DIR/ss19.bmp</source>
        <translation>スキン画像ファイルをフォルダ/ss1.bmp～フォルダ/ss19.bmp に分割する</translation>
    </message>
    <message>
        <source>Cut IMAGE (default: INFO with the extension .bmp) into DIR/ss1.bmp ... DIR/ss19.bmp by the
read statistics in the skin info file INFO (lines 39 to 76). Nothing is written when the
statistics are not usable or the image is shorter than they say.</source>
        <translation>スキン情報ファイル (39～76 行目) の読み取り統計に従って、画像ファイル (省略時は情報ファイルの
拡張子を .bmp にしたもの) をフォルダ/ss1.bmp～フォルダ/ss19.bmp に分割します。統計が使えない
ときや画像ファイルが短すぎるときは何も書き出しません。</translation>
    </message>
    <message>
        <source>check that a skin info file and its image file belong together</source>
        <translation>スキン情報ファイルと画像ファイルが対応しているかを調べる</translation>
    </message>
    <message>
        <source>Check that the skin info file INFO and its skin image file IMAGE (default: INFO with the
extension .bmp) belong together: 95 lines ended by CR LF, read statistics consistent with each
other and with the image&apos;s size, and every piece a picture that loads as its kind. Prints a
table of the pieces; exits with 1 and names each problem found.</source>
        <translation>スキン情報ファイルとスキン画像ファイル (省略時は情報ファイルの拡張子を .bmp にしたもの) が
対応しているかを調べます: CR LF で終わる 95 行、互いに矛盾せず画像ファイルの大きさと合う
読み取り統計、そして各部分がその種類の画像として読み込めること。各部分の一覧を表示し、問題が
あればそれぞれを示して終了コード 1 で終わります。</translation>
    </message>
    <message>
        <source>load pictures as the window does and print their sizes</source>
        <translation>画像をウィンドウと同じ方法で読み込み、大きさを表示する</translation>
    </message>
    <message>
        <source>Load each picture (bmp, ico, emf, wmf) as the window does and print its width x height, or
the error the window would show. Exits with 1 when any picture fails.</source>
        <translation>各画像 (bmp, ico, emf, wmf) をウィンドウと同じ方法で読み込み、幅 x 高さ、またはウィンドウが
表示するエラーを出力します。読み込めない画像があれば終了コード 1 で終わります。</translation>
    </message>
    <message>
        <source>PICTURE OUT</source>
        <translation>画像 出力ファイル</translation>
    </message>
    <message>
        <source>draw a picture as the window&apos;s preview shows it into a PNG file</source>
        <translation>画像をウィンドウのプレビューと同じように PNG ファイルに描く</translation>
    </message>
    <message>
        <source>Draw the picture (bmp, ico, emf, wmf) exactly as the window&apos;s preview shows it, at the size
probe prints, and write it to OUT as a PNG image, see-through where the picture draws nothing.
With --dir, draw each PICTURE into DIR/NAME.png, NAME being the picture&apos;s file name without its
extension; DIR is made when missing. Each output is replaced only once its whole image is
written. A picture that does not load prints the error the window would show, an output that
cannot be written the reason; the other pictures are still drawn, and the exit status is 1. A
picture of no size (0 x 0, a metafile that states none) has nothing to draw and fails too.</source>
        <translation>画像 (bmp, ico, emf, wmf) をウィンドウのプレビューと同じように、probe が表示する大きさで描き、
PNG 画像として出力ファイルに書き出します (画像が何も描かない部分は透明)。--dir を付けると各画像を
フォルダ/名前.png (名前は画像のファイル名から拡張子を除いたもの) に描きます。フォルダがなければ
作ります。各出力ファイルは画像をすべて書き終えてから置き換えます。画像が読み込めないときは
ウィンドウが表示するエラーを、書き出せないときはその理由を示し、残りの画像は描いたうえで終了
コード 1 で終わります。大きさのない画像 (0 x 0、大きさを示さないメタファイル) は描くものが
ないため失敗します。</translation>
    </message>
    <message>
        <source>standard output refused the text</source>
        <translation>標準出力が文を受け付けませんでした</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>書き込みエラー: %1</translation>
    </message>
    <message>
        <source>cannot create the folder &apos;%1&apos;: %2</source>
        <translation>フォルダ &apos;%1&apos; を作成できません: %2</translation>
    </message>
    <message>
        <source>Usage: novu-skin COMMAND [ARGUMENT]...</source>
        <translation>使い方: novu-skin コマンド [引数]...</translation>
    </message>
    <message>
        <source>Build and inspect skins of the NOVU media player with the same code as the window.</source>
        <translation>NOVU メディアプレーヤーのスキンを、ウィンドウと同じコードで作成・検査します。</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>コマンド:</translation>
    </message>
    <message>
        <source>show this help and exit (after a command: that command&apos;s help)</source>
        <translation>このヘルプを表示して終了 (コマンドの後ではそのコマンドのヘルプ)</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>バージョンを表示して終了</translation>
    </message>
    <message>
        <source>Exit status: 0 fine, 1 problems found or the operation failed (also when standard output
cannot be written), 2 wrong usage.</source>
        <translation>終了コード: 0 正常、1 問題あり・処理失敗 (標準出力に書き込めないときも)、2 使い方の誤り。</translation>
    </message>
    <message>
        <source>Usage: novu-skin %1</source>
        <translation>使い方: novu-skin %1</translation>
    </message>
    <message>
        <source>   or: novu-skin %1</source>
        <translation>  または novu-skin %1</translation>
    </message>
    <message>
        <source>missing command</source>
        <translation>コマンドがありません</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>コマンド &apos;%1&apos; はありません</translation>
    </message>
    <message>
        <source>cannot load the picture commands (%1): %2</source>
        <translation>画像のコマンド (%1) を読み込めません: %2</translation>
    </message>
    <message>
        <source>probe needs at least one PICTURE</source>
        <translation>probe には画像が少なくとも 1 つ必要です</translation>
    </message>
    <message>
        <source>cannot make the PNG image: %1</source>
        <translation>PNG 画像を作れません: %1</translation>
    </message>
    <message>
        <source>nothing to draw</source>
        <translation>描くものがありません</translation>
    </message>
    <message>
        <source>too large to draw (at most %1 pixels)</source>
        <translation>大きすぎて描けません (多くとも %1 ピクセル)</translation>
    </message>
    <message>
        <source>%1: the picture is %2 x %3 pixels: %4</source>
        <translation>%1: 画像は %2 x %3 ピクセルです: %4</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is written, but whether it reached the disk cannot be told: %2</source>
        <translation>&apos;%1&apos; は書き出しましたが、ディスクに書き込まれたかを確かめられません: %2</translation>
    </message>
    <message>
        <source>cannot write &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos; に書き込めません: %2</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is drawn from &apos;%3&apos; already</source>
        <translation>%1: &apos;%2&apos; は &apos;%3&apos; からすでに描いています</translation>
    </message>
    <message>
        <source>render --dir needs at least one PICTURE</source>
        <translation>render --dir には画像が少なくとも 1 つ必要です</translation>
    </message>
    <message>
        <source>render needs PICTURE and OUT, or --dir DIR and PICTURE...</source>
        <translation>render には画像と出力ファイル、または --dir フォルダと画像...が必要です</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds %2 bytes, but the read statistics need %3: nothing was written</source>
        <translation>&apos;%1&apos; は %2 バイトですが、読み取り統計には %3 バイト必要です: 何も書き出していません</translation>
    </message>
    <message>
        <source>warning: &apos;%1&apos; holds %2 bytes after the last piece</source>
        <translation>警告: &apos;%1&apos; には最後の部分の後に %2 バイトあります</translation>
    </message>
    <message>
        <source>split needs INFO and at most one IMAGE</source>
        <translation>split には情報ファイルと、多くとも 1 つの画像ファイルが必要です</translation>
    </message>
    <message>
        <source>slot %1: read count %2 (line %3) is below 1</source>
        <translation>スロット %1: 読み込み回数 %2 (%3 行目) が 1 より小さい値です</translation>
    </message>
    <message>
        <source>slot %1: last block size %2 (line %3) is outside 0..%4</source>
        <translation>スロット %1: 最後のブロックの大きさ %2 (%3 行目) が 0～%4 の外です</translation>
    </message>
    <message>
        <source>slot %1: last block size %2 (line %3) needs a read count of at least 2, not 1</source>
        <translation>スロット %1: 最後のブロックの大きさ %2 (%3 行目) には 1 でなく 2 以上の読み込み回数が必要です</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>%1 行目: %2</translation>
    </message>
</context>
<context>
    <name>Version</name>
    <message>
        <source>License MIT: &lt;https://opensource.org/licenses/MIT&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.</source>
        <translation>ライセンス MIT: &lt;https://opensource.org/licenses/MIT&gt;。
これはフリーソフトウェアです: 自由に変更・再配布できます。
法律の許す限り、無保証です。</translation>
    </message>
</context>
</TS>
