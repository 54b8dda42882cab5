<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>NovuSkinTool</name>
    <message>
        <source>unrecognized option &apos;%1&apos;</source>
        <translation>オプション &apos;%1&apos; はありません</translation>
    </message>
    <message>
        <source>only one INFO-FILE, not %1</source>
        <translation>情報ファイルは 1 つだけです (%1 個ではなく)</translation>
    </message>
    <message>
        <source>Try &apos;novu-skin-tool --help&apos; for more information.</source>
        <translation>詳しくは &apos;novu-skin-tool --help&apos; を実行してください。</translation>
    </message>
    <message>
        <source>Usage: novu-skin-tool [INFO-FILE]
Build skins for the NOVU media player in a window. With INFO-FILE, the window opens that skin
info file at start, as its Open info file button does. The novu-skin command does the same
work from a terminal.

  -h, --help     show this help and exit
      --version  show the version and exit</source>
        <translation>使い方: novu-skin-tool [情報ファイル]
NOVU メディアプレーヤーのスキンをウィンドウで作ります。情報ファイルを指定すると、ウィンドウは
起動時にそのスキン情報ファイルを「情報ファイル開く」ボタンと同じように開きます。端末から同じ
作業をするには novu-skin コマンドを使います。

  -h, --help     このヘルプを表示して終了
      --version  バージョンを表示して終了</translation>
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
